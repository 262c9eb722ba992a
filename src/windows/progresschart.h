#pragma once
#include "results/resultsdb.h"

#include <QList>
#include <QWidget>

class QPainter;

// A pupil's progress over time: the accuracy of each test (a line on the left scale, 0 to
// 100 %) and the speed in questions per minute (a line on the right scale), oldest test
// first, one step per test. Practice tests are drawn as hollow points.
class ProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);

    void setPoints(QList<ProgressPoint> points);
    const QList<ProgressPoint>& points() const { return points_; }
    // What the chart says while it has nothing to draw.
    void setEmptyText(const QString& text);

    QSize sizeHint() const override { return {400, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ProgressPoint> points_;
    QString emptyText_;
};

// Draws the chart into `area`; used by the widget and by anything that paints it elsewhere.
void PaintProgressChart(QPainter& painter, const QRectF& area, const QList<ProgressPoint>& points,
                        const QString& emptyText);
