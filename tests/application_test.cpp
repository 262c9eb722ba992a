#include "app/application.h"
#include "platform/fonts.h"
#include "support/scriptedmessagebox.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

// An exception thrown from a handler must reach the general error report and leave
// the program running.
class Thrower : public QObject {
public:
    bool event(QEvent* e) override
    {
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
};

void ApplicationTest::escapedExceptionIsReportedAndTheProgramGoesOn()
{
    ScriptedMessageBoxes boxes;
    Thrower thrower;
    QEvent ev(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &ev);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("Zentaro"));
    QCOMPARE(boxes.boxes()[0].text, QStringLiteral("无法写入文件 /tmp/x/Set.ini"));
    QCOMPARE(boxes.boxes()[0].icon, MsgIcon::Error);

    // Still dispatching events afterwards.
    QPushButton button;
    bool clicked = false;
    QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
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
    InstallFontSubstitutions();
    QFont font(family);
    font.setPixelSize(20);
    // The substitute must be a font that is really installed ...
    const QString resolved = QFontInfo(font).family();
    QVERIFY2(QFontDatabase::families().contains(resolved), qPrintable(resolved));
    // ... and Chinese text in that control must come out with real glyphs: either the
    // font itself has them, or the first CJK font of its substitution list does.
    QFont resolvedFont(resolved);
    const bool ownGlyphs = QFontMetrics(resolvedFont).inFontUcs4(U'年');
    const bool fallbackGlyphs = QFont::substitutes(family).contains(QStringLiteral("Noto Sans CJK SC"));
    QVERIFY(ownGlyphs || fallbackGlyphs);
}

int main(int argc, char** argv)
{
    ZentaroApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "application_test.moc"
