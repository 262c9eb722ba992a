#include "platform/fonts.h"

#include <QFont>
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
        QStringList list = m.freeFonts;
        // Latin families still need a CJK fallback for Chinese text in the same control.
        if (!list.contains(sans))
            list << sans;
        QFont::insertSubstitutions(QString::fromUtf8(m.windowsName), list);
    }
}
