#include "store/names.h"

#include <QtTest>

class NamesTest : public QObject {
    Q_OBJECT
private slots:
    void safeNames_data();
    void safeNames();
    void existingNamesStayInTheirFolder_data();
    void existingNamesStayInTheirFolder();
};

void NamesTest::safeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("safe");

    QTest::addRow("chinese grade") << QStringLiteral("一年级") << QString() << true;
    QTest::addRow("full-width digit and colon") << QStringLiteral("第１套：上") << QStringLiteral(".tpz") << true;
    QTest::addRow("inner blanks and dots") << QStringLiteral("A 卷 v1.2") << QStringLiteral(".tpz") << true;
    QTest::addRow("empty") << QString() << QString() << false;
    QTest::addRow("slash") << QStringLiteral("a/b") << QString() << false;
    QTest::addRow("backslash") << QStringLiteral("a\\b") << QString() << false;
    QTest::addRow("parent escape") << QStringLiteral("../x") << QString() << false;
    QTest::addRow("dot") << QStringLiteral(".") << QString() << false;
    QTest::addRow("dot dot") << QStringLiteral("..") << QString() << false;
    QTest::addRow("hidden") << QStringLiteral(".secret") << QStringLiteral(".tpz") << false;
    QTest::addRow("tab inside") << QStringLiteral("a\tb") << QString() << false;
    QTest::addRow("nul inside") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << QString() << false;
    QTest::addRow("delete char") << QString(QStringLiteral("a") + QChar(0x7F)) << QString() << false;
    QTest::addRow("C1 control") << QString(QStringLiteral("a") + QChar(0x85)) << QString() << false;
    for (const char* c : {":", "*", "?", "\"", "<", ">", "|"})
        QTest::addRow("char %s", c) << (QStringLiteral("a") + QLatin1String(c) + QStringLiteral("b")) << QString() << false;
    QTest::addRow("lone surrogate") << QString(QStringLiteral("a") + QChar(0xD800)) << QString() << false;
    QTest::addRow("emoji pair") << QString::fromUtf8("卷\xF0\x9F\x98\x80") << QStringLiteral(".tpz") << true;

    // 85 Chinese characters are 255 bytes: a grade fits, a paper with ".tpz" does not.
    const QString chinese85(85, QChar(0x5377));
    QTest::addRow("255 bytes grade") << chinese85 << QString() << true;
    QTest::addRow("259 bytes paper") << chinese85 << QStringLiteral(".tpz") << false;
    QTest::addRow("251+4 bytes paper") << QString(251, QLatin1Char('a')) << QStringLiteral(".tpz") << true;
    QTest::addRow("252+4 bytes paper") << QString(252, QLatin1Char('a')) << QStringLiteral(".tpz") << false;
}

void NamesTest::safeNames()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(bool, safe);
    QCOMPARE(IsSafeName(name, suffix), safe);
}

void NamesTest::existingNamesStayInTheirFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stays");
    QTest::addRow("plain") << QStringLiteral("一年级") << true;
    QTest::addRow("colon from a foreign folder") << QStringLiteral("a:b") << true;
    QTest::addRow("empty") << QString() << false;
    QTest::addRow("dot") << QStringLiteral(".") << false;
    QTest::addRow("dot dot") << QStringLiteral("..") << false;
    QTest::addRow("slash") << QStringLiteral("../../etc") << false;
    QTest::addRow("backslash") << QStringLiteral("..\\x") << false;
}

void NamesTest::existingNamesStayInTheirFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, stays);
    QCOMPARE(StaysInFolder(name), stays);
}

QTEST_GUILESS_MAIN(NamesTest)
#include "names_test.moc"
