#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The password change window; it appears in the login window's place and gives the
// place back however it is closed.
class Tfrmpass : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmpass(QWidget* parent = nullptr);

    QLabel* imgclosedef = nullptr;
    QLabel* lblold = nullptr;
    QLineEdit* txtword = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtnew1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtnew2 = nullptr;
    QPushButton* btnnotfull = nullptr;
    QPushButton* BitBtn1 = nullptr;

    void FormShow();
    void FormClose();
    void btnnotfullClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// The settings value for a password: its encoded form on one line, whatever its length.
QString StoredPasswordValue(const QString& password);
