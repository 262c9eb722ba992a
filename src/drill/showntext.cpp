/*
 * Cuts a text to a character limit and marks the cut with an ellipsis.
 */
#include "drill/showntext.h"

QString ElideLongText(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // A negative limit leaves only the ellipsis.
    qsizetype cut = qMax<qsizetype>(0, limit);
    if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    else if (cut > 0 && text.at(cut - 1) == QLatin1Char('\r') && text.at(cut) == QLatin1Char('\n'))
        --cut;
    return text.left(cut) + QChar(0x2026);
}
