#include "store/datafolderlock.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
const char* const kLockFileName = ".zentaro.lock";
}

DataFolderLock::DataFolderLock(const QString& dataFolder)
    : lock_(dataFolder + QLatin1Char('/') + QLatin1String(kLockFileName))
{
    // Only a lock whose process has ended is stale; a copy left running for days keeps it.
    lock_.setStaleLockTime(0);
}

DataFolderLock::Outcome DataFolderLock::take()
{
    if (lock_.isLocked())
        return Outcome::Locked;
    // The lock file names its process by the application name, and a later copy checks
    // that name against the running program's file name to tell a live lock from one whose
    // process number was reused. The program calls itself "Zentaro" but its file is
    // "zentaro": without its file name the lock would look abandoned.
    bool locked = false;
    if (QCoreApplication::instance()) {
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        locked = lock_.tryLock(0);
        QCoreApplication::setApplicationName(name);
    } else {
        locked = lock_.tryLock(0);
    }
    if (locked)
        return Outcome::Locked;
    switch (lock_.error()) {
    case QLockFile::LockFailedError: return Outcome::HeldByAnother;
    case QLockFile::PermissionError: return Outcome::WithoutLock;
    case QLockFile::NoError:
    case QLockFile::UnknownError: break;
    }
    // The lock file cannot be made for another reason (a missing folder, a file system
    // without the needed support): nothing is known of other copies, so run.
    return Outcome::WithoutLock;
}

QString DataFolderLock::HeldCaption()
{
    return QStringLiteral("软件已经在运行！");
}

QString DataFolderLock::HeldText()
{
    return QStringLiteral("本软件已经打开了一个窗口，正在使用同一个数据文件夹。\r\r"
                          "两个窗口同时修改试卷会丢失题目，所以这次不再打开。\r\r"
                          "请到已经打开的窗口（可以在任务栏中找到它）继续使用。");
}
