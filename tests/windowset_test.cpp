#include "app/windowset.h"
#include "support/testdata.h"
#include "windows/ubasicset.h"
#include "windows/upassword.h"
#include "windows/uset.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"
#include "windows/utest.h"
#include "windows/utestset.h"

#include <QApplication>
#include <QtTest>

class WindowSetTest : public QObject {
    Q_OBJECT
private slots:
    void createsTheSevenWindowsWithTheirCaptions();
};

void WindowSetTest::createsTheSevenWindowsWithTheirCaptions()
{
    TempProgramFolder folder;
    CreateWindowSet();
    const WindowSet& w = Windows();
    const QList<QPair<QWidget*, QString>> expected = {
        {w.frmBasicSet, QStringLiteral("试卷录入")},
        {w.frmsystemset, QStringLiteral("系统设置")},
        {w.frmTestSet, QStringLiteral("试卷管理")},
        {w.frmtest, QStringLiteral("仿真考场")},
        {w.frmpass, QStringLiteral("密码修改")},
        {w.frmset, QStringLiteral("登录管理界面")},
    };
    QVERIFY(w.frmsplash);
    for (const auto& [window, caption] : expected) {
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), caption);
        QVERIFY(!window->isVisible());
    }
    QVERIFY(App().settings);
    DestroyWindowSet();
    QVERIFY(!Windows().frmsplash);
}

QTEST_MAIN(WindowSetTest)
#include "windowset_test.moc"
