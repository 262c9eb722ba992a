#pragma once
#include "windows/adminwindow.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
struct ProgramSettings;

// The administrator login window: stays on top, asks for the password and then opens
// the administration window named on its action button.
class Tfrmset : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmset(const ProgramSettings& settings, QWidget* parent = nullptr);

    // Shows the window (again) for `window`: the password then opens that one.
    void askFor(AdminWindow window);

    void FormShow();
    void btnbeginClick();
    void BitBtn2Click();

    void setVisible(bool visible) override;

signals:
    // The password was right: the requested window is to be shown modally; the login
    // window closes once the signal returns.
    void accessGranted(AdminWindow window);
    // "修改密码": the password window is to take this window's place at `topLeft`.
    void passwordChangeRequested(const QPoint& topLeft);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* imgclosedef = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtword = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    // Its caption names the administration window to open ("系统设置", "试卷管理", "试卷输入").
    QPushButton* btnbegin = nullptr;

    const ProgramSettings& settings_;
    std::optional<AdminWindow> requested_;
    bool placed_ = false;  // centred once, on the first show

    void buildControls();
};
