/*
 * Decides which data folder a start uses, and builds or replaces that folder on disk.
 * ChooseDataFolder tries the --data folder (UseGiven), then a "Data" folder beside the program,
 * then the per-user one (UsePerUser). UseGiven fills an empty given folder directly, and
 * UsePerUser creates a missing one through CopyFolderWhole; both copy from the folder
 * FindShippedDataFolder finds. CopyFolderWhole and RunImport build the new tree in a temporary
 * sibling (StageCopy) and rename it into place. PlanImport checks the paths and picks a backup
 * name without changing anything on disk; RunImport then carries that plan out.
 */
#include "store/datafolder.h"

#include "store/datapaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

const QLatin1String kDataName("Data");
const QLatin1String kShippedBesideProgram("../share/zentaro/Data");

// Two carriage returns leave an empty line between the parts of each message.
const QString kBreak = QStringLiteral("\r\r");

QString NotWritable(const QString& folder)
{
    return QStringLiteral("数据文件夹不能写入：") + kBreak + QDir::toNativeSeparators(folder) + kBreak
        + QStringLiteral("请检查这个文件夹的权限，或用 --data 另选一个数据文件夹。");
}

QString NotADataFolder(const QString& folder)
{
    return QStringLiteral("这个文件夹不是 Zentaro 的数据文件夹：") + kBreak + QDir::toNativeSeparators(folder)
        + kBreak + QStringLiteral("数据文件夹里应有 self 和 ShiJuan 两个文件夹。");
}

QString CannotMake(const QString& folder, const QString& why)
{
    return QStringLiteral("无法建立数据文件夹：") + kBreak + QDir::toNativeSeparators(folder) + kBreak + why;
}

QString NoShippedData(const QString& folder)
{
    return CannotMake(folder, QStringLiteral("找不到程序自带的数据文件夹，请重新安装软件。"));
}

QString NoPerUserLocation()
{
    return QStringLiteral("找不到存放个人数据的文件夹（没有设定用户的主文件夹）。") + kBreak
        + QStringLiteral("请用 --data 指定一个数据文件夹。");
}

bool IsDir(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool IsEmptyDir(const QString& path)
{
    // Hidden and system entries count too, so a folder holding only a hidden file is not empty and
    // will not be filled with shipped data.
    return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool LooksLikeDataFolder(const QString& folder)
{
    // Either subfolder is enough; a folder with only "self" still counts as a data folder.
    return IsDir(resolvePath(folder, QStringLiteral("self")))
        || IsDir(resolvePath(folder, QStringLiteral("ShiJuan")));
}

// Copies the regular files and folders of `from` into the existing folder `to`. Links and
// special files are left out: a data folder holds neither, and following them could copy
// something from outside it (or block on a pipe).
QString CopyTreeInto(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QFileInfo info = it.fileInfo();
        // Each destination keeps the source's path relative to `from`, so the layout is the same
        // under `to`.
        const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            if (!QDir().mkpath(dst))
                return QStringLiteral("无法建立文件夹：") + QDir::toNativeSeparators(dst);
        } else if (info.isFile()) {
            // QFile::copy does not overwrite an existing file, so a clash stops the walk at that
            // file and leaves what was already copied.
            if (!QFile::copy(src, dst))
                return QStringLiteral("无法复制文件：") + QDir::toNativeSeparators(src);
            // Shipped files are read-only for users; the copies are the user's to change.
            QFile::setPermissions(dst, QFile::permissions(dst) | QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    return {};
}

// A fresh copy of `from` in a temporary folder beside `to`, to be renamed into place.
struct StagedCopy {
    // The StagedCopy owns the temporary folder, so the folder and everything copied into it go
    // away with the StagedCopy unless auto-removal is switched off after the rename.
    std::unique_ptr<QTemporaryDir> dir;
    QString error;
};

StagedCopy StageCopy(const QString& from, const QString& to)
{
    StagedCopy staged;
    const QString parent = QFileInfo(to).absolutePath();
    if (!QDir().mkpath(parent)) {
        staged.error = QStringLiteral("无法建立文件夹：") + QDir::toNativeSeparators(parent);
        return staged;
    }
    // The template puts the temporary folder in the same parent as `to`: for a target ".../Data"
    // it is ".../Data.new-" followed by six random characters. The rename that follows then only
    // moves it within one folder.
    staged.dir = std::make_unique<QTemporaryDir>(to + QStringLiteral(".new-XXXXXX"));
    if (!staged.dir->isValid()) {
        staged.error = QStringLiteral("无法在这里建立文件夹：") + QDir::toNativeSeparators(parent);
        return staged;
    }
    // A failed copy still returns the folder along with the error; it is deleted when the caller
    // drops the StagedCopy.
    staged.error = CopyTreeInto(from, staged.dir->path());
    return staged;
}

void EmptyTheFolder(const QString& folder)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link to a folder is removed as a file, so emptying never deletes what a link points
        // to.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

bool SameOrInside(const QString& inner, const QString& outer)
{
    // Canonical paths follow links and are empty for a missing path, so a target not yet made is
    // never the same as, or inside, anything.
    const QString a = QFileInfo(inner).canonicalFilePath();
    const QString b = QFileInfo(outer).canonicalFilePath();
    if (a.isEmpty() || b.isEmpty())
        return false;
    // The added "/" keeps "/a/Data2" from counting as inside "/a/Data".
    return a == b || a.startsWith(b + QLatin1Char('/'));
}

DataFolderChoice Failed(const QString& error)
{
    DataFolderChoice c;
    c.error = error;
    return c;
}

DataFolderChoice UseGiven(const DataFolderRequest& request)
{
    const QString given = QDir::cleanPath(QFileInfo(request.given).absoluteFilePath());
    const QFileInfo info(given);
    if (!info.exists())
        return Failed(QStringLiteral("找不到数据文件夹：") + kBreak + QDir::toNativeSeparators(given));
    if (!info.isDir())
        return Failed(NotADataFolder(given));

    DataFolderChoice c;
    c.source = DataFolderSource::Given;
    // DataFolderWithin also accepts a folder whose "Data" holds the data, so c.folder may lie one
    // level below `given`, and writability is then checked on that inner folder.
    c.folder = DataFolderWithin(given);
    if (c.folder.isEmpty()) {
        // An empty folder (a new USB stick, say) becomes a data folder of its own.
        if (!IsEmptyDir(given))
            return Failed(NotADataFolder(given));
        const QString shipped = FindShippedDataFolder(request.programFolder, request.installedData);
        if (shipped.isEmpty())
            return Failed(NoShippedData(given));
        if (const QString why = CopyTreeInto(shipped, given); !why.isEmpty()) {
            // Half a data folder would pass for a whole one at the next start.
            EmptyTheFolder(given);
            return Failed(CannotMake(given, why));
        }
        c.folder = given;
        c.made = true;
    }
    if (!QFileInfo(c.folder).isWritable())
        return Failed(NotWritable(c.folder));
    return c;
}

DataFolderChoice UsePerUser(const DataFolderRequest& request)
{
    if (request.perUserLocation.isEmpty())
        return Failed(NoPerUserLocation());
    DataFolderChoice c;
    c.source = DataFolderSource::PerUser;
    c.folder = resolvePath(request.perUserLocation, kDataName);
    if (!QFileInfo::exists(c.folder)) {
        const QString shipped = FindShippedDataFolder(request.programFolder, request.installedData);
        if (shipped.isEmpty())
            return Failed(NoShippedData(c.folder));
        const QString why = CopyFolderWhole(shipped, c.folder);
        // Another start that made it in the meantime is fine; anything else is not.
        if (!why.isEmpty() && !IsDir(c.folder))
            return Failed(CannotMake(c.folder, why));
        // When CopyFolderWhole failed but the folder exists anyway, made stays false because this
        // start built nothing.
        c.made = why.isEmpty();
    }
    // A file or other non-folder under the name fails here as not a data folder.
    if (!IsDir(c.folder))
        return Failed(NotADataFolder(c.folder));
    if (!QFileInfo(c.folder).isWritable())
        return Failed(NotWritable(c.folder));
    return c;
}

} // namespace

QString DataFolderWithin(const QString& folder)
{
    if (!IsDir(folder))
        return {};
    if (LooksLikeDataFolder(folder))
        return QDir::cleanPath(folder);
    const QString inner = resolvePath(folder, kDataName);
    // Only one level down is searched: a folder whose data lies in "X/Data/Data" is not found.
    if (IsDir(inner) && LooksLikeDataFolder(inner))
        return inner;
    return {};
}

QString FindShippedDataFolder(const QString& programFolder, const QString& installedData)
{
    if (!programFolder.isEmpty()) {
        // For example, the program folder /opt/z/bin gives /opt/z/share/zentaro/Data once
        // cleanPath removes the "..". This copy is tried before installedData.
        const QString beside = QDir::cleanPath(programFolder + QLatin1Char('/') + kShippedBesideProgram);
        if (IsDir(beside))
            return beside;
    }
    if (!installedData.isEmpty() && IsDir(installedData))
        return QDir::cleanPath(installedData);
    return {};
}

DataFolderChoice ChooseDataFolder(const DataFolderRequest& request)
{
    // A --data folder is the only one tried: when it fails, neither the folder beside the program
    // nor the per-user one is used.
    if (!request.given.isEmpty())
        return UseGiven(request);
    if (!request.programFolder.isEmpty()) {
        const QString beside = resolvePath(request.programFolder, kDataName);
        // A folder beside the program is taken as found: it is not checked for "self" or "ShiJuan"
        // or for being writable, and made stays false.
        if (IsDir(beside)) {
            DataFolderChoice c;
            c.source = DataFolderSource::BesideProgram;
            c.folder = beside;
            return c;
        }
    }
    return UsePerUser(request);
}

ImportPlan PlanImport(const QString& given, const QString& perUserLocation, const QDateTime& now)
{
    ImportPlan plan;
    if (perUserLocation.isEmpty()) {
        plan.error = NoPerUserLocation();
        return plan;
    }
    const QString from = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    if (!IsDir(from)) {
        plan.error = QStringLiteral("找不到要导入的文件夹：") + kBreak + QDir::toNativeSeparators(from);
        return plan;
    }
    plan.source = DataFolderWithin(from);
    if (plan.source.isEmpty()) {
        plan.error = NotADataFolder(from);
        return plan;
    }
    plan.target = resolvePath(perUserLocation, kDataName);
    // Both directions are refused. Importing the user's own folder, a folder inside it, or a
    // folder that contains it would copy a tree into itself or over itself.
    if (SameOrInside(plan.source, plan.target) || SameOrInside(plan.target, plan.source)) {
        plan.error = QStringLiteral("不能把数据文件夹导入它自己：") + kBreak + QDir::toNativeSeparators(plan.source);
        return plan;
    }
    // isSymLink also catches a dangling link, which exists() reports as missing but which still
    // occupies the name.
    if (QFileInfo::exists(plan.target) || QFileInfo(plan.target).isSymLink()) {
        const QString stem = plan.target + QStringLiteral(".bak-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        plan.backup = stem;
        // The suffix counts up from 2 until a free name is found: when the stamped name is taken,
        // the backup becomes "...-2", then "...-3".
        for (int n = 2; QFileInfo::exists(plan.backup) || QFileInfo(plan.backup).isSymLink(); ++n)
            plan.backup = stem + QLatin1Char('-') + QString::number(n);
    }
    return plan;
}

QString RunImport(const ImportPlan& plan)
{
    if (!plan.ok())
        return plan.error;
    // The copy is made in full before the present folder is touched, so a failed copy leaves that
    // folder as it was.
    StagedCopy staged = StageCopy(plan.source, plan.target);
    if (!staged.error.isEmpty())
        return CannotMake(plan.target, staged.error);
    if (plan.replaces() && !QDir().rename(plan.target, plan.backup))
        return QStringLiteral("无法给原来的数据文件夹改名：") + kBreak + QDir::toNativeSeparators(plan.target);
    // If moving the copy in fails, the old folder is renamed back from the backup, and the staged
    // copy is removed along with staged.
    if (!QDir().rename(staged.dir->path(), plan.target)) {
        if (plan.replaces())
            QDir().rename(plan.backup, plan.target);
        return CannotMake(plan.target, QStringLiteral("无法给文件夹改名：") + QDir::toNativeSeparators(staged.dir->path()));
    }
    // After the rename the temporary path names nothing, so auto-removal is turned off and the
    // destructor deletes nothing.
    staged.dir->setAutoRemove(false);
    return {};
}

QString CopyFolderWhole(const QString& from, const QString& to)
{
    // An existing `to` is refused before anything is copied.
    if (QFileInfo::exists(to))
        return QStringLiteral("文件夹已经存在：") + QDir::toNativeSeparators(to);
    StagedCopy staged = StageCopy(from, to);
    if (!staged.error.isEmpty())
        return staged.error;
    if (!QDir().rename(staged.dir->path(), to))
        return QStringLiteral("无法给文件夹改名：") + QDir::toNativeSeparators(staged.dir->path());
    staged.dir->setAutoRemove(false);
    return {};
}
