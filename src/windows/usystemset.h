#pragma once
#include <QDialog>

class Tfrmsystemset : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmsystemset(QWidget* parent = nullptr);
};
