#pragma once
#include <QWidget>

class Tfrmtest : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmtest(QWidget* parent = nullptr);
};
