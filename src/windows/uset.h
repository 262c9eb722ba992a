#pragma once
#include <QWidget>

class Tfrmset : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmset(QWidget* parent = nullptr);
};
