/*
 * Builds a grid of tool buttons from the static list of faces and turns each click into either a
 * signal or an edit of the focused line edit in the keypad's window. Neither the keypad nor its
 * buttons take focus, so a click leaves the answer box focused and target() finds it through
 * window()->focusWidget(). Digit, point, X and = keys insert their face, and ← deletes. → and 确定
 * only emit signals; what they do is decided by whoever listens.
 */
#include "windows/keypad.h"

#include "windows/look.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Spoken by screen readers where the face alone says too little.
QString accessibleNameOf(const QString& face)
{
    if (face == Keypad::kBackspace)
        return QStringLiteral("退格");
    if (face == Keypad::kNextBox)
        return QStringLiteral("下一格");
    if (face == QLatin1String("."))
        return QStringLiteral("小数点");
    if (face == QLatin1String("X"))
        return QStringLiteral("字母X");
    if (face == QLatin1String("="))
        return QStringLiteral("等号");
    if (face == Keypad::kConfirm)
        return QStringLiteral("确定");
    // This covers the digits. For example, "7" becomes 数字7, which also gives the object name
    // key_数字7.
    return QStringLiteral("数字") + face;
}

QString accessibleDescriptionOf(const QString& face)
{
    if (face == Keypad::kBackspace)
        return QStringLiteral("删去答案框里光标前的一个字");
    if (face == Keypad::kNextBox)
        return QStringLiteral("转到分数的下一个答案框");
    if (face == Keypad::kConfirm)
        return QStringLiteral("交上答案，进入下一题");
    return QStringLiteral("在答案框里输入") + accessibleNameOf(face);
}

// Property selectors are matched when a button is polished. That is why role is set in the
// constructor, before the keypad is shown.
const QString kKeyStyle = QStringLiteral(
    "QToolButton { background: #FBF8F0; color: #1E1E1E; border: 2px solid #7A7A7A;"
    " border-radius: 10px; }"
    "QToolButton:pressed { background: #CFE6F4; border-color: #0080C0; }"
    "QToolButton[role=\"edit\"] { background: #FFF1C9; }"
    "QToolButton[role=\"confirm\"] { background: #2B6C86; color: #FFFFFF; border-color: #1B4A5C; }"
    "QToolButton[role=\"confirm\"]:pressed { background: #1B4A5C; }");

} // namespace

// A function-local static, built once on first use. The order is the grid order: index i goes to
// row i / kColumns, column i % kColumns.
const QStringList& Keypad::faces()
{
    static const QStringList all{
        QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), kBackspace,
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), kNextBox,
        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("X"),
        QStringLiteral("0"), QStringLiteral("."), QStringLiteral("="), kConfirm};
    return all;
}

Keypad::Keypad(QWidget* parent)
    : QWidget(parent)
{
    // Without NoFocus here and on every button, a click would pull focus from the answer box, and
    // target() would then find no line edit.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("屏幕小键盘"));
    setAccessibleDescription(QStringLiteral("点按按键，在答案框里输入答案"));
    setStyleSheet(kKeyStyle);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kKeyGap);
    const QFont digitFont = PixelFont(QStringLiteral("微软雅黑"), 34, true);
    const QFont wordFont = PixelFont(QStringLiteral("微软雅黑"), 24, true);
    // For example, index 7 (→) goes to row 1, column 3, and index 15 (确定) goes to the bottom-right
    // corner.
    for (int i = 0; i < faces().size(); ++i) {
        const QString& face = faces().at(i);
        auto* button = new QToolButton(this);
        // The spoken name is unique per key, so every object name is too, for example key_退格 and
        // key_确定.
        button->setObjectName(QStringLiteral("key_") + accessibleNameOf(face));
        button->setText(face);
        button->setFixedSize(kKeySize, kKeySize);
        button->setFocusPolicy(Qt::NoFocus);
        // 确定 is two characters wide, so it gets the 24-pixel font. Single-character faces get 34
        // pixels.
        button->setFont(face == kConfirm ? wordFont : digitFont);
        button->setAccessibleName(accessibleNameOf(face));
        button->setAccessibleDescription(accessibleDescriptionOf(face));
        button->setToolTip(accessibleNameOf(face));
        if (face == kConfirm)
            button->setProperty("role", QStringLiteral("confirm"));
        else if (face == kBackspace || face == kNextBox)
            button->setProperty("role", QStringLiteral("edit"));
        // Holding ← keeps deleting, as holding Backspace does on a keyboard.
        if (face == kBackspace)
            button->setAutoRepeat(true);
        // The face is captured by value. With this as the context object, the connection ends when
        // the keypad is destroyed.
        connect(button, &QToolButton::clicked, this, [this, face] { press(face); });
        grid->addWidget(button, i / kColumns, i % kColumns);
    }
    // With 72-pixel keys and 8-pixel gaps: 4 × 72 + 3 × 8 = 312 pixels on each side. The zero
    // margins let the grid fill exactly that.
    const int side = kColumns * kKeySize + (kColumns - 1) * kKeyGap;
    setFixedSize(side, kRows * kKeySize + (kRows - 1) * kKeyGap);
}

QAbstractButton* Keypad::key(const QString& face) const
{
    // Matches on the button's text, not its object name, and returns null for a face that is not
    // in faces().
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (button->text() == face)
            return button;
    }
    return nullptr;
}

QLineEdit* Keypad::target() const
{
    auto* edit = qobject_cast<QLineEdit*>(window()->focusWidget());
    // Disabled, read-only or hidden boxes take no typing, so keys aimed at them do nothing.
    if (!edit || !edit->isEnabled() || edit->isReadOnly() || !edit->isVisible())
        return nullptr;
    return edit;
}

void Keypad::press(const QString& face)
{
    // 确定 emits no keyTapped, so it makes no key sound.
    if (face == kConfirm) {
        emit confirmed();
        return;
    }
    // → sounds and asks for the next box even when no answer box is focused.
    if (face == kNextBox) {
        emit keyTapped();
        emit nextBoxRequested();
        return;
    }
    QLineEdit* edit = target();
    // Without a box to type into, a key changes nothing and makes no sound.
    if (!edit)
        return;
    // insert replaces any selected text, and backspace removes the selection or the character
    // before the cursor, as typing does.
    if (face == kBackspace)
        edit->backspace();
    else
        edit->insert(face);
    emit keyTapped();
}
