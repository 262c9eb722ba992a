/*
 * Runs three of the store's name checks through Qt's data-driven tests: IsSafeName for names the
 * program is about to create, StaysInFolder for names already found on disk, and PathInFolder for
 * the path an entry name leads to inside a known folder. Each *_data method fills a table, one row
 * per case, and its partner fetches one row and compares the check's result with the expected
 * column. pathInFolder builds a fresh temporary tree for each row, so links made for one row never
 * reach another.
 */
#include "store/names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class NamesTest : public QObject {
    Q_OBJECT
private slots:
    void safeNames_data();
    void safeNames();
    void existingNamesStayInTheirFolder_data();
    void existingNamesStayInTheirFolder();
    void pathInFolder_data();
    void pathInFolder();
};

// The suffix counts toward the length limit: 251 ASCII letters plus ".tpz" make 255 bytes and
// pass, while 252 plus 4 make 256 and fail, so the limit is 255 bytes of name and suffix together.
void NamesTest::safeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("safe");

    QTest::addRow("chinese grade") << QStringLiteral("一年级") << QString() << true;
    // Full-width digits and a full-width colon pass, though the ASCII colon is refused by the loop
    // below: only the ASCII forms are barred.
    QTest::addRow("full-width digit and colon") << QStringLiteral("第１套：上") << QStringLiteral(".tpz") << true;
    QTest::addRow("inner blanks and dots") << QStringLiteral("A 卷 v1.2") << QStringLiteral(".tpz") << true;
    QTest::addRow("empty") << QString() << QString() << false;
    QTest::addRow("slash") << QStringLiteral("a/b") << QString() << false;
    QTest::addRow("backslash") << QStringLiteral("a\\b") << QString() << false;
    QTest::addRow("parent escape") << QStringLiteral("../x") << QString() << false;
    QTest::addRow("dot") << QStringLiteral(".") << QString() << false;
    QTest::addRow("dot dot") << QStringLiteral("..") << QString() << false;
    // A leading dot is refused even when a suffix follows, so a hidden name cannot be made by
    // adding ".tpz".
    QTest::addRow("hidden") << QStringLiteral(".secret") << QStringLiteral(".tpz") << false;
    QTest::addRow("tab inside") << QStringLiteral("a\tb") << QString() << false;
    // QChar(0) is joined in at run time; a NUL inside a string literal would end the literal
    // there.
    QTest::addRow("nul inside") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << QString() << false;
    QTest::addRow("delete char") << QString(QStringLiteral("a") + QChar(0x7F)) << QString() << false;
    QTest::addRow("C1 control") << QString(QStringLiteral("a") + QChar(0x85)) << QString() << false;
    // One row per barred character, each named after its character through the %s in the row name.
    for (const char* c : {":", "*", "?", "\"", "<", ">", "|"})
        QTest::addRow("char %s", c) << (QStringLiteral("a") + QLatin1String(c) + QStringLiteral("b")) << QString() << false;
    // A high surrogate with no low half after it is refused, while the full pair in the next row
    // passes, so the check sees pairs, not single UTF-16 units.
    QTest::addRow("lone surrogate") << QString(QStringLiteral("a") + QChar(0xD800)) << QString() << false;
    QTest::addRow("emoji pair") << QString::fromUtf8("卷\xF0\x9F\x98\x80") << QStringLiteral(".tpz") << true;

    // 85 Chinese characters are 255 bytes: a grade fits, a paper with ".tpz" does not.
    const QString chinese85(85, QChar(0x5377));
    // 85 characters at 3 UTF-8 bytes each make 255 bytes, exactly the limit with no suffix.
    QTest::addRow("255 bytes grade") << chinese85 << QString() << true;
    // The same 255 bytes plus 4 for ".tpz" make 259 and fail.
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

// StaysInFolder takes no suffix and is looser than IsSafeName: it refuses only names that could
// leave or stand for the folder, so "a:b" found on disk is kept though it could not be created
// here.
void NamesTest::existingNamesStayInTheirFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stays");
    QTest::addRow("plain") << QStringLiteral("一年级") << true;
    QTest::addRow("colon from a foreign folder") << QStringLiteral("a:b") << true;
    QTest::addRow("empty") << QString() << false;
    QTest::addRow("dot") << QStringLiteral(".") << false;
    QTest::addRow("dot dot") << QStringLiteral("..") << false;
    // A separator anywhere refuses the name, whatever it climbs to.
    QTest::addRow("slash") << QStringLiteral("../../etc") << false;
    QTest::addRow("backslash") << QStringLiteral("..\\x") << false;
    QTest::addRow("absolute") << QStringLiteral("/etc") << false;
    // This row runs on every platform the test is built for, so the drive-letter form is refused
    // on every one of them.
    QTest::addRow("windows absolute") << QStringLiteral("C:\\x") << false;
    // Read up to its NUL, the name would be "..", so a NUL anywhere refuses it.
    QTest::addRow("nul cuts the path short") << QString(QStringLiteral("..") + QChar(0) + QStringLiteral("x")) << false;
    // Windows drops trailing dots and blanks: "..." is the folder itself, ".. " its parent.
    QTest::addRow("three dots") << QStringLiteral("...") << false;
    QTest::addRow("dot dot blank") << QStringLiteral(".. ") << false;
    QTest::addRow("dots and blanks") << QStringLiteral(". .") << false;
    // Dots are refused only when the whole name is dots and blanks; "a..b" stays.
    QTest::addRow("dots inside a name") << QStringLiteral("a..b") << true;
    // Unlike IsSafeName, a leading dot does not refuse an existing name: ".x" still lies in the
    // folder.
    QTest::addRow("hidden but inside") << QStringLiteral(".x") << true;
}

void NamesTest::existingNamesStayInTheirFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, stays);
    QCOMPARE(StaysInFolder(name), stays);
}

void NamesTest::pathInFolder_data()
{
    // In a folder "grades" beside a folder "outside": what each entry name leads to.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("link");  // the entry is a link to this (relative to the root), or ""
    QTest::addColumn<bool>("accepted");
    // acceptedAsEntry is the result with LinkUse::AsEntry, where the entry itself is judged and a
    // final link is not followed.
    QTest::addColumn<bool>("acceptedAsEntry");
    QTest::addRow("plain name, nothing there yet") << QStringLiteral("一年级") << QString() << true << true;
    QTest::addRow("climbing name") << QStringLiteral("../../../outside/x") << QString() << false << false;
    QTest::addRow("parent") << QStringLiteral("..") << QString() << false << false;
    // The link column is relative to the temporary root, so "grades/real" points at a sibling
    // folder inside grades.
    QTest::addRow("link to a sibling inside") << QStringLiteral("别名") << QStringLiteral("grades/real") << true << true;
    QTest::addRow("link to a folder below a sibling") << QStringLiteral("深") << QStringLiteral("grades/real/sub") << true << true;
    // Followed, the link leaves grades and is refused; as an entry it is only a name in grades and
    // passes.
    QTest::addRow("link outside") << QStringLiteral("外") << QStringLiteral("outside") << false << true;
    // A link to grades itself is refused when followed: the target must lie strictly below the
    // folder.
    QTest::addRow("link to the folder itself") << QStringLiteral("自己") << QStringLiteral("grades") << false << true;
    QTest::addRow("link to the root") << QStringLiteral("根") << QStringLiteral(".") << false << true;
    // 链 points at grades/leave, which points at ../outside, so the whole chain has to be followed
    // to see it leave.
    QTest::addRow("link chain leaving") << QStringLiteral("链") << QStringLiteral("grades/leave") << false << true;
    // A link whose target does not exist is refused when followed, since where it ends cannot be
    // shown to lie inside.
    QTest::addRow("dangling link") << QStringLiteral("断") << QStringLiteral("grades/missing") << false << true;
}

void NamesTest::pathInFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, link);
    QFETCH(bool, accepted);
    QFETCH(bool, acceptedAsEntry);
    // The temporary root and everything made under it are removed when this row ends.
    QTemporaryDir root;
    const QString grades = root.filePath(QStringLiteral("grades"));
    // mkpath makes grades, grades/real and grades/real/sub in one call.
    QVERIFY(QDir().mkpath(grades + QStringLiteral("/real/sub")));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("outside/x"))));
    // The target "../outside" is read against the link's own folder, grades, so it resolves to
    // root/outside.
    QVERIFY(QFile::link(QStringLiteral("../outside"), grades + QStringLiteral("/leave")));
    // Links are made to absolute cleaned targets: "." in the link column cleans to the root
    // itself.
    if (!link.isEmpty())
        QVERIFY(QFile::link(QDir::cleanPath(root.filePath(link)), grades + QLatin1Char('/') + name));

    const QString path = PathInFolder(grades, name);
    // An empty string is PathInFolder's refusal; any other result counts as acceptance.
    QCOMPARE(!path.isEmpty(), accepted);
    // The accepted path is the folder joined with the name as given, not the link's resolved
    // target.
    if (accepted)
        QCOMPARE(path, grades + QLatin1Char('/') + name);
    // Renamed or deleted as itself, a link goes nowhere; a name that climbs still does.
    const QString entry = PathInFolder(grades, name, QString(), LinkUse::AsEntry);
    QCOMPARE(!entry.isEmpty(), acceptedAsEntry);
    // The folder must be known; an empty one never stands for the working folder.
    QVERIFY(PathInFolder(QString(), name).isEmpty());
}

QTEST_GUILESS_MAIN(NamesTest)
#include "names_test.moc"
