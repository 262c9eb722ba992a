#pragma once
#include <QWidget>

class QPushButton;

// The administrator login window.
class Tfrmset : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmset(QWidget* parent = nullptr);

    // Its caption names the administration window to open ("系统设置", "试卷管理", "试卷输入").
    QPushButton* btnbegin = nullptr;
};
