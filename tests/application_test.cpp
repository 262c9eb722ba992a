/*
 * Tests run inside the application object that main builds, so the event dispatch, font
 * substitutions and translations they check are the program's own. One test sends an event whose
 * handler throws and expects exactly one error box carrying the exception text, then checks that a
 * click still gets through. One checks, for each window font family, that the family resolves to
 * an installed face that can show CJK text. One installs translations and reads the labels of the
 * toolkit's stock buttons, non-native file dialog and print preview toolbar.
 */
#include "app/application.h"
#include "platform/fonts.h"
#include "platform/translations.h"
#include "support/scriptedmessagebox.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QFontMetrics>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>
#include <stdexcept>

// An exception thrown from a handler must reach the general error report and leave
// the program running.
class Thrower : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Only the User event throws; every other event goes to the base handler, so ordinary
        // object events are unaffected.
        if (e->type() == QEvent::User)
            throw std::runtime_error("无法写入文件 /tmp/x/Set.ini");
        return QObject::event(e);
    }
};

class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void escapedExceptionIsReportedAndTheProgramGoesOn();
    void windowFontNamesRenderChinese_data();
    void windowFontNamesRenderChinese();
    void standardDialogsSpeakChinese();
};

void ApplicationTest::escapedExceptionIsReportedAndTheProgramGoesOn()
{
    // Created before the send so that the box the report raises is recorded; the checks below read
    // these records.
    ScriptedMessageBoxes boxes;
    Thrower thrower;
    QEvent ev(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &ev);
    // Exactly one box is expected: a second one would mean the same exception was reported twice.
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("Zentaro"));
    QCOMPARE(boxes.boxes()[0].text, QStringLiteral("无法写入文件 /tmp/x/Set.ini"));
    QCOMPARE(boxes.boxes()[0].icon, MsgIcon::Error);

    // Still dispatching events afterwards.
    QPushButton button;
    bool clicked = false;
    QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
    // click() emits clicked before it returns, so the flag is already set here if event dispatch
    // still works.
    button.click();
    QVERIFY(clicked);
}

void ApplicationTest::windowFontNamesRenderChinese_data()
{
    QTest::addColumn<QString>("family");
    for (const char* name : {"宋体", "楷体", "楷体_GB2312", "微软雅黑", "黑体", "仿宋", "Arial",
                             "Arial Narrow", "Tahoma", "Lucida Sans Unicode"})
        QTest::addRow("%s", name) << QString::fromUtf8(name);
}

void ApplicationTest::windowFontNamesRenderChinese()
{
    QFETCH(QString, family);
    // Installed in every data row before the font is built, because substitutions only affect
    // fonts resolved afterwards.
    InstallFontSubstitutions();
    QFont font(family);
    font.setPixelSize(20);
    // The substitute must be a font that is really installed ...
    const QString resolved = QFontInfo(font).family();
    QVERIFY2(QFontDatabase::families().contains(resolved), qPrintable(resolved));
    // ... and Chinese text in that control must come out with real glyphs: either the
    // font itself has them, or the first CJK font of its substitution list does.
    QFont resolvedFont(resolved);
    // A single common CJK character serves as the probe for whether the resolved face carries
    // Chinese glyphs.
    const bool ownGlyphs = QFontMetrics(resolvedFont).inFontUcs4(U'年');
    // Otherwise the requested family's substitution list must name a specific CJK font.
    const bool fallbackGlyphs = QFont::substitutes(family).contains(QStringLiteral("Noto Sans CJK SC"));
    QVERIFY(ownGlyphs || fallbackGlyphs);
}

// The toolkit's own dialogs: the file dialog of "保存为PDF", the print preview and every
// standard button.
void ApplicationTest::standardDialogsSpeakChinese()
{
    QVERIFY(InstallChineseTranslations());
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));

    QFileDialog files(nullptr, QStringLiteral("保存为PDF"));
    // The toolkit's own dialog is forced so that its widgets exist as children findChildren can
    // read.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    // Button and label texts are pooled because it does not matter which widget carries each
    // string; on failure all texts are printed joined by '|'.
    for (const QPushButton* b : files.findChildren<QPushButton*>())
        texts << b->text();
    for (const QLabel* l : files.findChildren<QLabel*>())
        texts << l->text();
    // The (&S) and (&N) parts keep the mnemonic markers exactly as they appear in the widget
    // texts.
    for (const char* text : {"保存(&S)", "取消", "文件名称(&N)："})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), qPrintable(texts.join(QLatin1Char('|'))));

    QPrinter printer;
    QPrintPreviewDialog preview(&printer);
    QStringList actions;
    // The toolbar's actions hold the translated command names checked below.
    for (const QAction* a : preview.findChild<QToolBar*>()->actions())
        actions << a->text();
    for (const char* text : {"打印", "打印设置", "下一页", "放大"})
        QVERIFY2(actions.contains(QString::fromUtf8(text)), qPrintable(actions.join(QLatin1Char('|'))));
}

int main(int argc, char** argv)
{
    // Constructed before any test so its setup applies to all of them; qExec then receives the
    // same argc and argv.
    ZentaroApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "application_test.moc"
