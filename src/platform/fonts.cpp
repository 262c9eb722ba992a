/*
 * Makes the windows' Chinese and Latin face names resolve to installed free fonts, and sets × and
 * ÷ in a face where they are as wide as ＋. InstallFontSubstitutions registers an ordered family
 * list for each face name. EvenSignFamily measures its candidates once. EvenSignsHtml and
 * EvenSignFormats then change only those two signs, for rich-text labels and for text layouts, and
 * leave them in the base face when no candidate fits.
 */
#include "platform/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace {

struct FontMapping {
    const char* windowsName;
    QStringList freeFonts;  // best first
};

} // namespace

void InstallFontSubstitutions()
{
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    const QString uming = QStringLiteral("AR PL UMing CN");
    const QString ukai = QStringLiteral("AR PL UKai CN");
    const QString wqy = QStringLiteral("WenQuanYi Zen Hei");
    const QString wqyMicro = QStringLiteral("WenQuanYi Micro Hei");

    const FontMapping mappings[] = {
        {"宋体", {serif, uming, wqy}},
        {"SimSun", {serif, uming, wqy}},
        {"仿宋", {uming, serif, wqy}},
        {"楷体", {ukai, uming, serif}},
        {"楷体_GB2312", {ukai, uming, serif}},
        {"微软雅黑", {sans, wqyMicro, wqy}},
        {"Microsoft YaHei", {sans, wqyMicro, wqy}},
        {"黑体", {wqy, sans, wqyMicro}},
        {"Arial", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), sans}},
        {"Arial Narrow", {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans"), sans}},
        {"Tahoma", {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), sans}},
        {"Lucida Sans Unicode", {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), sans}},
    };
    for (const FontMapping& m : mappings) {
        // Every list without Noto Sans CJK SC gets it added last: the 宋体, 仿宋 and 楷体 lists as well
        // as the Latin ones. The table itself is left as written.
        QStringList list = m.freeFonts;
        // Latin families still need a CJK fallback for Chinese text in the same control.
        if (!list.contains(sans))
            list << sans;
        // The names are read as UTF-8, since most of them are written in Chinese.
        QFont::insertSubstitutions(QString::fromUtf8(m.windowsName), list);
    }
}

namespace {
const QChar kTimes(0x00D7);
const QChar kDivide(0x00F7);
const QChar kFullWidthPlus(0xFF0B);
} // namespace

QString EvenSignFamily()
{
    // Measured on the first call only and kept for the process, so a face installed later is not
    // seen.
    static const QString family = [] {
        for (const char* name : {"Noto Serif CJK SC", "Noto Sans CJK SC", "Noto Sans Mono CJK SC"}) {
            const QString candidate = QString::fromLatin1(name);
            if (!QFontDatabase::hasFamily(candidate))
                continue;
            QFont font(candidate);
            font.setPixelSize(40);
            const QFontMetricsF metrics(font);
            // A face qualifies only when both signs advance exactly as far as the full-width plus,
            // compared in floating point at one pixel size.
            if (metrics.horizontalAdvance(kTimes) == metrics.horizontalAdvance(kFullWidthPlus)
                && metrics.horizontalAdvance(kDivide) == metrics.horizontalAdvance(kFullWidthPlus))
                return candidate;
        }
        return QString();
    }();
    return family;
}

bool HasUnevenSigns(const QString& text)
{
    return text.contains(kTimes) || text.contains(kDivide);
}

QString EvenSignsHtml(const QString& text, int lineSpacing)
{
    const QString family = EvenSignFamily();
    QString lines = text;
    // CRLF is turned into LF before lone CRs are; the other order would make each CRLF two line
    // breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A fixed line height keeps the taller even face from spreading the lines apart.
    QString html = lineSpacing > 0
        ? QStringLiteral("<div style=\"white-space:pre; line-height:%1px; -qt-line-height-type:fixed\">")
              .arg(lineSpacing)
        : QStringLiteral("<div style=\"white-space:pre\">");
    // Each character is handled on its own: line breaks become <br/>, the rest is escaped, and
    // white-space:pre keeps runs of blanks.
    for (const QChar c : lines) {
        if (c == QLatin1Char('\n'))
            html += QStringLiteral("<br/>");
        else if ((c == kTimes || c == kDivide) && !family.isEmpty())
            html += QStringLiteral("<span style=\"font-family:'%1'\">%2</span>").arg(family, c);
        else
            html += QString(c).toHtmlEscaped();
    }
    return html + QStringLiteral("</div>");
}

QList<QTextLayout::FormatRange> EvenSignFormats(const QString& text, const QFont& base)
{
    QList<QTextLayout::FormatRange> ranges;
    const QString family = EvenSignFamily();
    if (family.isEmpty())
        return ranges;
    QFont even = base;
    even.setFamilies({family});
    // Positions count QChars, as QTextLayout does; × and ÷ each take one.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != kTimes && text.at(i) != kDivide)
            continue;
        QTextLayout::FormatRange range;
        range.start = i;
        range.length = 1;
        range.format.setFont(even);
        ranges << range;
    }
    return ranges;
}
