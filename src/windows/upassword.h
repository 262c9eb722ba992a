#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
struct ProgramSettings;

// The password change window; it appears in the login window's place and gives the
// place back however it is closed.
class Tfrmpass : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmpass(ProgramSettings& settings, QWidget* parent = nullptr);

    void FormShow();
    void FormClose();
    void btnnotfullClick();
    void BitBtn1Click();

    void setVisible(bool visible) override;

signals:
    // The window closed, however: the login window is to come back at `topLeft`.
    void closedAt(const QPoint& topLeft);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* imgclosedef = nullptr;
    QLabel* lblold = nullptr;
    QLineEdit* txtword = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtnew1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtnew2 = nullptr;
    QPushButton* btnnotfull = nullptr;
    QPushButton* BitBtn1 = nullptr;

    ProgramSettings& settings_;

    void buildControls();
};

// The settings value for a password: its encoded form on one line, whatever its length.
QString StoredPasswordValue(const QString& password);
