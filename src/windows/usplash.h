#pragma once
#include <QWidget>

// The start screen, the program's main window: closing it ends the program.
class Tfrmsplash : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmsplash(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};
