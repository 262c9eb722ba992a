#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

// The test room.
class Tfrmtest : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmtest(QWidget* parent = nullptr);

    // Armed by the start screen before it shows the test room.
    QProgressBar* pro_time = nullptr;  // the countdown gauge, in 100 ms ticks
    QLabel* lblprograss = nullptr;
    QTimer* Timer1 = nullptr;          // countdown, 100 ms
    QTimer* tim_All = nullptr;         // elapsed time, 1 s
    int ElapsedSeconds = 0;
};
