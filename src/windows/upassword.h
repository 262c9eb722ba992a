#pragma once
#include <QWidget>

class Tfrmpass : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmpass(QWidget* parent = nullptr);
};
