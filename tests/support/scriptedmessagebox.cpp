/*
 * Records each box shown and answers it. Plain boxes always get Ok; question boxes take the next
 * scripted answer, then the default once the script is used up. captions() and texts() list the
 * record in show order. Construction installs the service and destruction clears it.
 */
#include "support/scriptedmessagebox.h"

#include <QStringList>

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    setMessageBoxService(this);
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    setMessageBoxService(nullptr);
}

MsgAnswer ScriptedMessageBoxes::show(QWidget*, const QString& caption, const QString& text,
                                     MsgIcon icon, bool yesNo)
{
    boxes_.append({caption, text, icon, yesNo});
    if (!yesNo)
        return MsgAnswer::Ok;
    if (!script_.isEmpty())
        return script_.takeFirst();
    return defaultAnswer_;
}

void ScriptedMessageBoxes::answer(std::initializer_list<MsgAnswer> answers)
{
    for (MsgAnswer a : answers)
        script_.append(a);
}

QStringList ScriptedMessageBoxes::captions() const
{
    QStringList list;
    for (const Box& b : boxes_)
        list << b.caption;
    return list;
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList list;
    for (const Box& b : boxes_)
        list << b.text;
    return list;
}
