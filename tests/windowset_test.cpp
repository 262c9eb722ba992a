#include "app/coordinator.h"
#include "support/testdata.h"
#include "windows/ubasicset.h"
#include "windows/upassword.h"
#include "windows/uset.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"
#include "windows/utest.h"
#include "windows/utestset.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

class WindowSetTest : public QObject {
    Q_OBJECT
private slots:
    void createsTheSevenWindowsWithTheirCaptions();
};

void WindowSetTest::createsTheSevenWindowsWithTheirCaptions()
{
    TempProgramFolder folder;
    auto windows = std::make_unique<WindowCoordinator>();
    const WindowCoordinator& w = *windows;
    const QList<QPair<QWidget*, QString>> expected = {
        {w.paperEditor(), QStringLiteral("试卷录入")},
        {w.systemSettings(), QStringLiteral("系统设置")},
        {w.paperManagement(), QStringLiteral("试卷管理")},
        {w.testRoom(), QStringLiteral("仿真考场")},
        {w.passwordChange(), QStringLiteral("密码修改")},
        {w.login(), QStringLiteral("登录管理界面")},
    };
    QVERIFY(w.startScreen());
    for (const auto& [window, caption] : expected) {
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), caption);
        QVERIFY(!window->isVisible());
    }
    // The start screen read the settings file of this program folder as it was created.
    QCOMPARE(w.settings().store.path(), folder.file(QStringLiteral("Data/self/Set.ini")));
    QCOMPARE(w.settings().loaded.StartTitle, QStringLiteral("Zentaro秀"));
    QList<QPointer<QWidget>> all{w.startScreen()};
    for (const auto& [window, caption] : expected)
        all << window;
    windows.reset();
    for (const QPointer<QWidget>& window : all)
        QVERIFY(window.isNull());
}

QTEST_MAIN(WindowSetTest)
#include "windowset_test.moc"
