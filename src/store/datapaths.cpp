/*
 * Keeps the program folder and the chosen data folder in two function-local statics and turns
 * relative paths, written with either kind of slash, into paths on disk. resolvePath walks a path
 * one component at a time, taking each name's spelling from disk for as long as the folders exist.
 * dataPath sends a path whose first component is "Data" to the chosen data folder and anything
 * else to the program folder. setProgramFolder clears the chosen data folder, so setDataFolder has
 * to come after it. The below-checks compare paths as text, either as written or with links
 * followed.
 */
#include "store/datapaths.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString& folder()
{
    static QString f;
    return f;
}

// Empty while the data folder is the program folder's own "Data".
QString& chosenDataFolder()
{
    static QString f;
    return f;
}

const QLatin1String kDataFolderName("Data");

// The entry of `dir` whose name equals `name` without regard to case; an exact match wins.
QString matchEntry(const QString& dir, const QString& name)
{
    // The exact name is tried first, so the folder is listed only when that fails; among several
    // case variants, the first one in the listing wins.
    if (QFileInfo::exists(dir + QLatin1Char('/') + name))
        return name;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // With no match, the name keeps its given spelling so that it can name something yet to be
    // created.
    return name;
}

// Names on disk compare as the file system compares them.
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

bool below(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // The strict size check means a folder is not below itself: "/a/b" is below "/a", while "/a"
    // and "/ab" are not.
    return path.size() > prefix.size() && path.startsWith(prefix, kFileNameCase);
}

// Where `path` really is: every link followed. A missing entry is placed in its real
// folder; a dangling link is nowhere (the empty text).
QString realLocation(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A link whose target is missing has no canonical path; returning empty keeps it from being
    // placed in the link's own folder.
    if (info.isSymLink() || info.isJunction())
        return {};
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}
} // namespace

QString programFolder()
{
    return folder();
}

void setProgramFolder(const QString& f)
{
    folder() = QDir::cleanPath(f);
    chosenDataFolder().clear();
}

QString dataFolder()
{
    if (!chosenDataFolder().isEmpty())
        return chosenDataFolder();
    return resolvePath(programFolder(), kDataFolderName);
}

void setDataFolder(const QString& f)
{
    chosenDataFolder() = QDir::cleanPath(f);
}

QString resolvePath(const QString& base, const QString& relative)
{
    QString path = base;
    // Trailing slashes are dropped down to one character, so "/a//" becomes "/a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Once a component is missing, every later component keeps its given spelling, since there is
    // no folder left to list.
    bool exists = QFileInfo(path).isDir();
    for (const QString& part : parts) {
        const QString name = exists ? matchEntry(path, part) : part;
        path += QLatin1Char('/') + name;
        exists = exists && QFileInfo(path).isDir();
    }
    return path;
}

QString dataPath(const QString& relative)
{
    if (chosenDataFolder().isEmpty())
        return resolvePath(programFolder(), relative);
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    const QString first = rel.section(QLatin1Char('/'), 0, 0);
    // For example, "Data\self\Set.ini" with the chosen folder /u/Data resolves "/self/Set.ini"
    // below /u/Data; "DATA" matches as well, while "Bin\x" still resolves below the program
    // folder.
    if (first.compare(kDataFolderName, Qt::CaseInsensitive) != 0)
        return resolvePath(programFolder(), relative);
    return resolvePath(chosenDataFolder(), rel.mid(first.size()));
}

QString DataFolder()
{
    return dataPath(QStringLiteral("Data"));
}

bool RealPathIsBelow(const QString& path, const QString& folder)
{
    // The folder side is canonical, so a folder that does not exist gives the empty text and
    // nothing counts as below it.
    return below(realLocation(path), QFileInfo(folder).canonicalFilePath());
}

bool PathIsBelow(const QString& path, const QString& folder)
{
    return below(QDir::cleanPath(QFileInfo(path).absoluteFilePath()),
                 QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}
