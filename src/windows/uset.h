#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The administrator login window: stays on top, asks for the password and then opens
// the administration window named on its action button.
class Tfrmset : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmset(QWidget* parent = nullptr);

    QLabel* imgclosedef = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtword = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    // Its caption names the administration window to open ("系统设置", "试卷管理", "试卷输入").
    QPushButton* btnbegin = nullptr;

    void FormShow();
    void btnbeginClick();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;  // centred once, on the first show
};
