/*
 * Draws a pupil's test history as two lines sharing one horizontal axis: accuracy against a fixed
 * 0–100 % scale on the left, and speed against a rounded scale on the right. ProgressChart holds
 * the points and the empty text and repaints on each change. Its paint event hands the whole
 * widget rectangle to PaintProgressChart, which does all the drawing and can equally draw into any
 * other painter and area. Tests are spread evenly across the width by their order in the list, not
 * by their dates.
 */
#include "windows/progresschart.h"

#include "windows/look.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kAccuracyColour(0x1F, 0x6F, 0xB4);
const QColor kSpeedColour(0xE0, 0x7A, 0x10);
const QColor kGridColour(0xD5, 0xE3, 0xE8);
const QColor kAxisText(0x40, 0x50, 0x58);
constexpr int kGridSteps = 4;
constexpr qreal kPointRadius = 3.5;
// With many tests the points would merge into a band; the line alone shows then.
constexpr int kMostPointsDrawn = 60;

// A round top for the speed scale: 10, 20, 25, 50, 100 … questions per minute.
qreal SpeedScaleTop(qreal highest)
{
    // Speeds are divided by the top, so even no speed above zero needs a top above zero.
    if (highest <= 0)
        return 10;
    // The power of ten at or below `highest`, then the first of 1, 2, 2.5, 5 and 10 times it that
    // reaches `highest`. For example, 37 gives magnitude 10 and top 50; 100 gives 100.
    const qreal magnitude = std::pow(10.0, std::floor(std::log10(highest)));
    for (const qreal step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (highest <= step * magnitude)
            return step * magnitude;
    }
    return 10 * magnitude;
}

} // namespace

ProgressChart::ProgressChart(QWidget* parent)
    : QWidget(parent)
    , emptyText_(QStringLiteral("还没有可以画出的成绩"))
{
    // PaintProgressChart fills its whole area white, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressChart::setPoints(QList<ProgressPoint> points)
{
    points_ = std::move(points);
    update();
}

void ProgressChart::setEmptyText(const QString& text)
{
    emptyText_ = text;
    update();
}

void ProgressChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintProgressChart(painter, rect(), points_, emptyText_);
}

// The painter is saved and restored, so callers get it back unchanged. The margins come from the
// font: room for the "100%" labels on the left and the "100.0" labels on the right, and a text
// line plus padding above for the legend and below for the dates.
void PaintProgressChart(QPainter& p, const QRectF& area, const QList<ProgressPoint>& points, const QString& emptyText)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    p.setPen(QPen(kGridColour.darker(115), 1));
    p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));

    QFont font = PixelFont(QStringLiteral("微软雅黑"), 12);
    p.setFont(font);
    const QFontMetricsF fm(font);
    const qreal left = area.left() + fm.horizontalAdvance(QStringLiteral("100%")) + 10;
    const qreal right = area.right() - fm.horizontalAdvance(QStringLiteral("100.0")) - 10;
    const qreal top = area.top() + fm.height() + 12;
    const qreal bottom = area.bottom() - fm.height() - 8;
    const QRectF plot(QPointF(left, top), QPointF(right, bottom));

    // Legend above the plot.
    p.setPen(kAccuracyColour);
    p.drawText(QRectF(left, area.top() + 4, plot.width() / 2, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("● 正确率"));
    p.setPen(kSpeedColour);
    p.drawText(QRectF(plot.center().x(), area.top() + 4, plot.width() / 2, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("每分钟题数 ●"));

    // No points, or a plot under 10 pixels either way, shows only the empty text, after the frame
    // and legend.
    if (points.isEmpty() || plot.width() < 10 || plot.height() < 10) {
        p.setPen(kAxisText);
        p.setFont(PixelFont(QStringLiteral("微软雅黑"), 16));
        p.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, emptyText);
        p.restore();
        return;
    }

    qreal fastest = 0;
    for (const ProgressPoint& point : points)
        fastest = std::max(fastest, point.perMinute);
    const qreal speedTop = SpeedScaleTop(fastest);

    // Grid and both scales.
    for (int i = 0; i <= kGridSteps; ++i) {
        const qreal y = plot.bottom() - plot.height() * i / kGridSteps;
        p.setPen(QPen(kGridColour, 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(kAccuracyColour);
        p.drawText(QRectF(area.left(), y - fm.height() / 2, left - area.left() - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1%").arg(100 * i / kGridSteps));
        p.setPen(kSpeedColour);
        const qreal speed = speedTop * i / kGridSteps;
        p.drawText(QRectF(right + 4, y - fm.height() / 2, area.right() - right - 4, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(speed, 'f', speed == std::floor(speed) ? 0 : 1));
    }

    const qsizetype n = points.size();
    auto xAt = [&](qsizetype i) {
        // A single test sits in the middle. Otherwise the first test is at the left edge and the
        // last at the right; five tests fall at 0, ¼, ½, ¾ and all of the width.
        return n == 1 ? plot.center().x() : plot.left() + plot.width() * qreal(i) / qreal(n - 1);
    };
    // A share from 0 to 1 of the plot's height, measured up from its foot.
    auto yAt = [&](double share) { return plot.bottom() - plot.height() * std::clamp(share, 0.0, 1.0); };
    // Accuracy is used directly as a share, so it is taken as 0 to 1. Values outside that range,
    // like speeds above speedTop, are pinned to the plot's edges by the clamp in yAt.
    auto accuracyAt = [&](qsizetype i) { return QPointF(xAt(i), yAt(points[i].accuracy)); };
    auto speedAt = [&](qsizetype i) { return QPointF(xAt(i), yAt(points[i].perMinute / speedTop)); };
    QPainterPath accuracy;
    QPainterPath speed;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = accuracyAt(i);
        const QPointF s = speedAt(i);
        if (i == 0) {
            accuracy.moveTo(a);
            speed.moveTo(s);
        } else {
            accuracy.lineTo(a);
            speed.lineTo(s);
        }
    }
    // Speed is drawn first, so the thicker accuracy line stays on top where the two lines cross.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSpeedColour, 2));
    p.drawPath(speed);
    p.setPen(QPen(kAccuracyColour, 2.5));
    p.drawPath(accuracy);
    // Practice tests get a white fill, which leaves a hollow ring; other tests get a filled dot in
    // their line's colour.
    if (n <= kMostPointsDrawn) {
        for (qsizetype i = 0; i < n; ++i) {
            const bool practice = points[i].practice;
            const QPointF a = accuracyAt(i);
            const QPointF s = speedAt(i);
            p.setPen(QPen(kSpeedColour, 1.5));
            p.setBrush(practice ? QBrush(Qt::white) : QBrush(kSpeedColour));
            p.drawEllipse(s, kPointRadius, kPointRadius);
            p.setPen(QPen(kAccuracyColour, 1.5));
            p.setBrush(practice ? QBrush(Qt::white) : QBrush(kAccuracyColour));
            p.drawEllipse(a, kPointRadius, kPointRadius);
        }
    }

    // The dates of the first and the last test under the plot.
    p.setPen(kAxisText);
    const QString format = QStringLiteral("MM-dd");
    const QRectF dates(plot.left(), plot.bottom() + 4, plot.width(), fm.height());
    // Both dates and the count share one rectangle, aligned left, right and centre. With a single
    // test only the left date is drawn, and MM-dd leaves the year out.
    p.drawText(dates, Qt::AlignLeft | Qt::AlignVCenter, points.first().started.toString(format));
    if (n > 1)
        p.drawText(dates, Qt::AlignRight | Qt::AlignVCenter, points.last().started.toString(format));
    p.drawText(dates, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("共 %1 次测试").arg(n));
    p.restore();
}
