/*
 * Makes every event go first through the Enter-key handling and then through a guard that reports
 * any escaping exception instead of ending the program; also takes the data folder before the
 * start.
 */
#include "app/application.h"

#include "platform/keyboard.h"
#include "platform/messagebox.h"
#include "store/datafolderlock.h"

#include <exception>

ZentaroApplication::ZentaroApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zentaro"));
}

bool ZentaroApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        if (PressFocusedButtonOnEnter(receiver, event))
            return true;
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportUnhandledError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportUnhandledError(QStringLiteral("未知错误"));
    }
    return false;
}

bool TakeDataFolder(DataFolderLock& lock)
{
    // Any outcome but HeldByAnother lets the start go on.
    if (lock.take() != DataFolderLock::Outcome::HeldByAnother)
        return true;
    ShowInfo(nullptr, DataFolderLock::HeldCaption(), DataFolderLock::HeldText());
    return false;
}
