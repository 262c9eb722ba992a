/*
 * Checks how the program picks, creates and imports its data folder, using a throwaway folder tree
 * that stands in for a whole computer. Scene builds that tree from named parts, points the current
 * folder at it, and fills in the DataFolderRequest that ChooseDataFolder receives. Table-driven
 * slots pair each `_data` row with one run, so each row builds a fresh Scene and checks the
 * choice, its error text and the Origin key read back from self/Set.ini. Other slots cover
 * repeated starts, locked folders, copies that stop because the disk fills up, links and pipes,
 * the program-wide dataPath lookup, and PlanImport followed by RunImport.
 */
#include "store/datafolder.h"
#include "store/datapaths.h"
#include "support/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// A small computer in a temporary folder:
//   usr/bin/                      the program's folder
//   usr/share/zentaro/Data/       the data folder shipped beside it ("shipped")
//   opt/zentaro/Data/             the one at the install prefix ("installed")
//   home/.local/share/Zentaro/    the per-user location
//   usb/                          a folder for --data and --import
// Every data folder made here has self/Set.ini saying where it came from.
class Scene {
public:
    // usr/bin always exists because request() names it as the program folder. Making the root
    // current lets a relative --data such as "./usb/" resolve inside the scene.
    Scene()
    {
        QDir(root()).mkpath(QStringLiteral("usr/bin"));
        QDir::setCurrent(root());
    }
    // The destructor body runs before dir_ is destroyed, so the process leaves the temporary tree
    // before that tree is removed.
    ~Scene() { QDir::setCurrent(QDir::tempPath()); }

    QString root() const { return dir_.path(); }
    // An empty relative path gives an empty string, not the root. So rows with no folder compare
    // equal to an empty result, for example plan.backup when nothing is replaced.
    QString path(const QString& relative) const { return relative.isEmpty() ? QString() : root() + "/" + relative; }

    // Each fake data folder holds self/Set.ini with an Origin key and one sample paper. `chooses`
    // looks for that paper to confirm a copy really happened.
    void makeDataFolder(const QString& relative, const QByteArray& origin) const
    {
        QDir(root()).mkpath(relative + "/self");
        QDir(root()).mkpath(relative + "/ShiJuan/一年级");
        writeAll(path(relative + "/self/Set.ini"), "[AppSet]\nOrigin=" + origin + "\n");
        writeAll(path(relative + "/ShiJuan/一年级/1 口算.tpz"), "<r/>");
    }

    // Builds what the row names: "shipped", "installed", "portable", "PORTABLE", "own",
    // "own_lower", "usb_data", "usb_program", "usb_empty", "usb_other", "usb_file".
    void build(const QStringList& things) const
    {
        // Parts are built in list order. An unknown name aborts the whole test run through qFatal,
        // so pseudo-parts such as "backup" must be removed before calling this.
        for (const QString& t : things) {
            if (t == "shipped")
                makeDataFolder("usr/share/zentaro/Data", "shipped");
            else if (t == "installed")
                makeDataFolder("opt/zentaro/Data", "installed");
            else if (t == "portable")
                makeDataFolder("usr/bin/Data", "portable");
            else if (t == "PORTABLE")
                makeDataFolder("usr/bin/DATA", "portable");
            else if (t == "own")
                makeDataFolder("home/.local/share/Zentaro/Data", "own");
            else if (t == "own_lower")
                makeDataFolder("home/.local/share/Zentaro/data", "own");
            else if (t == "usb_data")
                makeDataFolder("usb", "usb");
            else if (t == "usb_program")
                makeDataFolder("usb/DATA", "usb");
            else if (t == "usb_empty")
                QDir(root()).mkpath("usb");
            else if (t == "usb_other") {
                // A folder that exists and is not empty but has no self/Set.ini. It is used to
                // check that such a folder is refused and not filled.
                QDir(root()).mkpath("usb");
                writeAll(path("usb/notes.txt"), "x");
            }
            else if (t == "usb_file")
                writeAll(path("usb"), "x");
            else
                qFatal("unknown scene part %s", qPrintable(t));
        }
    }

    // The shipped folder under usr/share is not named in the request. The rows still expect the
    // chooser to find it when it exists.
    DataFolderRequest request(const QString& given) const
    {
        // `given` is passed through unchanged and may be relative. It is resolved against the
        // current folder that the constructor set.
        DataFolderRequest r;
        r.given = given;
        r.programFolder = path("usr/bin");
        r.perUserLocation = path("home/.local/share/Zentaro");
        r.installedData = path("opt/zentaro/Data");
        return r;
    }

    // Reads back which scene part a data folder was copied from. This tells a copy of "shipped"
    // apart from one of "installed" or "own".
    QByteArray origin(const QString& dataFolder) const
    {
        const QByteArray ini = readAll(dataFolder + "/self/Set.ini");
        const int at = ini.indexOf("Origin=");
        // 7 is the length of "Origin=". An ini with no such key gives an empty array, which
        // matches rows whose expected origin is QByteArray().
        return at < 0 ? QByteArray() : ini.mid(at + 7).trimmed();
    }

    // Everything below `relative` except what matches `except`, for "nothing else was made".
    QStringList entries(const QString& relative) const
    {
        // Hidden names are included and "." and ".." are left out. An empty list therefore means
        // nothing at all, not even a hidden temporary folder, was left behind.
        return QDir(path(relative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    // Removed together with everything below it when the Scene goes out of scope, so each test
    // starts from an empty computer.
    QTemporaryDir dir_;
};

// Needed so that DataFolderSource can be used as a QTest column type and fetched with QFETCH.
Q_DECLARE_METATYPE(DataFolderSource)

class DataFolderTest : public QObject {
    Q_OBJECT
private slots:
    // Each `_data` slot fills a table, and QtTest runs the slot of the same name once for each row
    // in it.
    void chooses_data();
    void chooses();
    void userFolderIsMadeOnceAndNeverOverwritten();
    void unwritableFolderIsRefused_data();
    void unwritableFolderIsRefused();
    void failedCopyLeavesNoHalfFolder();
    void linksAndPipesAreNotCopied();
    void dataPathFollowsTheChosenFolder_data();
    void dataPathFollowsTheChosenFolder();
    void imports_data();
    void imports();
    void importKeepsTheOldFolder();
};

void DataFolderTest::chooses_data()
{
    QTest::addColumn<QStringList>("scene");
    QTest::addColumn<QString>("given");       // --data, relative to the scene's root (also the current folder)
    QTest::addColumn<bool>("noPerUser");      // no per-user location on this computer
    QTest::addColumn<QString>("folder");      // the chosen folder; empty when it fails
    QTest::addColumn<DataFolderSource>("source");
    QTest::addColumn<QByteArray>("origin");   // where its settings came from
    // True when the chooser had to create the folder by copying shipped or installed data into it.
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("error");       // part of the message; it also names `named`
    QTest::addColumn<QString>("named");

    const QString own = "home/.local/share/Zentaro/Data";
    // Turns a brace list of C strings into a QStringList; S({}) gives the empty scene used by
    // "nothing_shipped".
    const auto S = [](std::initializer_list<const char*> l) {
        QStringList s;
        for (const char* x : l)
            s << QString::fromUtf8(x);
        return s;
    };
    using Src = DataFolderSource;

    // A Data folder beside the program wins over the shipped one, is used where it is, and is not
    // copied.
    QTest::addRow("beside_program") << S({"portable", "shipped"}) << "" << false << "usr/bin/Data"
                                    << Src::BesideProgram << QByteArray("portable") << false << "" << "";
    QTest::addRow("beside_program_upper_case") << S({"PORTABLE", "shipped"}) << "" << false << "usr/bin/DATA"
                                               << Src::BesideProgram << QByteArray("portable") << false << "" << "";
    // On first start the per-user Data folder is created from the shipped copy, even when an
    // installed copy also exists.
    QTest::addRow("first_start_copies_shipped") << S({"shipped", "installed"}) << "" << false << own << Src::PerUser
                                                << QByteArray("shipped") << true << "" << "";
    QTest::addRow("install_prefix_when_nothing_beside") << S({"installed"}) << "" << false << own << Src::PerUser
                                                        << QByteArray("installed") << true << "" << "";
    // An existing per-user folder is kept as it is, with made false, even when shipped data is
    // present.
    QTest::addRow("own_folder_kept") << S({"own", "shipped"}) << "" << false << own << Src::PerUser
                                     << QByteArray("own") << false << "" << "";
    QTest::addRow("own_folder_lower_case") << S({"own_lower", "shipped"}) << "" << false
                                           << "home/.local/share/Zentaro/data" << Src::PerUser
                                           << QByteArray("own") << false << "" << "";
    // With no source to copy from, the error must name the per-user Data path, which is why
    // `named` is `own`.
    QTest::addRow("nothing_shipped") << S({}) << "" << false << "" << Src::PerUser << QByteArray() << false
                                     << "找不到程序自带的数据文件夹" << own;
    QTest::addRow("no_per_user_location") << S({"shipped"}) << "" << true << "" << Src::PerUser << QByteArray()
                                          << false << "找不到存放个人数据的文件夹" << "";
    // --data takes precedence over a Data folder beside the program.
    QTest::addRow("given_data_folder") << S({"usb_data", "portable"}) << "usb" << false << "usb" << Src::Given
                                       << QByteArray("usb") << false << "" << "";
    QTest::addRow("given_relative_path") << S({"usb_data"}) << "./usb/" << false << "usb" << Src::Given
                                         << QByteArray("usb") << false << "" << "";
    // A given folder that is not itself a data folder but holds a DATA folder, as a program folder
    // does, leads to that subfolder.
    QTest::addRow("given_program_folder") << S({"usb_program"}) << "usb" << false << "usb/DATA" << Src::Given
                                          << QByteArray("usb") << false << "" << "";
    // An empty given folder is accepted and filled from the shipped data, so made is true.
    QTest::addRow("given_empty_folder_filled") << S({"usb_empty", "shipped"}) << "usb" << false << "usb"
                                               << Src::Given << QByteArray("shipped") << true << "" << "";
    QTest::addRow("given_missing") << S({"portable", "shipped"}) << "usb" << false << "" << Src::Given
                                   << QByteArray() << false << "找不到数据文件夹" << "usb";
    // A non-empty folder without self/Set.ini, or a plain file, is refused and never written into.
    QTest::addRow("given_other_folder") << S({"usb_other", "shipped"}) << "usb" << false << "" << Src::Given
                                        << QByteArray() << false << "不是 Zentaro 的数据文件夹" << "usb";
    QTest::addRow("given_file") << S({"usb_file", "shipped"}) << "usb" << false << "" << Src::Given << QByteArray()
                                << false << "不是 Zentaro 的数据文件夹" << "usb";
}

void DataFolderTest::chooses()
{
    QFETCH(QStringList, scene);
    QFETCH(QString, given);
    QFETCH(bool, noPerUser);
    QFETCH(QString, folder);
    QFETCH(DataFolderSource, source);
    QFETCH(QByteArray, origin);
    QFETCH(bool, made);
    QFETCH(QString, error);
    QFETCH(QString, named);

    Scene s;
    s.build(scene);
    DataFolderRequest request = s.request(given);
    // Clearing the location stands for a computer where no per-user folder can be found.
    if (noPerUser)
        request.perUserLocation.clear();
    const DataFolderChoice choice = ChooseDataFolder(request);

    if (!error.isEmpty()) {
        // On failure the message prints any folder that was chosen anyway, which helps explain a
        // wrong success.
        QVERIFY2(!choice.ok(), qPrintable(choice.folder));
        QVERIFY2(choice.error.contains(error), qPrintable(choice.error));
        if (!named.isEmpty())
            QVERIFY2(choice.error.contains(s.path(named)), qPrintable(choice.error));
        QVERIFY(choice.folder.isEmpty());
        return;
    }
    QVERIFY2(choice.ok(), qPrintable(choice.error));
    // The expected folder is relative in the table and is made absolute here, so row data does not
    // depend on where the temporary tree lives.
    QCOMPARE(choice.folder, s.path(folder));
    QCOMPARE(choice.source, source);
    QCOMPARE(choice.made, made);
    QCOMPARE(s.origin(choice.folder), origin);
    if (made)
        QVERIFY(QFile::exists(choice.folder + "/ShiJuan/一年级/1 口算.tpz"));
    // Only the per-user road may make the per-user folder.
    if (source != DataFolderSource::PerUser)
        QVERIFY(!QFile::exists(s.path("home")));
}

// Checks that the second start leaves the user's edited settings and the deleted paper as they
// are.
void DataFolderTest::userFolderIsMadeOnceAndNeverOverwritten()
{
    Scene s;
    s.build({"shipped"});
    const DataFolderChoice first = ChooseDataFolder(s.request({}));
    QVERIFY2(first.ok(), qPrintable(first.error));
    QVERIFY(first.made);

    // The user changes the settings and deletes a sample paper; the next start keeps both.
    writeAll(first.folder + "/self/Set.ini", "[AppSet]\nOrigin=changed\n");
    // Removing a sample paper makes any later copy from the shipped folder visible, because the
    // file would come back.
    QVERIFY(QFile::remove(first.folder + "/ShiJuan/一年级/1 口算.tpz"));
    const DataFolderChoice second = ChooseDataFolder(s.request({}));
    QVERIFY2(second.ok(), qPrintable(second.error));
    QVERIFY(!second.made);
    QCOMPARE(second.folder, first.folder);
    QCOMPARE(s.origin(second.folder), QByteArray("changed"));
    QVERIFY(!QFile::exists(first.folder + "/ShiJuan/一年级/1 口算.tpz"));
    // No temporary folders are left beside it.
    QCOMPARE(s.entries("home/.local/share/Zentaro"), QStringList{"Data"});
}

void DataFolderTest::unwritableFolderIsRefused_data()
{
    QTest::addColumn<QStringList>("scene");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("locked");
    QTest::addRow("given") << QStringList{"usb_data"} << "usb" << "usb";
    QTest::addRow("per_user") << QStringList{"own", "shipped"} << "" << "home/.local/share/Zentaro/Data";
    // Locking "home" means no folder can be created below it, so the per-user Data folder cannot
    // be made at all.
    QTest::addRow("per_user_location_not_makeable") << QStringList{"shipped"} << "" << "home";
}

void DataFolderTest::unwritableFolderIsRefused()
{
    QFETCH(QStringList, scene);
    QFETCH(QString, given);
    QFETCH(QString, locked);
    if (geteuid() == 0)
        QSKIP("root may write into any folder (the package test runs this case as a user)");
    Scene s;
    s.build(scene);
    QDir(s.root()).mkpath(locked);
    // Read and execute only: the folder can be listed and entered, but nothing can be created or
    // changed inside it.
    QVERIFY(QFile::setPermissions(s.path(locked), QFile::ReadOwner | QFile::ExeOwner));
    const DataFolderChoice choice = ChooseDataFolder(s.request(given));
    // Write access is restored before any check can return early, so QTemporaryDir can still
    // delete the tree.
    QFile::setPermissions(s.path(locked), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!choice.ok());
    // Either the locked path, in native separators, or the given path is accepted in the message.
    QVERIFY2(choice.error.contains(QDir::toNativeSeparators(s.path(locked))) || choice.error.contains(s.path(given)),
             qPrintable(choice.error));
}

void DataFolderTest::failedCopyLeavesNoHalfFolder()
{
    // A disk that fills up while the user's folder is made: no half-made folder may stay,
    // or every later start would take it for the user's own and never copy again.
    Scene s;
    s.build({"shipped"});
    // 64 KiB of data against the 16 KiB limit set below, so the copy cannot finish.
    writeAll(s.path("usr/share/zentaro/Data/bg.jpg"), QByteArray(64 * 1024, 'j'));
    {
        // The limit applies only while `full` exists, which is the inner block, so the retry
        // further down runs without it.
        DiskFull full(16 * 1024);
        const DataFolderChoice choice = ChooseDataFolder(s.request({}));
        QVERIFY(!choice.ok());
        QVERIFY2(choice.error.contains("无法建立数据文件夹"), qPrintable(choice.error));
        QVERIFY2(choice.error.contains(s.path("home/.local/share/Zentaro/Data")), qPrintable(choice.error));
    }
    // After the failure nothing at all remains in the per-user location, not even an empty or
    // temporary folder.
    QCOMPARE(s.entries("home/.local/share/Zentaro"), QStringList{});

    const DataFolderChoice retry = ChooseDataFolder(s.request({}));
    QVERIFY2(retry.ok(), qPrintable(retry.error));
    QVERIFY(retry.made);
    // The retry copies the whole file: 64 * 1024 = 65536 bytes, not a partial one.
    QCOMPARE(readAll(retry.folder + "/bg.jpg").size(), 64 * 1024);

    // The same for an empty folder given with --data: it is left empty again.
    s.build({"usb_empty"});
    {
        DiskFull full(16 * 1024);
        const DataFolderChoice choice = ChooseDataFolder(s.request("usb"));
        QVERIFY(!choice.ok());
        QVERIFY2(choice.error.contains(s.path("usb")), qPrintable(choice.error));
    }
    QCOMPARE(s.entries("usb"), QStringList{});
}

void DataFolderTest::linksAndPipesAreNotCopied()
{
    Scene s;
    s.build({"shipped"});
    writeAll(s.path("secret.txt"), "not data");
    const QString shipped = s.path("usr/share/zentaro/Data");
    // A link pointing outside the data folder; copying through it would bring "not data" into the
    // user's folder.
    QVERIFY(QFile::link(s.path("secret.txt"), shipped + "/self/link.txt"));
    // This link points to usr, which contains the shipped folder itself, so following it would
    // walk into the data being copied.
    QVERIFY(QFile::link(s.path("usr"), shipped + "/usr-link"));
    // mkfifo returns 0 on success. Opening the pipe to read would wait for a writer that never
    // comes.
    QCOMPARE(mkfifo(QFile::encodeName(shipped + "/pipe").constData(), 0600), 0);

    const DataFolderChoice choice = ChooseDataFolder(s.request({}));  // must not block on the pipe
    QVERIFY2(choice.ok(), qPrintable(choice.error));
    QVERIFY(QFile::exists(choice.folder + "/self/Set.ini"));
    QVERIFY(!QFileInfo::exists(choice.folder + "/self/link.txt"));
    QVERIFY(!QFileInfo::exists(choice.folder + "/usr-link"));
    QVERIFY(!QFileInfo::exists(choice.folder + "/pipe"));
}

void DataFolderTest::dataPathFollowsTheChosenFolder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected");  // below the chosen folder, or "<program>/..." below the program's
    // Relative paths use backslashes. The first part names the data folder and is mapped to the
    // chosen folder, whatever that folder is called.
    QTest::addRow("settings") << "Data\\self\\Set.ini" << "self/Set.ini";
    QTest::addRow("upper_case_top") << "DATA\\ShiJuan\\一年级" << "ShiJuan/一年级";
    // Each part is matched on disk without regard to case, and the result uses the names as they
    // are on disk.
    QTest::addRow("case_found_on_disk") << "data\\SHIJUAN\\一年级\\1 口算.TPZ" << "ShiJuan/一年级/1 口算.tpz";
    QTest::addRow("the_folder_itself") << "Data" << "";
    // A path not below Data is resolved below the program folder instead.
    QTest::addRow("not_below_data") << "other\\x.txt" << "<program>/other/x.txt";
}

void DataFolderTest::dataPathFollowsTheChosenFolder()
{
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    Scene s;
    s.build({"usb_data"});
    // The program folder is process-wide state, so it is saved here and put back at the end.
    const QString previous = programFolder();
    setProgramFolder(s.path("usr/bin"));
    setDataFolder(s.path("usb"));  // its own name is not "Data"
    // "<program>" is 9 characters, so mid(9) keeps "/other/x.txt" and appends it to usr/bin.
    QString want = expected.startsWith("<program>") ? s.path("usr/bin") + expected.mid(9)
                                                    : s.path("usb") + (expected.isEmpty() ? "" : "/" + expected);
    QCOMPARE(dataPath(relative), want);
    QCOMPARE(dataFolder(), s.path("usb"));
    // Pointing at a program folder again (as the tests do) takes its "Data" once more.
    setProgramFolder(s.path("usr/bin"));
    QCOMPARE(dataPath("Data\\self\\Set.ini"), s.path("usr/bin/Data/self/Set.ini"));
    setProgramFolder(previous);
}

void DataFolderTest::imports_data()
{
    QTest::addColumn<QStringList>("scene");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("source");  // the data folder taken; empty when refused
    QTest::addColumn<QString>("backup");  // where the old folder goes; empty when there is none
    QTest::addColumn<QString>("error");

    const QString own = "home/.local/share/Zentaro/Data";
    // Importing where no per-user Data folder exists replaces nothing, so no backup path is
    // expected.
    QTest::addRow("into_nothing") << QStringList{"usb_data"} << "usb" << "usb" << "" << "";
    QTest::addRow("program_folder_from_windows") << QStringList{"usb_program"} << "usb" << "usb/DATA" << "" << "";
    // The backup name is the target name plus ".bak-" and a stamp built from `now`. When that name
    // is already taken, "-2" is appended.
    QTest::addRow("over_own_folder") << QStringList{"usb_data", "own"} << "usb" << "usb"
                                     << own + ".bak-20261212-093005" << "";
    QTest::addRow("backup_name_taken") << QStringList{"usb_data", "own", "backup"} << "usb" << "usb"
                                       << own + ".bak-20261212-093005-2" << "";
    QTest::addRow("missing") << QStringList{"own"} << "usb" << "" << "" << "找不到要导入的文件夹";
    QTest::addRow("not_a_data_folder") << QStringList{"usb_other"} << "usb" << "" << "" << "不是 Zentaro 的数据文件夹";
    // Refused both when the given folder is the target and when it contains the target.
    QTest::addRow("own_folder_itself") << QStringList{"own"} << own << "" << "" << "导入它自己";
    QTest::addRow("folder_holding_own") << QStringList{"own"} << "home/.local/share/Zentaro" << "" << ""
                                        << "导入它自己";
}

void DataFolderTest::imports()
{
    QFETCH(QStringList, scene);
    QFETCH(QString, given);
    QFETCH(QString, source);
    QFETCH(QString, backup);
    QFETCH(QString, error);

    Scene s;
    // "backup" is not a part that build knows, so it is taken out first and the clashing backup
    // folder is created by hand.
    const bool takenBackup = scene.removeAll("backup") > 0;
    s.build(scene);
    if (takenBackup)
        QVERIFY(QDir(s.root()).mkpath("home/.local/share/Zentaro/Data.bak-20261212-093005"));
    // A fixed time makes the backup names in the rows predictable.
    const QDateTime now(QDate(2026, 12, 12), QTime(9, 30, 5));
    const ImportPlan plan = PlanImport(s.path(given), s.path("home/.local/share/Zentaro"), now);

    if (!error.isEmpty()) {
        QVERIFY(!plan.ok());
        QVERIFY2(plan.error.contains(error), qPrintable(plan.error));
        // Running a refused plan does nothing and returns the plan's own error.
        QCOMPARE(RunImport(plan), plan.error);
        return;
    }
    QVERIFY2(plan.ok(), qPrintable(plan.error));
    QCOMPARE(plan.source, s.path(source));
    QCOMPARE(plan.target, s.path("home/.local/share/Zentaro/Data"));
    QCOMPARE(plan.backup, s.path(backup));
    // replaces() is true exactly when a backup path was planned.
    QCOMPARE(plan.replaces(), !backup.isEmpty());

    const QString why = RunImport(plan);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(s.origin(plan.target), QByteArray("usb"));
    QVERIFY(QFile::exists(plan.target + "/ShiJuan/一年级/1 口算.tpz"));
    if (plan.replaces())
        QCOMPARE(s.origin(plan.backup), QByteArray("own"));
    // The source is copied, not moved.
    QCOMPARE(s.origin(plan.source), QByteArray("usb"));
}

void DataFolderTest::importKeepsTheOldFolder()
{
    // A copy that fails half-way leaves the user's own folder as it was, under its name.
    Scene s;
    s.build({"usb_data", "own"});
    writeAll(s.path("usb/bg.jpg"), QByteArray(64 * 1024, 'j'));
    // The current time is used here because the backup name is not checked.
    const ImportPlan plan = PlanImport(s.path("usb"), s.path("home/.local/share/Zentaro"), QDateTime::currentDateTime());
    QVERIFY(plan.ok() && plan.replaces());
    {
        DiskFull full(16 * 1024);
        // A non-empty result is the reason the copy failed.
        QVERIFY(!RunImport(plan).isEmpty());
    }
    QCOMPARE(s.origin(plan.target), QByteArray("own"));
    // Only Data remains after the failure: no backup and no half-copied folder.
    QCOMPARE(s.entries("home/.local/share/Zentaro"), QStringList{"Data"});

    // Once it works, the imported folder is in place and the old one beside it.
    QVERIFY(RunImport(plan).isEmpty());
    // The same plan run again after the failure now succeeds.
    QCOMPARE(s.origin(plan.target), QByteArray("usb"));
    QCOMPARE(s.origin(plan.backup), QByteArray("own"));
    // Two entries: the imported Data folder and the backup beside it.
    QCOMPARE(s.entries("home/.local/share/Zentaro").size(), 2);
}

// Runs the tests with a QCoreApplication only, with no GUI application object.
QTEST_GUILESS_MAIN(DataFolderTest)
#include "datafolder_test.moc"
