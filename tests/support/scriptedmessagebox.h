#pragma once
#include "platform/messagebox.h"

#include <QList>
#include <QString>

// A message-box service for tests: records every box and answers Yes/No from a script
// (Yes when the script has run out, unless told otherwise). Installs itself while alive.
class ScriptedMessageBoxes final : public MessageBoxService {
public:
    struct Box {
        QString caption;
        QString text;
        MsgIcon icon;
        bool yesNo;
    };

    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;

    MsgAnswer show(QWidget* owner, const QString& caption, const QString& text, MsgIcon icon,
                   bool yesNo) override;

    // Answers for the coming question boxes, in order.
    void answer(std::initializer_list<MsgAnswer> answers);
    void setDefaultAnswer(MsgAnswer a) { defaultAnswer_ = a; }

    const QList<Box>& boxes() const { return boxes_; }
    QStringList captions() const;
    QStringList texts() const;
    void clear() { boxes_.clear(); }

private:
    QList<Box> boxes_;
    QList<MsgAnswer> script_;
    MsgAnswer defaultAnswer_ = MsgAnswer::Yes;
};
