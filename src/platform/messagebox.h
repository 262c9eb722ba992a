#pragma once
#include <QString>

class QWidget;

enum class MsgIcon { Information, Question, Warning, Error };
enum class MsgAnswer { Ok, Yes, No };

// Every message box of the program goes through this service, so tests can put a
// scripted one in its place. Texts break lines with "\r" (shown as line breaks).
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // With yesNo the box offers Yes and No and gives the answer; otherwise it gives Ok.
    virtual MsgAnswer show(QWidget* owner, const QString& caption, const QString& text,
                           MsgIcon icon, bool yesNo) = 0;
};

// The service in use; the real one until a test installs its own.
MessageBoxService& messageBoxes();
// Installs `service` (not owned); nullptr puts the real one back.
void setMessageBoxService(MessageBoxService* service);

void ShowInfo(QWidget* owner, const QString& caption, const QString& text);
void ShowError(QWidget* owner, const QString& caption, const QString& text);
// A question box with Yes and No; true for Yes.
bool AskYesNo(QWidget* owner, const QString& caption, const QString& text);

// The general error report: a box captioned "Zentaro" with the error's text, after which
// the program goes on. Errors that no handler catches end up here too.
void ReportUnhandledError(const QString& what);

// The line that closes several messages, telling where to find help.
QString SupportLine();
// `text`, then the reason the system gave for a failure ("原因：…") when there is one.
QString WithReason(const QString& text, const QString& why);
// The same, closed by the support line.
QString WithSupport(const QString& text, const QString& why = QString());
