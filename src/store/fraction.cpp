#include "store/fraction.h"

#include "text/lines.h"

#include <QStringList>

#include <algorithm>

namespace {
constexpr QChar kBarChar = QChar(0x2500);  // "─"
constexpr int kMaxRun = 20;                // longest bar or padding a layout draws
const QString kLineEnd = QStringLiteral("\r\n");

QString bar(qsizetype k)
{
    return QString(std::clamp<qsizetype>(k, 0, kMaxRun), kBarChar);
}

QString spaces(qsizetype k)
{
    return QString(std::clamp<qsizetype>(k, 0, kMaxRun), QLatin1Char(' '));
}

// The fields are one-line boxes; a pasted line break would add lines to the stored
// answer and break its three-line layout, so it counts as a space.
QString oneLine(QString field)
{
    field.replace(QLatin1Char('\r'), QLatin1Char(' '));
    field.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return field;
}
} // namespace

std::optional<QString> ComposeFractionAnswer(const QString& wholeField, const QString& numeratorField,
                                             const QString& denominatorField)
{
    const QString w = oneLine(wholeField);
    const QString n = oneLine(numeratorField);
    const QString d = oneLine(denominatorField);
    const QString wt = TrimBlanks(w);
    const QString nt = TrimBlanks(n);
    const QString dt = TrimBlanks(d);

    if (nt.isEmpty() && dt.isEmpty())
        return wt;  // a whole or decimal number on one line (empty when nothing was typed)
    if (nt.isEmpty() != dt.isEmpty())
        return std::nullopt;

    QString line1, line2, line3;
    if (wt.isEmpty()) {
        // Proper fraction: the bar is about half as long as the longer field.
        const qsizetype m = std::max(n.size(), d.size());
        line1 = QLatin1Char(' ') + nt + QLatin1Char(' ');
        line2 = bar((m + 1) / 2 + 1);
        line3 = QLatin1Char(' ') + dt + QLatin1Char(' ');
    } else if (d.size() < n.size()) {
        line1 = spaces(w.size() + 1) + n + QLatin1Char(' ');
        line2 = wt + bar(n.size() + 1);
        line3 = spaces(w.size() + 2) + d + QLatin1String("  ");
    } else if (d.size() == n.size()) {
        line1 = spaces(w.size() + 1) + n + QLatin1Char(' ');
        line2 = wt + bar(n.size() + 1);
        line3 = spaces(w.size() + 1) + d + QLatin1Char(' ');
    } else {
        line1 = spaces(w.size() + 2) + n + QLatin1String("  ");
        line2 = wt + bar(d.size() + 1);
        line3 = spaces(w.size() + 1) + d + QLatin1Char(' ');
    }
    return line1 + kLineEnd + line2 + kLineEnd + line3 + kLineEnd;
}

FractionParts SplitFractionAnswer(const QString& answer)
{
    FractionParts parts;
    const QStringList lines = SplitLines(answer);
    if (lines.size() < 3) {
        parts.number = TrimBlanks(answer);
        return parts;
    }
    parts.isFraction = true;
    parts.numerator = TrimBlanks(lines.at(0));
    parts.denominator = TrimBlanks(lines.at(2));
    const QString barLine = TrimBlanks(lines.at(1));
    if (barLine.indexOf(kBarChar) > 0) {
        QString whole = barLine;
        whole.remove(kBarChar);
        parts.whole = TrimBlanks(whole);
    }
    return parts;
}
