// The rules of grade and paper administration, one table per operation: what each
// outcome is and what it leaves in the settings file and on disk.
#include "store/administration.h"
#include "store/names.h"
#include "store/paper.h"
#include "store/settings.h"
#include "support/disklisting.h"
#include "support/files.h"
#include "support/testdata.h"
#include "support/unprivileged.h"
#include "text/lines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Registers the enums so they can serve as QTest data columns and be compared with QTEST.
Q_DECLARE_METATYPE(AdminResult)
Q_DECLARE_METATYPE(DiskChange)

namespace {

// These are the template's exact bytes. entries() labels any file holding them "template", which
// tells a copied template apart from a paper whose content is its own name.
const QByteArray kTemplate = "<?xml version=\"1.0\"?>\r\n<root>\r\n</root>\r\n";
// Used as the default for readText, so a missing key can be told apart from a key holding an empty
// name.
const QString kNone = QStringLiteral("<none>");

// A data folder set up from two lists: the grade keys ("2=乙") and the entries below the
// papers' folder ("乙/" a folder, "乙/第1套.tpz" a file holding its own name, "链接 -> outside"
// a link to the folder "outside" beside the data folder). A few layouts have a name of their
// own (kNoPapersFolder and so on).
class Disk {
public:
    // The layout names recognised are "hundred grades", "no template" and "no papers folder".
    // "settings full" is read by Run instead.
    Disk(const QStringList& keys, const QStringList& entries, const QStringList& layouts = {})
        : folder(TempProgramFolder::EmptyData)
    {
        // One CRLF line per key; for example, "2=乙" gives GradeName2=乙.
        QByteArray ini = "[GradeSet]\r\n";
        for (const QString& key : keys) {
            // The split is at the first '='. In "2=乙", eq is 1, so left(1) is "2" and mid(2) is
            // "乙".
            const qsizetype eq = key.indexOf(QLatin1Char('='));
            ini += "GradeName" + key.left(eq).toUtf8() + "=" + key.mid(eq + 1).toUtf8() + "\r\n";
        }
        if (layouts.contains(QStringLiteral("hundred grades"))) {
            // Every key from 1 to kMaxGrades is filled with G1, G2 and so on, so a new grade finds
            // no free number.
            for (int n = 1; n <= kMaxGrades; ++n)
                ini += "GradeName" + QByteArray::number(n) + "=G" + QByteArray::number(n) + "\r\n";
        }
        folder.writeFile(QStringLiteral("Data/self/Set.ini"), ini);
        if (!layouts.contains(QStringLiteral("no template")))
            folder.writeFile(QStringLiteral("Data/self/basicSJ.tpz"), kTemplate);
        // Written for every layout, beside the data folder, so tests can check through outside()
        // that links never let a change reach it.
        folder.writeFile(QStringLiteral("outside/keep.tpz"), "precious");
        if (!layouts.contains(QStringLiteral("no papers folder")))
            QDir().mkpath(papers());
        for (const QString& entry : entries) {
            // The part before " -> " is the path below the papers' folder. For "链接 -> outside",
            // the link papers()/链接 points at folder.file("outside").
            const QString path = papers() + QLatin1Char('/') + entry.section(QStringLiteral(" -> "), 0, 0);
            if (entry.contains(QStringLiteral(" -> ")))
                QFile::link(folder.file(entry.section(QStringLiteral(" -> "), 1)), path);
            else if (entry.endsWith(QLatin1Char('/')))
                QDir().mkpath(path);
            else
                folder.writeFile(QStringLiteral("Data/ShiJuan/") + entry, QFileInfo(entry).completeBaseName().toUtf8());
        }
        // The store is opened only after Set.ini has been written.
        store = std::make_unique<SettingsStore>(folder.file(QStringLiteral("Data/self/Set.ini")));
    }

    QString papers() const { return folder.file(QStringLiteral("Data/ShiJuan")); }
    // The grade keys in the settings file, "n=name".
    QStringList keys() const
    {
        QStringList found;
        for (int n = 1; n <= kMaxGrades; ++n) {
            // Each number is read on its own through GradeKeyName, so gaps such as keys 1 and 3
            // appear exactly as stored.
            const QString name = store->readText(QStringLiteral("GradeSet"), GradeKeyName(n), kNone);
            if (name != kNone)
                found << QStringLiteral("%1=%2").arg(n).arg(name);
        }
        return found;
    }
    // The entries below the papers' folder, as in the constructor, with each file's content.
    QStringList entries() const
    {
        QStringList found;
        // Hidden and system entries are included, so leftovers a delete sets aside under dot names
        // are listed too.
        QDirIterator it(papers(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Strips the papers' folder and its slash, leaving names such as "乙/第1套.tpz".
            const QString name = path.mid(papers().size() + 1);
            // Checked before isDir, so a link to a folder shows as "name -> link" and its target's
            // contents are not listed.
            if (it.fileInfo().isSymLink())
                found << name + QStringLiteral(" -> link");
            else if (it.fileInfo().isDir())
                found << name + QLatin1Char('/');
            else {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                const QByteArray bytes = f.readAll();
                // A file reads "name=template" or "name=content"; for example,
                // 一年级/第3套.tpz=template.
                found << name + QLatin1Char('=') + (bytes == kTemplate ? QStringLiteral("template") : QString::fromUtf8(bytes));
            }
        }
        // Sorted so the comparison ignores the iteration order; the expected lists pass through
        // Sorted for the same reason.
        found.sort();
        return found;
    }
    QStringList outside() const { return ListTree(folder.file(QStringLiteral("outside"))); }

    TempProgramFolder folder;
    std::unique_ptr<SettingsStore> store;
};

std::optional<QString> Chosen(const QString& name)
{
    // An empty string stands for "nothing chosen", the way the dialog gives an empty optional when
    // no grade or paper is selected.
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// The question before a change, answered `yes`; it notes what it was asked.
struct Asker {
    explicit Asker(bool answer)
        : yes(answer)
    {
    }
    bool yes;
    QStringList asked;
    AskToProceed ask()
    {
        // The lambda captures this, so the Asker must outlive the operation. A question is
        // recorded as "name>newName"; a delete, with no new name, gives "乙>".
        return [this](const QString& name, const QString& newName) {
            asked << name + QLatin1Char('>') + newName;
            return yes;
        };
    }
};

// Runs an operation; with the layout "settings full" no file larger than a few bytes can
// be written meanwhile, so the settings write fails (folders are made and renamed as usual).
AdminOutcome Run(const QStringList& layouts, const std::function<AdminOutcome()>& operation)
{
    if (!layouts.contains(QStringLiteral("settings full")))
        return operation();
    // full stays alive until operation() returns, so only the operation runs under it.
    DiskFull full(8);
    return operation();
}

// Takes its list by value so the expected column can be sorted in place.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class AdministrationTest : public QObject {
    Q_OBJECT
private slots:
    void addGrade_data();
    void addGrade();
    void renameGrade_data();
    void renameGrade();
    void deleteGrade_data();
    void deleteGrade();
    void deleteGradeLocked_data();
    void deleteGradeLocked();
    void addPaper_data();
    void addPaper();
    void addPaperWith_data();
    void addPaperWith();
    void renamePaper_data();
    void renamePaper();
    void deletePaper_data();
    void deletePaper();
};

void AdministrationTest::addGrade_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("layouts");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<AdminResult>("result");
    QTest::addColumn<QStringList>("keysAfter");
    QTest::addColumn<QStringList>("entriesAfter");  // empty: the entries are as before

    const QStringList twoGrades{QStringLiteral("1=甲"), QStringLiteral("3=丙")};
    const QStringList twoFolders{QStringLiteral("甲/"), QStringLiteral("丙/")};
    // Keys 1 and 3 leave 2 as the lowest free number. The typed "  乙 " is stored trimmed, and its
    // folder appears beside the others.
    QTest::addRow("lowest free key, folder made") << twoGrades << twoFolders << QStringList() << QStringLiteral("  乙 ")
        << AdminResult::Done << QStringList{"1=甲", "2=乙", "3=丙"} << QStringList{"丙/", "乙/", "甲/"};
    // The full-width １ makes 1班 and １班 two different names, and each gets its own key and folder.
    QTest::addRow("full-width digit is another grade")
        << QStringList{"1=1班"} << QStringList{"1班/"} << QStringList() << QStringLiteral("１班") << AdminResult::Done
        << QStringList{"1=1班", "2=１班"} << QStringList{"1班/", "１班/"};
    // An empty entriesAfter means the entries are unchanged. With Done, this also means the change
    // is None, because the folder was already there.
    QTest::addRow("existing folder taken over with its papers")
        << twoGrades << QStringList{"甲/", "丙/", "旧/第1套.tpz"} << QStringList() << QStringLiteral("旧")
        << AdminResult::Done << QStringList{"1=甲", "2=旧", "3=丙"} << QStringList();
    QTest::addRow("empty") << twoGrades << twoFolders << QStringList() << QString() << AdminResult::EmptyName
                           << twoGrades << QStringList();
    QTest::addRow("blanks only") << twoGrades << twoFolders << QStringList() << QStringLiteral(" \t ")
                                 << AdminResult::EmptyName << twoGrades << QStringList();
    QTest::addRow("listed") << twoGrades << twoFolders << QStringList() << QStringLiteral("甲") << AdminResult::Duplicate
                            << twoGrades << QStringList();
    // Each unsafe string goes into the row name, so a failure shows which string passed the check.
    for (const char* unsafe : {"..", "../../escaped", "一/二", "一\\二", ".年级", "一:二", "几年级?", "一\x01二"})
        QTest::addRow("unsafe %s", unsafe) << twoGrades << twoFolders << QStringList() << QString::fromUtf8(unsafe)
                                           << AdminResult::UnsafeName << twoGrades << QStringList();
    // A name of 86 repeated characters is refused as too long.
    QTest::addRow("unsafe: too long") << twoGrades << twoFolders << QStringList() << QString(86, QChar(0x5E74))
                                      << AdminResult::UnsafeName << twoGrades << QStringList();
    // keysAfter is not used for this row: the test compares against the keys read before, because
    // the hundred keys are too many to list.
    QTest::addRow("hundred grades: nothing changes") << QStringList() << QStringList() << QStringList{"hundred grades"}
        << QStringLiteral("新年级") << AdminResult::NoFreeKey << QStringList() << QStringList();
    // Without the papers' folder, the grade folder cannot be made, and the settings keep only the
    // two grades.
    QTest::addRow("no papers folder: no grade folder") << twoGrades << QStringList() << QStringList{"no papers folder"}
        << QStringLiteral("乙") << AdminResult::FolderNotCreated << twoGrades << QStringList();
    // The folder made before the failed write is removed again.
    QTest::addRow("settings not written: the folder goes again") << twoGrades << twoFolders
        << QStringList{"settings full"} << QStringLiteral("乙") << AdminResult::SettingsNotWritten
        << twoGrades << QStringList();
    // A folder that was there before stays, papers and all.
    QTest::addRow("settings not written: a folder taken over stays")
        << twoGrades << QStringList{"甲/", "丙/", "旧/第1套.tpz"} << QStringList{"settings full"} << QStringLiteral("旧")
        << AdminResult::SettingsNotWritten << twoGrades << QStringList();
}

void AdministrationTest::addGrade()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, layouts);
    QFETCH(QString, typed);
    QFETCH(QStringList, entriesAfter);
    Disk disk(keys, entries, layouts);
    const QStringList keysBefore = disk.keys();
    const QStringList entriesBefore = disk.entries();
    // A snapshot of the whole program folder, settings file included, for the rows that must
    // change nothing at all.
    const QStringList tree = ListTree(disk.folder.path());

    const AdminOutcome outcome =
        Run(layouts, [&] { return AddGrade(*disk.store, ListGrades(*disk.store), typed); });
    QTEST(outcome.result, "result");
    if (layouts.contains(QStringLiteral("hundred grades")))
        QCOMPARE(disk.keys(), keysBefore);
    else
        QTEST(disk.keys(), "keysAfter");
    QCOMPARE(disk.entries(), entriesAfter.isEmpty() ? entriesBefore : Sorted(entriesAfter));
    // FolderCreated is expected exactly when entriesAfter is given, so a folder that is taken over
    // reports no change.
    QCOMPARE(outcome.change, entriesAfter.isEmpty() ? DiskChange::None : DiskChange::FolderCreated);
    // Any failure that reports no change must leave every file and folder, settings included,
    // exactly as it was.
    if (!outcome.done() && outcome.change == DiskChange::None)
        QCOMPARE(ListTree(disk.folder.path()), tree);
    if (outcome.change == DiskChange::FolderCreated)
        QCOMPARE(outcome.path, disk.papers() + QLatin1Char('/') + outcome.name);
    // Every result except NoFreeKey carries the trimmed name, even the refusals.
    if (outcome.result != AdminResult::NoFreeKey)
        QCOMPARE(outcome.name, TrimBlanks(typed));
    if (outcome.result == AdminResult::FolderNotCreated)
        QCOMPARE(outcome.why, QStringLiteral("找不到文件或文件夹（No such file or directory）"));
    // For a failed write, why only has to name the settings file.
    if (outcome.result == AdminResult::SettingsNotWritten)
        QVERIFY(outcome.why.contains(QStringLiteral("Set.ini")));
}

void AdministrationTest::renameGrade_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("layouts");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<AdminResult>("result");
    QTest::addColumn<DiskChange>("change");
    QTest::addColumn<QStringList>("keysAfter");
    QTest::addColumn<QStringList>("entriesAfter");  // empty: as before

    const QStringList keys{"1=甲", "2=乙"};
    const QStringList entries{"甲/", "乙/", "乙/第1套.tpz"};
    const QStringList none;
    // Grade 乙 keeps key 2 under its new name, and its paper travels along inside the renamed
    // folder.
    QTest::addRow("folder moves with its papers, key kept") << keys << entries << none << "乙" << " 丁 " << true
        << AdminResult::Done << DiskChange::FolderRenamed << QStringList{"1=甲", "2=丁"}
        << QStringList{"甲/", "丁/", "丁/第1套.tpz=第1套"};
    QTest::addRow("answered No") << keys << entries << none << "乙" << "丁" << false << AdminResult::Declined
                                 << DiskChange::None << keys << none;
    QTest::addRow("nothing selected") << keys << entries << none << "" << "丁" << true << AdminResult::NoSelection
                                      << DiskChange::None << keys << none;
    QTest::addRow("empty") << keys << entries << none << "乙" << "  " << true << AdminResult::EmptyName
                           << DiskChange::None << keys << none;
    QTest::addRow("its own name") << keys << entries << none << "乙" << "乙" << true << AdminResult::Duplicate
                                  << DiskChange::None << keys << none;
    QTest::addRow("another grade's name") << keys << entries << none << "乙" << "甲" << true << AdminResult::Duplicate
                                          << DiskChange::None << keys << none;
    for (const char* unsafe : {"..", "../../x", "a/b", ".x", "a|b"})
        QTest::addRow("unsafe %s", unsafe) << keys << entries << none << "乙" << unsafe << true
                                           << AdminResult::UnsafeName << DiskChange::None << keys << none;
    QTest::addRow("unsafe: too long") << keys << entries << none << "乙" << QString(256, QLatin1Char('n')) << true
                                      << AdminResult::UnsafeName << DiskChange::None << keys << none;
    // A change of letter case alone is not a duplicate, and the folder is renamed to match.
    QTest::addRow("letter case alone") << QStringList{"1=abc"} << QStringList{"abc/"} << none << "abc" << "ABC"
        << true << AdminResult::Done << DiskChange::FolderRenamed << QStringList{"1=ABC"} << QStringList{"ABC/"};
    QTest::addRow("missing folder is made") << QStringList{"1=甲"} << none << none << "甲" << "乙" << true
        << AdminResult::Done << DiskChange::FolderCreated << QStringList{"1=乙"} << QStringList{"乙/"};
    // A folder already named 乙 stops the rename with the File exists text, and 甲 keeps its key.
    QTest::addRow("another folder is never replaced") << QStringList{"1=甲"} << QStringList{"甲/第1套.tpz", "乙/"}
        << none << "甲" << "乙" << true << AdminResult::FolderNotRenamed << DiskChange::None << QStringList{"1=甲"}
        << none;
    // 丙 has a folder but no key. The folder is still renamed to 丁, and the result is KeyMissing
    // with FolderRenamed.
    QTest::addRow("not in the settings: the folder step stays") << QStringList{"1=甲"} << QStringList{"甲/", "丙/"}
        << none << "丙" << "丁" << true << AdminResult::KeyMissing << DiskChange::FolderRenamed << QStringList{"1=甲"}
        << QStringList{"甲/", "丁/"};
    // The folder gets its old name back, so the grade keeps its papers.
    QTest::addRow("settings not written: the folder is renamed back") << keys << entries
        << QStringList{"settings full"} << "乙" << "丁" << true << AdminResult::SettingsNotWritten << DiskChange::None
        << keys << none;
    QTest::addRow("settings not written, missing folder: none is left") << QStringList{"1=甲"} << none
        << QStringList{"settings full"} << "甲" << "乙" << true << AdminResult::SettingsNotWritten << DiskChange::None
        << QStringList{"1=甲"} << none;
    // The stored name points outside the papers' folder, so nothing is moved: a fresh 乙/ is made
    // and outside() stays the same.
    QTest::addRow("stored name leads outside: a new folder, nothing outside moves")
        << QStringList{"1=../../outside"} << none << none << "../../outside" << "乙" << true << AdminResult::Done
        << DiskChange::FolderCreated << QStringList{"1=乙"} << QStringList{"乙/"};
}

void AdministrationTest::renameGrade()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, layouts);
    QFETCH(QString, selected);
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    QFETCH(QStringList, entriesAfter);
    Disk disk(keys, entries, layouts);
    const QStringList entriesBefore = disk.entries();
    const QStringList outsideBefore = disk.outside();
    const QStringList tree = ListTree(disk.folder.path());
    // A selection missing from the settings is added to the list, so the KeyMissing row gets past
    // the duplicate and selection checks.
    QStringList listed = ListGrades(*disk.store);
    if (!selected.isEmpty() && !listed.contains(selected))
        listed << selected;
    Asker asker(yes);

    const AdminOutcome outcome = Run(layouts, [&] {
        return RenameGrade(*disk.store, listed, Chosen(selected), typed, asker.ask());
    });
    QTEST(outcome.result, "result");
    QTEST(outcome.change, "change");
    QTEST(disk.keys(), "keysAfter");
    QCOMPARE(disk.entries(), entriesAfter.isEmpty() ? entriesBefore : Sorted(entriesAfter));
    QCOMPARE(disk.outside(), outsideBefore);
    // The question comes after every check of the name, before anything changes.
    const bool checksPassed = !QList<AdminResult>{AdminResult::NoSelection, AdminResult::EmptyName,
                                                  AdminResult::Duplicate, AdminResult::UnsafeName}
                                   .contains(outcome.result);
    // For example, selecting 乙 and typing " 丁 " must record exactly "乙>丁".
    QCOMPARE(asker.asked, checksPassed ? QStringList{selected + QLatin1Char('>') + TrimBlanks(typed)} : QStringList());
    if (checksPassed && outcome.result != AdminResult::Declined) {
        // These names are checked for every result the question allowed to go on, failures
        // included.
        QCOMPARE(outcome.oldName, selected);
        QCOMPARE(outcome.name, TrimBlanks(typed));
    }
    if (outcome.result == AdminResult::FolderNotRenamed)
        QCOMPARE(outcome.why, QStringLiteral("已经有同名的文件或文件夹（File exists）"));
    if (outcome.result == AdminResult::SettingsNotWritten)
        QCOMPARE(ListTree(disk.folder.path()), tree);
    if (outcome.change == DiskChange::FolderRenamed) {
        // For a rename, previousPath is the old folder and path is the new one, both below the
        // papers' folder.
        QCOMPARE(outcome.previousPath, disk.papers() + QLatin1Char('/') + selected);
        QCOMPARE(outcome.path, disk.papers() + QLatin1Char('/') + outcome.name);
    }
}

void AdministrationTest::deleteGrade_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("layouts");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<AdminResult>("result");
    QTest::addColumn<bool>("entryExisted");
    QTest::addColumn<QStringList>("keysAfter");
    QTest::addColumn<QStringList>("entriesAfter");

    const QStringList keys{"1=甲", "2=乙", "3=丙"};
    const QStringList entries{"甲/", "乙/第1套.tpz", "乙/sub/x.tpz", "丙/", "其他/第1套.tpz"};
    // The listing expected when nothing may change: every folder, the nested sub/ and each paper
    // with its content.
    const QStringList untouched{"丙/", "其他/", "其他/第1套.tpz=第1套", "甲/", "乙/", "乙/sub/", "乙/sub/x.tpz=x",
                                "乙/第1套.tpz=第1套"};
    const QStringList none;
    // Keys 1 and 3 stay as they are and are not renumbered. 其他/, which has no key, is never
    // touched.
    QTest::addRow("folder, papers and key go; others keep their numbers") << keys << entries << none << "乙" << true
        << AdminResult::Done << true << QStringList{"1=甲", "3=丙"}
        << QStringList{"丙/", "其他/", "其他/第1套.tpz=第1套", "甲/"};
    QTest::addRow("answered No") << keys << entries << none << "乙" << false << AdminResult::Declined << false << keys
                                 << untouched;
    QTest::addRow("nothing selected") << keys << entries << none << "" << true << AdminResult::NoSelection << false
                                      << keys << untouched;
    // Without a folder for 甲 there is nothing to remove, so entryExisted is false, yet the key is
    // still deleted.
    QTest::addRow("missing folder: the key still goes") << keys << QStringList{"乙/", "其他/第1套.tpz"} << none << "甲"
        << true << AdminResult::Done << false << QStringList{"2=乙", "3=丙"}
        << QStringList{"乙/", "其他/", "其他/第1套.tpz=第1套"};
    QTest::addRow("not in the settings: the folder stays deleted") << keys << entries << none << "丁" << true
        << AdminResult::KeyMissing << false << keys << untouched;
    // The link inside 甲/ is removed as a link, so outside/keep.tpz survives; this is checked below
    // through outside().
    QTest::addRow("link inside the folder: only the link goes")
        << QStringList{"1=甲"} << QStringList{"甲/第1套.tpz", "甲/link -> outside", "其他/第1套.tpz"} << none << "甲"
        << true << AdminResult::Done << true << QStringList() << QStringList{"其他/", "其他/第1套.tpz=第1套"};
    QTest::addRow("folder is a link: only the link goes")
        << QStringList{"1=甲"} << QStringList{"甲 -> outside", "其他/第1套.tpz"} << none << "甲" << true
        << AdminResult::Done << true << QStringList() << QStringList{"其他/", "其他/第1套.tpz=第1套"};
    // The stored name ".." is removed from the settings, but nothing on disk is deleted through
    // it.
    QTest::addRow("stored name climbs out") << QStringList{"1=.."} << QStringList{"其他/第1套.tpz"} << none << ".."
        << true << AdminResult::Done << false << QStringList() << QStringList{"其他/", "其他/第1套.tpz=第1套"};
    QTest::addRow("stored name with separators") << QStringList{"1=../../outside"} << QStringList{"其他/第1套.tpz"}
        << none << "../../outside" << true << AdminResult::Done << false << QStringList()
        << QStringList{"其他/", "其他/第1套.tpz=第1套"};
    // A plain file named 甲 in the folder's place is left as it is, and the key stays.
    QTest::addRow("a file in the folder's place stays") << keys << QStringList{"甲"} << none << "甲" << true
        << AdminResult::FolderNotDeleted << true << keys << QStringList{"甲=甲"};
    // The folder is deleted only after the settings file is written: it comes back whole.
    QTest::addRow("settings not written: the folder comes back whole")
        << keys << entries << QStringList{"settings full"} << "乙" << true << AdminResult::SettingsNotWritten << true
        << keys << untouched;
}

void AdministrationTest::deleteGrade()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, layouts);
    QFETCH(QString, selected);
    QFETCH(bool, yes);
    QFETCH(QStringList, entriesAfter);
    Disk disk(keys, entries, layouts);
    const QStringList outsideBefore = disk.outside();
    Asker asker(yes);

    const AdminOutcome outcome =
        Run(layouts, [&] { return DeleteGrade(*disk.store, Chosen(selected), asker.ask()); });
    QTEST(outcome.result, "result");
    QTEST(outcome.entryExisted, "entryExisted");
    QTEST(disk.keys(), "keysAfter");
    QCOMPARE(disk.entries(), Sorted(entriesAfter));
    QCOMPARE(disk.outside(), outsideBefore);
    // Every row must leave the settings file in place, even after a failed write.
    QVERIFY(QFileInfo::exists(disk.folder.file(QStringLiteral("Data/self/Set.ini"))));
    // The question is asked whenever something is selected, including the Declined and KeyMissing
    // rows. No selection asks nothing.
    QCOMPARE(asker.asked, selected.isEmpty() ? QStringList() : QStringList{selected + QLatin1Char('>')});
    // The folder counts as deleted only if it existed and the delete was neither declined nor
    // stopped by a failure.
    const bool deleted = outcome.entryExisted && outcome.result != AdminResult::Declined
                         && outcome.result != AdminResult::FolderNotDeleted
                         && outcome.result != AdminResult::SettingsNotWritten;
    QCOMPARE(outcome.change, deleted ? DiskChange::FolderDeleted : DiskChange::None);
    if (deleted)
        QCOMPARE(outcome.path, disk.papers() + QLatin1Char('/') + selected);
}

// A grade whose folder cannot be moved (the papers' folder is read-only) is not touched
// at all: neither a paper nor its key goes. One whose papers cannot all be removed (a
// read-only folder inside) is still deleted as a whole: gone from the settings and from
// the papers' folder as the program lists it.
void AdministrationTest::deleteGradeLocked_data()
{
    QTest::addColumn<QString>("locked");
    QTest::addColumn<AdminResult>("result");
    QTest::addColumn<QStringList>("keysAfter");
    QTest::addRow("papers' folder read-only") << "" << AdminResult::FolderNotDeleted << QStringList{"1=甲", "2=乙"};
    QTest::addRow("a folder inside read-only") << "乙/sub" << AdminResult::Done << QStringList{"1=甲"};
}

void AdministrationTest::deleteGradeLocked()
{
    // The body runs only when RanAsUnprivilegedChild() is false.
    if (RanAsUnprivilegedChild())
        return;
    QFETCH(QString, locked);
    QFETCH(AdminResult, result);
    Disk disk({"1=甲", "2=乙"}, {"甲/第1套.tpz", "乙/第1套.tpz", "乙/sub/x.tpz"});
    const QStringList before = disk.entries();
    // An empty locked value locks the papers' folder itself; otherwise a folder inside it is
    // locked, such as 乙/sub.
    const QString lockedPath = disk.papers() + (locked.isEmpty() ? QString() : QLatin1Char('/') + locked);
    // Read and execute for the owner, without write, so entries can be neither added nor removed
    // in that folder.
    QVERIFY(QFile::setPermissions(lockedPath, QFile::ReadOwner | QFile::ExeOwner));
    Asker asker(true);
    const AdminOutcome outcome = DeleteGrade(*disk.store, Chosen(QStringLiteral("乙")), asker.ask());
    QCOMPARE(outcome.result, result);
    QTEST(disk.keys(), "keysAfter");
    const QStringList after = disk.entries();
    if (result == AdminResult::Done) {
        // After Done, the only entries left are under 甲/ or start with a dot, which is how a
        // leftover is set aside.
        for (const QString& entry : after)
            QVERIFY2(entry.startsWith(QLatin1Char('.')) || entry.startsWith(QStringLiteral("甲/")), qPrintable(entry));
        QVERIFY(after.contains(QStringLiteral("甲/第1套.tpz=第1套")));
    } else {
        QCOMPARE(after, before);
        QCOMPARE(outcome.change, DiskChange::None);
    }
    // What could not be removed goes with the next delete, once it can be.
    QFile::setPermissions(disk.papers(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Opens every folder and then deletes 甲. That delete must also clear the dot leftovers,
    // leaving the papers' folder empty.
    if (result == AdminResult::Done) {
        QDirIterator it(disk.papers(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(DeleteGrade(*disk.store, Chosen(QStringLiteral("甲")), asker.ask()).result, AdminResult::Done);
        QCOMPARE(disk.entries(), QStringList());
    }
    // Let the temporary folder go, the leftover set aside included.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Permissions are opened again for both rows, so the temporary folder can be removed
    // afterwards.
    QFile::setPermissions(disk.papers(), open);
    QDirIterator it(disk.papers(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), open);
}

void AdministrationTest::addPaper_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("layouts");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<AdminResult>("result");
    QTest::addColumn<QStringList>("entriesAfter");  // empty: as before

    const QStringList entries{"一年级/第1套.tpz"};
    const QStringList listed{"第1套"};
    const QStringList none;
    // The typed " 第3套 " is trimmed, and the new file holds the template's bytes.
    QTest::addRow("a copy of the template") << "一年级" << entries << none << listed << " 第3套 " << AdminResult::Done
        << QStringList{"一年级/", "一年级/第1套.tpz=第1套", "一年级/第3套.tpz=template"};
    // 第2套.tpz exists but is not listed. It is taken over unchanged as Done, so entries stay the
    // same and entryExisted is true.
    QTest::addRow("a file not in the list is taken over")
        << "一年级" << QStringList{"一年级/第1套.tpz", "一年级/第2套.tpz"} << none << listed << "第2套"
        << AdminResult::Done << none;
    QTest::addRow("no grade") << "" << entries << none << listed << "第3套" << AdminResult::NoGrade << none;
    QTest::addRow("empty") << "一年级" << entries << none << listed << "   " << AdminResult::EmptyName << none;
    QTest::addRow("listed") << "一年级" << entries << none << listed << "第1套" << AdminResult::Duplicate << none;
    // The row name shows a newline as \n, so the test name stays on one line.
    for (const char* unsafe : {"../../../Set", "..\\self\\basicSJ", "..", ".tpz", "第*套", "\"期末\"", "<期末>",
                               "第1\n套"})
        QTest::addRow("unsafe %s", QByteArray(unsafe).replace('\n', "\\n").constData())
            << "一年级" << entries << none << listed << QString::fromUtf8(unsafe)
                                           << AdminResult::UnsafeName << none;
    QTest::addRow("unsafe: too long with .tpz") << "一年级" << entries << none << listed << QString(84, QChar(0x5377))
                                                << AdminResult::UnsafeName << none;
    // A grade name that leads outside the papers' folder is refused as unsafe, and nothing is
    // written.
    QTest::addRow("grade leads outside") << "../.." << entries << none << QStringList() << "第3套"
                                         << AdminResult::UnsafeName << none;
    QTest::addRow("no template") << "一年级" << entries << QStringList{"no template"} << listed << "第3套"
                                 << AdminResult::TemplateNotCopied << none;
    // AddPaper does not make a missing grade folder; the copy fails, and why gives the No such
    // file text.
    QTest::addRow("grade folder missing") << "二年级" << entries << none << QStringList() << "第3套"
                                          << AdminResult::TemplateNotCopied << none;
}

void AdministrationTest::addPaper()
{
    QFETCH(QString, grade);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, layouts);
    QFETCH(QStringList, listed);
    QFETCH(QString, typed);
    QFETCH(QStringList, entriesAfter);
    Disk disk({}, entries, layouts);
    const QStringList entriesBefore = disk.entries();
    const QStringList tree = ListTree(disk.folder.path());

    // AddPaper gets no store; it is given only the grade, the listed names and the typed name.
    const AdminOutcome outcome = AddPaper(Chosen(grade), listed, typed);
    QTEST(outcome.result, "result");
    QCOMPARE(disk.entries(), entriesAfter.isEmpty() ? entriesBefore : Sorted(entriesAfter));
    if (entriesAfter.isEmpty())
        QCOMPARE(ListTree(disk.folder.path()), tree);
    QCOMPARE(outcome.change, entriesAfter.isEmpty() ? DiskChange::None : DiskChange::PaperCopied);
    if (outcome.done()) {
        QCOMPARE(outcome.name, TrimBlanks(typed));
        // entryExisted is true exactly when no file was copied, that is, when an existing file was
        // taken over.
        QCOMPARE(outcome.entryExisted, entriesAfter.isEmpty());
    }
    if (outcome.result == AdminResult::TemplateNotCopied)
        QCOMPARE(outcome.why, QStringLiteral("找不到文件或文件夹（No such file or directory）"));
}

// A new paper made with its questions (the question generator's 保存为新试卷): the checks
// of adding a paper, and never a file written over, listed or not.
void AdministrationTest::addPaperWith_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("layouts");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<AdminResult>("result");

    const QStringList folder{QStringLiteral("乙/")};
    QTest::addRow("made, name trimmed") << folder << QStringList() << "乙" << QStringList() << " 期中 " << AdminResult::Done;
    // Unlike AddPaper, AddPaperWith makes the missing grade folder.
    QTest::addRow("grade folder missing is made") << QStringList() << QStringList() << "乙" << QStringList() << "期中"
                                                  << AdminResult::Done;
    QTest::addRow("listed") << QStringList{"乙/旧.tpz"} << QStringList() << "乙" << QStringList{"旧"} << "旧"
                            << AdminResult::Duplicate;
    // Unlike AddPaper, a file that is not listed is refused as Duplicate and is never written
    // over.
    QTest::addRow("file there but not listed") << QStringList{"乙/旧.tpz"} << QStringList() << "乙" << QStringList() << "旧"
                                               << AdminResult::Duplicate;
    QTest::addRow("empty name") << folder << QStringList() << "乙" << QStringList() << "  " << AdminResult::EmptyName;
    QTest::addRow("unsafe name") << folder << QStringList() << "乙" << QStringList() << "上/下" << AdminResult::UnsafeName;
    QTest::addRow("no grade") << folder << QStringList() << "" << QStringList() << "期中" << AdminResult::NoGrade;
    QTest::addRow("no template") << folder << QStringList{"no template"} << "乙" << QStringList() << "期中"
                                 << AdminResult::TemplateNotCopied;
}

void AdministrationTest::addPaperWith()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, layouts);
    QFETCH(QString, grade);
    QFETCH(QStringList, listed);
    QFETCH(QString, typed);
    QFETCH(AdminResult, result);
    Disk disk({QStringLiteral("1=乙")}, entries, layouts);
    const QStringList before = disk.entries();
    // Two questions, each with a question, an answer and a type number. Both must come back in
    // this order with these values.
    const QList<NewQuestion> questions{{QStringLiteral("38＋45＝"), QStringLiteral("83"), 0},
                                       {QStringLiteral("x＋7＝12"), QStringLiteral("X=5"), 2}};
    const AdminOutcome outcome = AddPaperWith(Chosen(grade), listed, typed, questions);
    QCOMPARE(outcome.result, result);
    if (result != AdminResult::Done) {
        // Nothing new but, at most, the grade's empty folder.
        QStringList after = disk.entries();
        // The grade's empty folder may be made before a later check fails, so it is removed from
        // both lists before they are compared.
        after.removeAll(QStringLiteral("乙/"));
        QStringList was = before;
        was.removeAll(QStringLiteral("乙/"));
        QCOMPARE(after, was);
        return;
    }
    QCOMPARE(outcome.name, QStringLiteral("期中"));
    PaperDocument paper;
    // The paper is read back through PaperPath and PaperDocument, so the check covers the stored
    // file itself.
    QVERIFY(paper.load(PaperPath(QStringLiteral("乙"), QStringLiteral("期中"))));
    QStringList stored;
    for (const QuestionItem& item : paper.listQuestions().items)
        stored << item.question + QLatin1Char('|') + item.answer + QLatin1Char('|') + item.type;
    QCOMPARE(stored, (QStringList{QStringLiteral("38＋45＝|83|0"), QStringLiteral("x＋7＝12|X=5|2")}));
}

void AdministrationTest::renamePaper_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("layouts");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<AdminResult>("result");
    QTest::addColumn<DiskChange>("change");
    QTest::addColumn<QStringList>("entriesAfter");  // empty: as before

    const QStringList entries{"一年级/第1套.tpz", "一年级/第2套.tpz", "二年级/"};
    const QStringList listed{"第1套", "第2套"};
    const QStringList none;
    // The moved file still holds 第2套, which shows it was renamed rather than copied from the
    // template.
    QTest::addRow("the file moves with its questions") << "一年级" << entries << none << listed << "第2套" << "期中"
        << true << AdminResult::Done << DiskChange::PaperMoved
        << QStringList{"一年级/", "一年级/第1套.tpz=第1套", "一年级/期中.tpz=第2套", "二年级/"};
    QTest::addRow("letter case alone") << "一年级" << QStringList{"一年级/unit a.tpz"} << none << QStringList{"unit a"}
        << "unit a" << "Unit A" << true << AdminResult::Done << DiskChange::PaperMoved
        << QStringList{"一年级/", "一年级/Unit A.tpz=unit a"};
    QTest::addRow("answered No") << "一年级" << entries << none << listed << "第2套" << "期中" << false
                                 << AdminResult::Declined << DiskChange::None << none;
    QTest::addRow("no grade") << "" << entries << none << listed << "第2套" << "期中" << true << AdminResult::NoGrade
                              << DiskChange::None << none;
    QTest::addRow("nothing selected") << "一年级" << entries << none << listed << "" << "期中" << true
                                      << AdminResult::NoSelection << DiskChange::None << none;
    QTest::addRow("empty") << "一年级" << entries << none << listed << "第1套" << " " << true << AdminResult::EmptyName
                           << DiskChange::None << none;
    QTest::addRow("its own name") << "一年级" << entries << none << listed << "第2套" << "第2套" << true
                                  << AdminResult::Duplicate << DiskChange::None << none;
    QTest::addRow("another paper's name") << "一年级" << entries << none << listed << "第1套" << "第2套" << true
                                          << AdminResult::Duplicate << DiskChange::None << none;
    for (const char* unsafe : {"../二年级/第1套", "a\\b", ".第1套", "C:第1套"})
        QTest::addRow("unsafe %s", unsafe) << "一年级" << entries << none << listed << "第1套" << unsafe << true
                                           << AdminResult::UnsafeName << DiskChange::None << none;
    QTest::addRow("unsafe: too long") << "一年级" << entries << none << listed << "第1套" << QString(252, QLatin1Char('p'))
                                      << true << AdminResult::UnsafeName << DiskChange::None << none;
    // 期末.tpz exists but is not listed. It is never replaced, and why gives the File exists text.
    QTest::addRow("a file not in the list is never replaced")
        << "一年级" << QStringList{"一年级/第1套.tpz", "一年级/期末.tpz"} << none << QStringList{"第1套"} << "第1套"
        << "期末" << true << AdminResult::PaperNotMoved << DiskChange::None << none;
    // When the selected file has gone, a fresh copy of the template is made under the new name,
    // and the change is PaperCopied.
    QTest::addRow("vanished file: a fresh copy of the template") << "一年级" << QStringList{"一年级/"} << none
        << QStringList{"第1套"} << "第1套" << "第9套" << true << AdminResult::Done << DiskChange::PaperCopied
        << QStringList{"一年级/", "一年级/第9套.tpz=template"};
    QTest::addRow("vanished file, no template") << "一年级" << QStringList{"一年级/"} << QStringList{"no template"}
        << QStringList{"第1套"} << "第1套" << "第9套" << true << AdminResult::TemplateNotCopied << DiskChange::None
        << none;
}

void AdministrationTest::renamePaper()
{
    QFETCH(QString, grade);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, layouts);
    QFETCH(QStringList, listed);
    QFETCH(QString, selected);
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    QFETCH(QStringList, entriesAfter);
    Disk disk({}, entries, layouts);
    const QStringList entriesBefore = disk.entries();
    const QStringList tree = ListTree(disk.folder.path());
    Asker asker(yes);

    const AdminOutcome outcome = RenamePaper(Chosen(grade), listed, Chosen(selected), typed, asker.ask());
    QTEST(outcome.result, "result");
    QTEST(outcome.change, "change");
    QCOMPARE(disk.entries(), entriesAfter.isEmpty() ? entriesBefore : Sorted(entriesAfter));
    if (entriesAfter.isEmpty())
        QCOMPARE(ListTree(disk.folder.path()), tree);
    // The question is asked only for these four results. For all others, a check failed before it
    // could be asked.
    const bool checksPassed = outcome.result == AdminResult::Declined || outcome.result == AdminResult::Done
                              || outcome.result == AdminResult::PaperNotMoved
                              || outcome.result == AdminResult::TemplateNotCopied;
    QCOMPARE(asker.asked, checksPassed ? QStringList{selected + QLatin1Char('>') + TrimBlanks(typed)} : QStringList());
    if (outcome.result == AdminResult::PaperNotMoved)
        QCOMPARE(outcome.why, QStringLiteral("已经有同名的文件或文件夹（File exists）"));
    if (outcome.result == AdminResult::TemplateNotCopied)
        QCOMPARE(outcome.why, QStringLiteral("找不到文件或文件夹（No such file or directory）"));
    if (outcome.done())
        QCOMPARE(outcome.oldName, selected);
}

void AdministrationTest::deletePaper_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<AdminResult>("result");
    QTest::addColumn<bool>("entryExisted");
    QTest::addColumn<QStringList>("entriesAfter");

    const QStringList entries{"一年级/第1套.tpz", "一年级/第2套.tpz"};
    const QStringList untouched{"一年级/", "一年级/第1套.tpz=第1套", "一年级/第2套.tpz=第2套"};
    QTest::addRow("the file goes") << "一年级" << entries << "第2套" << true << AdminResult::Done << true
                                   << QStringList{"一年级/", "一年级/第1套.tpz=第1套"};
    QTest::addRow("answered No") << "一年级" << entries << "第2套" << false << AdminResult::Declined << false
                                 << untouched;
    QTest::addRow("no grade") << "" << entries << "第2套" << true << AdminResult::NoGrade << false << untouched;
    QTest::addRow("nothing selected") << "一年级" << entries << "" << true << AdminResult::NoSelection << false
                                      << untouched;
    // 第3套 is not on disk: the result is still Done, entryExisted is false, and the change is None.
    QTest::addRow("vanished file counts as deleted") << "一年级" << entries << "第3套" << true << AdminResult::Done
                                                     << false << untouched;
    // Only the link 链接.tpz is removed; outside/keep.tpz must stay, as outside() checks below.
    QTest::addRow("a link: only the link goes") << "一年级" << QStringList{"一年级/第1套.tpz", "一年级/链接.tpz -> outside/keep.tpz"}
        << "链接" << true << AdminResult::Done << true << QStringList{"一年级/", "一年级/第1套.tpz=第1套"};
    // A folder named 目录.tpz in the paper's place is left as it is, and the result is
    // PaperNotDeleted with a reason given.
    QTest::addRow("a folder in its place stays") << "一年级" << QStringList{"一年级/目录.tpz/x.tpz"} << "目录" << true
        << AdminResult::PaperNotDeleted << true << QStringList{"一年级/", "一年级/目录.tpz/", "一年级/目录.tpz/x.tpz=x"};
}

void AdministrationTest::deletePaper()
{
    QFETCH(QString, grade);
    QFETCH(QStringList, entries);
    QFETCH(QString, selected);
    QFETCH(bool, yes);
    QFETCH(QStringList, entriesAfter);
    Disk disk({}, entries);
    const QStringList outsideBefore = disk.outside();
    Asker asker(yes);

    const AdminOutcome outcome = DeletePaper(Chosen(grade), Chosen(selected), asker.ask());
    QTEST(outcome.result, "result");
    QTEST(outcome.entryExisted, "entryExisted");
    QCOMPARE(disk.entries(), Sorted(entriesAfter));
    QCOMPARE(disk.outside(), outsideBefore);
    // PaperDeleted is expected only when a delete that succeeded found a file there.
    QCOMPARE(outcome.change, outcome.done() && outcome.entryExisted ? DiskChange::PaperDeleted : DiskChange::None);
    if (outcome.result == AdminResult::PaperNotDeleted)
        QVERIFY(!outcome.why.isEmpty());
    // The question is asked only when both a grade and a paper are given.
    const bool asked = !grade.isEmpty() && !selected.isEmpty();
    QCOMPARE(asker.asked, asked ? QStringList{selected + QLatin1Char('>')} : QStringList());
}

// Runs the tests without a GUI application object, since no window is made.
QTEST_GUILESS_MAIN(AdministrationTest)
#include "administration_test.moc"
