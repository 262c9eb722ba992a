/*
 * Settles the data folder of one start. OpenDataFolder first carries out any --import, then lets
 * ChooseDataFolder pick among the given folder, the program's folder, the per-user location and
 * the installed data, and hands the choice to setDataFolder. Failures go to standard error and,
 * when there are windows, to a message box as well.
 */
#include "app/datafolderstart.h"

#include "app/commandline.h"
#include "buildinfo.h"
#include "platform/messagebox.h"
#include "store/datapaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace {

// Paragraph break in box texts; PrintError turns it into a new, indented line.
const QString kBreak = QStringLiteral("\r\r");

void PrintError(const QString& text)
{
    // The box's blank lines set the folder apart; on a terminal an indent does.
    QString line = text;
    // The double break is replaced first; replacing single ones first would turn "A\r\rB" into two
    // indented breaks instead of one "A\n  B".
    line.replace(QStringLiteral("\r\r"), QStringLiteral("\n  "));
    line.replace(QLatin1Char('\r'), QStringLiteral("\n  "));
    std::fputs(("zentaro: " + line + "\n").toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void Report(const QString& caption, const QString& text)
{
    PrintError(text);
    ShowError(nullptr, caption, text);
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// --import: false only when the import was wanted and failed.
bool Import(const QString& from, const QString& perUserLocation)
{
    const QString caption = QString::fromUtf16(kImportCaption);
    const ImportPlan plan = PlanImport(from, perUserLocation, QDateTime::currentDateTime());
    if (!plan.ok()) {
        Report(caption, plan.error);
        return false;
    }
    if (plan.replaces()) {
        const QString question = QStringLiteral("个人数据文件夹里已经有数据：") + kBreak + Native(plan.target) + kBreak
            + QStringLiteral("导入会用这个文件夹里的数据换掉它：") + kBreak + Native(plan.source) + kBreak
            + QStringLiteral("原来的数据不删除，改名保存为：") + kBreak + Native(plan.backup) + kBreak
            + QStringLiteral("要导入吗？");
        // Declining is not a failure: the start goes on with the user's existing folder.
        if (!AskYesNo(nullptr, caption, question))
            return true;
    }
    // RunImport gives an empty text on success and the reason otherwise.
    if (const QString why = RunImport(plan); !why.isEmpty()) {
        Report(caption, why);
        return false;
    }
    QString done = QStringLiteral("数据已导入：") + kBreak + Native(plan.target);
    if (plan.replaces())
        done += kBreak + QStringLiteral("原来的数据保存在：") + kBreak + Native(plan.backup);
    ShowInfo(nullptr, caption, done);
    return true;
}

} // namespace

DataFolderRequest DataFolderRequestFor(const StartOptions& options)
{
    DataFolderRequest request;
    request.given = options.dataFolder;
    request.programFolder = QCoreApplication::applicationDirPath();
    request.perUserLocation = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    request.installedData = QStringLiteral(ZENTARO_INSTALLED_DATA);
    return request;
}

bool OpenDataFolder(const StartOptions& options)
{
    DataFolderRequest request = DataFolderRequestFor(options);
    if (!options.importFolder.isEmpty()) {
        if (!Import(options.importFolder, request.perUserLocation))
            return false;
        // After an import (or when it was declined) this start shows the user's own folder.
        request.given = resolvePath(request.perUserLocation, QStringLiteral("Data"));
    }
    const DataFolderChoice choice = ChooseDataFolder(request);
    if (!choice.ok()) {
        Report(QString::fromUtf16(kDataFolderErrorCaption), choice.error);
        return false;
    }
    setDataFolder(choice.folder);
    return true;
}

bool OpenDataFolderWithoutWindows(const StartOptions& options)
{
    // There is no import step here and no box: the error goes to standard error only.
    const DataFolderChoice choice = ChooseDataFolder(DataFolderRequestFor(options));
    if (!choice.ok()) {
        PrintError(choice.error);
        return false;
    }
    setDataFolder(choice.folder);
    return true;
}
