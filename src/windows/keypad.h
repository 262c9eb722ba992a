#pragma once
#include <QWidget>

class QAbstractButton;
class QLineEdit;

// The on-screen keypad of the test room, for fingers on a touch screen and for pupils
// who cannot find their way round a keyboard yet. It types into whichever answer box of
// its window has the focus and never takes the focus itself, so the answer boxes keep
// behaving as they do with the keyboard.
class Keypad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeySize = 72;  // a finger's width at 1366 × 768
    static constexpr int kKeyGap = 8;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 4;

    // The faces of the keys, row by row.
    static const QStringList& faces();
    static inline const QString kBackspace = QStringLiteral("←");
    static inline const QString kNextBox = QStringLiteral("→");
    static inline const QString kConfirm = QStringLiteral("确定");

    explicit Keypad(QWidget* parent = nullptr);

    QAbstractButton* key(const QString& face) const;
    // The answer box the keys type into now: the focused line edit of this window, if it
    // takes typing.
    QLineEdit* target() const;

signals:
    // A key typed into an answer box or asked for the next box: the key sound plays, as
    // for a key released on the keyboard.
    void keyTapped();
    // 确定: the answer is given, as with 下一题.
    void confirmed();
    // →: on to the next box of the fraction panel.
    void nextBoxRequested();

private:
    void press(const QString& face);
};
