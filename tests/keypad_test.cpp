/*
 * Tests the on-screen keypad by placing it beside four line edits in a host window and clicking
 * its keys by their face text. Each test then checks the text of the focused box, where the focus
 * is, and how often keyTapped, confirmed and nextBoxRequested were emitted. Host owns every widget
 * through its QWidget parent, and tap looks up each face with Keypad::key and fails if a face is
 * missing. Data rows drive types and nothingTypedWithoutAnAnswerBox.
 */
#include "windows/keypad.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window like the test room's answer area: one answer box and the three boxes of the
// fraction panel, with the keypad beside them.
struct Host {
    // window must stay the first member: the edits and keypad below are created with it as parent,
    // so it has to exist before them, and its destruction deletes them.
    QWidget window;
    QLineEdit* key = new QLineEdit(&window);
    QLineEdit* whole = new QLineEdit(&window);
    QLineEdit* numerator = new QLineEdit(&window);
    QLineEdit* denominator = new QLineEdit(&window);
    Keypad* keypad = new Keypad(&window);

    Host()
    {
        auto* boxes = new QVBoxLayout;
        // The order of this list sets the boxes' top-to-bottom order.
        for (QLineEdit* edit : {key, whole, numerator, denominator})
            boxes->addWidget(edit);
        auto* row = new QHBoxLayout(&window);
        row->addLayout(boxes);
        row->addWidget(keypad);
        window.show();
    }

    QLineEdit* box(const QString& name)
    {
        // Any name other than the three listed, such as "key", gives the answer box.
        return name == u"whole" ? whole : name == u"numerator" ? numerator : name == u"denominator" ? denominator : key;
    }

    void tap(const QString& faces)
    {
        // Faces separated by spaces, so that "←" and "确定" are one face each.
        for (const QString& face : faces.split(u' ', Qt::SkipEmptyParts)) {
            QAbstractButton* button = keypad->key(face);
            // On a missing face QVERIFY2 fails the test and returns from tap only, so the
            // remaining faces are skipped.
            QVERIFY2(button, qPrintable(face));
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
};

} // namespace

class KeypadTest : public QObject {
    Q_OBJECT
private slots:
    void keysAreLargeAndComplete();
    void types_data();
    void types();
    void typesIntoTheFocusedBoxOnly();
    void neverTakesTheFocus();
    void confirmAndNextBox();
    void nothingTypedWithoutAnAnswerBox_data();
    void nothingTypedWithoutAnAnswerBox();
};

void KeypadTest::keysAreLargeAndComplete()
{
    Keypad keypad;
    // Every cell of the grid holds exactly one face, so the face count equals columns times rows.
    QCOMPARE(Keypad::faces().size(), Keypad::kColumns * Keypad::kRows);
    for (const char* face : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "X", "="})
        QVERIFY2(keypad.key(QString::fromLatin1(face)), face);
    for (const QString& face : {Keypad::kBackspace, Keypad::kNextBox, Keypad::kConfirm}) {
        QAbstractButton* button = keypad.key(face);
        QVERIFY(button);
        QVERIFY(!button->accessibleName().isEmpty());
    }
    for (const QString& face : Keypad::faces()) {
        QAbstractButton* button = keypad.key(face);
        // Every face, not only the digits, must be at least 64 by 64 pixels and must never take
        // the focus.
        QVERIFY(button->width() >= 64 && button->height() >= 64);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(keypad.focusPolicy(), Qt::NoFocus);
}

// Keys tapped (faces separated by spaces) into a box that starts with `before`, the
// cursor at its end.
void KeypadTest::types_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("taps");  // key sounds asked for

    QTest::addRow("digits") << "key" << "" << "4 2" << "42" << 2;
    QTest::addRow("decimal") << "key" << "" << "0 . 7 5" << "0.75" << 4;
    QTest::addRow("letter_equation") << "key" << "" << "X = 5" << "X=5" << 3;
    // With the cursor at the end of "123", two backspaces leave "1" and then 9 gives "19": three
    // taps, three key sounds.
    QTest::addRow("backspace") << "key" << "123" << "← ← 9" << "19" << 3;
    QTest::addRow("backspace_on_empty") << "key" << "" << "← 1" << "1" << 2;
    QTest::addRow("appends_to_typed") << "numerator" << "1" << "2" << "12" << 1;
    QTest::addRow("into_whole_box") << "whole" << "" << "2" << "2" << 1;
    // Confirm leaves the box's text as it was and asks for no key sound.
    QTest::addRow("confirm_types_nothing") << "denominator" << "4" << "确定" << "4" << 0;
}

void KeypadTest::types()
{
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, taps);

    Host host;
    QLineEdit* edit = host.box(box);
    edit->setText(before);
    edit->setFocus();
    QSignalSpy tapped(host.keypad, &Keypad::keyTapped);
    host.tap(keys);
    QCOMPARE(edit->text(), after);
    QCOMPARE(tapped.count(), taps);
    // Clicking the keys must leave the focus on the box that was typed into.
    QCOMPARE(host.window.focusWidget(), edit);
}

void KeypadTest::typesIntoTheFocusedBoxOnly()
{
    Host host;
    host.numerator->setFocus();
    host.tap(QStringLiteral("3"));
    host.denominator->setFocus();
    host.tap(QStringLiteral("4"));
    QCOMPARE(host.numerator->text(), QStringLiteral("3"));
    QCOMPARE(host.denominator->text(), QStringLiteral("4"));
    QCOMPARE(host.key->text(), QString());
    QCOMPARE(host.whole->text(), QString());
}

// Tapping a key leaves the focus (and the cursor) where it was, even in an active window
// where a click would normally move the focus.
void KeypadTest::neverTakesTheFocus()
{
    Host host;
    host.window.activateWindow();
    // Only in an active window would a click normally move the focus, so the test waits for
    // activation before pressing anything.
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    host.key->setFocus();
    host.key->setText(QStringLiteral("15"));
    // The cursor sits mid-text while every face, including confirm and next-box, is pressed and
    // then released. Only the focus owner is checked after each step, not the text.
    host.key->setCursorPosition(1);
    for (const QString& face : Keypad::faces()) {
        QTest::mousePress(host.keypad->key(face), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), host.key);
        QTest::mouseRelease(host.keypad->key(face), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), host.key);
    }
}

void KeypadTest::confirmAndNextBox()
{
    Host host;
    host.numerator->setFocus();
    QSignalSpy confirmed(host.keypad, &Keypad::confirmed);
    QSignalSpy next(host.keypad, &Keypad::nextBoxRequested);
    QSignalSpy tapped(host.keypad, &Keypad::keyTapped);
    host.tap(Keypad::kNextBox);
    QCOMPARE(next.count(), 1);
    QCOMPARE(confirmed.count(), 0);
    QCOMPARE(tapped.count(), 1);  // the key sound, as for a key in a fraction box
    host.tap(Keypad::kConfirm);
    QCOMPARE(confirmed.count(), 1);
    QCOMPARE(next.count(), 1);
    // Neither next-box nor confirm types anything into the box.
    QCOMPARE(host.numerator->text(), QString());
}

void KeypadTest::nothingTypedWithoutAnAnswerBox_data()
{
    QTest::addColumn<QString>("state");
    QTest::addRow("no_focus") << "none";
    QTest::addRow("read_only") << "readonly";
}

void KeypadTest::nothingTypedWithoutAnAnswerBox()
{
    QFETCH(QString, state);
    Host host;
    if (state == u"readonly") {
        host.key->setFocus();
        host.key->setReadOnly(true);
    } else {
        // The window itself holds the focus, so no line edit has it.
        host.window.setFocus();
    }
    QSignalSpy tapped(host.keypad, &Keypad::keyTapped);
    host.tap(QStringLiteral("7 ."));
    for (QLineEdit* edit : {host.key, host.whole, host.numerator, host.denominator})
        QCOMPARE(edit->text(), QString());
    // When nothing is typed, no key sound is asked for either.
    QCOMPARE(tapped.count(), 0);
}

QTEST_MAIN(KeypadTest)
#include "keypad_test.moc"
