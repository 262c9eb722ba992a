/*
 * Shows the program's message boxes through a replaceable service. ShowInfo, ShowError and
 * AskYesNo all go through messageBoxes(). That gives the service installed by setMessageBoxService
 * when one is set, and otherwise a single Qt service kept for the process. The Qt service builds a
 * QMessageBox, turns "\r" line breaks into "\n", maps the icon and labels the buttons in Chinese.
 * WithReason and WithSupport join texts with "\r\r", which the service later shows as a blank
 * line.
 */
#include "platform/messagebox.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {

class QtMessageBoxService final : public MessageBoxService {
public:
    MsgAnswer show(QWidget* owner, const QString& caption, const QString& text, MsgIcon icon,
                   bool yesNo) override
    {
        QMessageBox box(owner);
        box.setWindowTitle(caption);
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        box.setText(shown);
        switch (icon) {
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        }
        if (yesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
            box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        } else {
            box.setStandardButtons(QMessageBox::Ok);
            box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        }
        const int result = box.exec();
        // Without Yes and No, exec's result is ignored, so a box closed in any way gives Ok.
        if (!yesNo)
            return MsgAnswer::Ok;
        // Any result other than Yes, including a box closed without a click, counts as No.
        return result == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    }
};

QtMessageBoxService& realService()
{
    static QtMessageBoxService service;
    return service;
}

MessageBoxService* installed = nullptr;

} // namespace

MessageBoxService& messageBoxes()
{
    return installed ? *installed : realService();
}

void setMessageBoxService(MessageBoxService* service)
{
    installed = service;
}

void ShowInfo(QWidget* owner, const QString& caption, const QString& text)
{
    messageBoxes().show(owner, caption, text, MsgIcon::Information, false);
}

void ShowError(QWidget* owner, const QString& caption, const QString& text)
{
    messageBoxes().show(owner, caption, text, MsgIcon::Error, false);
}

bool AskYesNo(QWidget* owner, const QString& caption, const QString& text)
{
    return messageBoxes().show(owner, caption, text, MsgIcon::Question, true) == MsgAnswer::Yes;
}

QString SupportLine()
{
    return QStringLiteral("如需帮助，请点击开始界面右下角的“使用帮助”。");
}

void ReportUnhandledError(const QString& what)
{
    ShowError(nullptr, QStringLiteral("Zentaro"), what);
}

QString WithReason(const QString& text, const QString& why)
{
    // With text "A" and why "B" this gives "A\r\r原因：B", shown with a blank line between them; an
    // empty why leaves the text as it is.
    return why.isEmpty() ? text : text + QStringLiteral("\r\r原因：") + why;
}

QString WithSupport(const QString& text, const QString& why)
{
    return WithReason(text, why) + QStringLiteral("\r\r") + SupportLine();
}
