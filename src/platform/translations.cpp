/*
 * Loads Qt's own Chinese catalogue once per process, installs it and makes Chinese (China) the
 * default locale. Later calls return true without loading again, and a failed load installs
 * nothing, so a later call tries again.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallChineseTranslations()
{
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    // Page sizes, numbers and dates in the print dialog follow the same language.
    QLocale::setDefault(chinese);
    translator = loaded;
    return true;
}
