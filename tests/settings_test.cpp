/*
 * Tests SettingsStore and the setting helpers built on it, each against a Set.ini written into a
 * fresh QTemporaryDir with writeAll and checked with readAll. Data-driven cases (the _data slots)
 * feed raw file bytes with a section and key to read. The other cases write, delete or damage the
 * file, then compare what the store reads back and the exact bytes left on disk. Reads ignore the
 * case of section and key, and missing or unreadable entries fall back to the caller's default.
 * Failed writes must throw StoreError naming the path, make tryWriteText return false and leave
 * the old file as it was.
 */
#include "store/encoding.h"
#include "store/settings.h"
#include "support/bounded.h"
#include "support/files.h"
#include "support/testdata.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Encodes text as GB18030 bytes, so a test can write a file in that legacy encoding instead of
// UTF-8.
QByteArray gb18030(const QString& text)
{
    QStringEncoder enc("GB18030");
    return enc.encode(text);
}
} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void readsFlags_data();
    void readsFlags();
    void loadsSettings_data();
    void loadsSettings();
    void writesInPlaceKeepingTheRest();
    void writesNewKeyAndSection();
    void writeCreatesMissingFile();
    void writeReplacesLineBreaksOfValue();
    void deletesKey();
    void seesExternalEdits();
    void readsLegacyChineseAndWritesUtf8();
    void badFilesReadWhatTheyCan_data();
    void badFilesReadWhatTheyCan();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void fifoInPlaceOfTheFileNeverHangs();
    void gradeKeys();
    void gradeKeysBeyond100AreIgnored();
    void installedSettings();
};

void SettingsTest::reads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // One file covers several rules at once. The ';' line is a comment, not a key. The blanks in
    // "[ BasicSet ]" and around the AppName value are trimmed. MyPW splits only at its first '=',
    // so its value is "abc=def".
    const QByteArray ini = "; comment=no\r\n[AppSet]\r\nAppName = 口算秀 \r\nEmpty=\r\n"
                           "[ BasicSet ]\r\nMyPW=abc=def\r\n[GradeSet]\r\nGradeName1=一年级\r\n";
    QTest::addRow("plain") << ini << "AppSet" << "AppName" << "口算秀";
    QTest::addRow("case_insensitive") << ini << "appset" << "APPNAME" << "口算秀";
    QTest::addRow("empty_value") << ini << "AppSet" << "Empty" << "";
    // "<def>" is the default that reads() passes, so this expected value means the lookup found
    // nothing.
    QTest::addRow("missing_key") << ini << "AppSet" << "Nope" << "<def>";
    QTest::addRow("missing_section") << ini << "Other" << "AppName" << "<def>";
    QTest::addRow("key_in_other_section") << ini << "BasicSet" << "AppName" << "<def>";
    QTest::addRow("blanks_around_section") << ini << "BasicSet" << "MyPW" << "abc=def";
    QTest::addRow("comment_is_no_key") << ini << "AppSet" << "; comment" << "<def>";
    // With two k entries in one section, the first one is read.
    QTest::addRow("first_of_duplicates") << QByteArray("[A]\nk=1\nk=2\n") << "A" << "k" << "1";
    QTest::addRow("lf_only") << QByteArray("[A]\nk=v") << "A" << "k" << "v";
    QTest::addRow("utf8_bom") << QByteArray("\xEF\xBB\xBF[A]\nk=一") << "A" << "k" << "一";
    // Spaces and tabs are trimmed from the value's ends, but the ideographic space U+3000 is not,
    // so it stays on both sides.
    QTest::addRow("fullwidth_spaces_kept") << QByteArray("[A]\nk= \t\xE3\x80\x80\xE4\xB8\x80\xE3\x80\x80\t")
                                           << "A" << "k" << "\u3000一\u3000";
    // 5000 bytes of 'x' come back as 2047 characters, so values are cut at that length when read.
    QTest::addRow("value_capped") << "[A]\nk=" + QByteArray(5000, 'x') << "A" << "k" << QString(2047, 'x');
}

void SettingsTest::reads()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    writeAll(dir.filePath("Set.ini"), file);
    SettingsStore store(dir.filePath("Set.ini"));
    QCOMPARE(store.readText(section, key, "<def>"), value);
}

void SettingsTest::readsFlags_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("flag");
    // Any whole number other than 0 reads as true, even 2 and -1, and 0 reads as false. "abc" and
    // an empty value give the caller's default. "1x" and an eleven-digit number read as false.
    QTest::addRow("one") << "1" << false << true;
    QTest::addRow("zero") << "0" << true << false;
    QTest::addRow("two") << "2" << false << true;
    QTest::addRow("negative") << "-1" << false << true;
    QTest::addRow("abc_default_true") << "abc" << true << true;
    QTest::addRow("abc_default_false") << "abc" << false << false;
    QTest::addRow("empty_default") << "" << true << true;
    QTest::addRow("partly_number") << "1x" << false << false;
    QTest::addRow("too_big") << "99999999999" << false << false;
}

void SettingsTest::readsFlags()
{
    QFETCH(QString, stored);
    QFETCH(bool, def);
    QFETCH(bool, flag);
    QTemporaryDir dir;
    writeAll(dir.filePath("Set.ini"), "[BasicSet]\nBPW=" + stored.toUtf8() + "\n");
    SettingsStore store(dir.filePath("Set.ini"));
    QCOMPARE(store.readFlag("BasicSet", "BPW", def), flag);
}

void SettingsTest::loadsSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("firstGuid");
    // With no file at all, LoadSettings gives the default title, full-screen start, an empty
    // password and FirstGuid "0".
    QTest::addRow("no_file") << QByteArray() << "Zentaro秀" << true << "" << "0";
    // MyPW is stored through EncodeText, and LoadSettings decodes it back to the plain password.
    QTest::addRow("all_set") << ("[AppSet]\nAppName=数学\nFirstGuid=1\n[BasicSet]\nbFullScreen=0\nMyPW="
                                 + EncodeText("密码").toUtf8() + "\n")
                             << "数学" << false << "密码" << "1";
    // A password that does not decode is taken as it stands, and a bFullScreen that is not a
    // number leaves full-screen start on.
    QTest::addRow("password_not_base64") << QByteArray("[BasicSet]\nMyPW=abc\nbFullScreen=abc\n")
                                         << "Zentaro秀" << true << "abc" << "0";
}

void SettingsTest::loadsSettings()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    // With an empty byte array nothing is written, so the store opens a path that does not exist.
    if (!file.isEmpty())
        writeAll(dir.filePath("Set.ini"), file);
    SettingsStore store(dir.filePath("Set.ini"));
    const LoadedSettings loaded = LoadSettings(store);
    QTEST(loaded.StartTitle, "title");
    QTEST(loaded.FullScreenStart, "fullScreen");
    QTEST(loaded.AdminPassword, "password");
    QTEST(loaded.FirstGuid, "firstGuid");
}

void SettingsTest::writesInPlaceKeepingTheRest()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    writeAll(path, "; keep me\r\n[AppSet]\r\nFirstGuid=1\r\nAppName=口算\r\n\r\n[BasicSet]\r\nBPW=0\r\n");
    SettingsStore store(path);
    // The key is given in lower case, yet the existing FirstGuid line is rewritten in place with
    // its own spelling. The comment, the CR LF endings and the blank line all survive byte for
    // byte.
    store.writeText("AppSet", "firstguid", "2");
    QCOMPARE(store.readText("AppSet", "FirstGuid", "0"), "2");
    QCOMPARE(readAll(path), QByteArray("; keep me\r\n[AppSet]\r\nFirstGuid=2\r\nAppName=口算\r\n\r\n"
                                       "[BasicSet]\r\nBPW=0\r\n"));
}

void SettingsTest::writesNewKeyAndSection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    writeAll(path, "[GradeSet]\nGradeName1=一年级\n\n[AppSet]\nAppName=x\n");
    SettingsStore store(path);
    // A new key goes after the last entry of its section, ahead of the blank line that ends it. A
    // new section goes at the end of the file and uses the file's LF endings.
    store.writeText("GradeSet", "GradeName2", "二年级");
    store.writeText("BasicSet", "BPW", "1");
    QCOMPARE(readAll(path), QByteArray("[GradeSet]\nGradeName1=一年级\nGradeName2=二年级\n\n"
                                       "[AppSet]\nAppName=x\n[BasicSet]\nBPW=1\n"));
    // Reopening from disk shows that the written lines parse back as the grade list and the flag.
    SettingsStore reopened(path);
    QCOMPARE(ListGrades(reopened), QStringList({"一年级", "二年级"}));
    QVERIFY(reopened.readFlag("BasicSet", "BPW", false));
}

void SettingsTest::writeCreatesMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    // A store may be created on a missing path; reads give the default until the first write
    // creates the file.
    SettingsStore store(path);
    QCOMPARE(store.readText("AppSet", "AppName", "d"), "d");
    store.writeText("AppSet", "AppName", "标题");
    QCOMPARE(store.readText("AppSet", "AppName", "d"), "标题");
    // A second store on the same path shows the value reached disk, not only the first store's
    // memory.
    QCOMPARE(SettingsStore(path).readText("AppSet", "AppName", "d"), "标题");
}

void SettingsTest::writeReplacesLineBreaksOfValue()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    SettingsStore store(path);
    // A long password's encoding carries CR LF; stored on one line it still decodes.
    const QString password = QString(40, QChar(0x5BC6));
    store.writeText("BasicSet", "MyPW", EncodeText(password));
    // Line breaks inside a value are removed before writing, so "BPW=1" stays part of AppName's
    // value and never becomes a key of its own.
    store.writeText("AppSet", "AppName", "a\r\nBPW=1\nb");
    SettingsStore reopened(path);
    QCOMPARE(LoadSettings(reopened).AdminPassword, password);
    QCOMPARE(reopened.readText("AppSet", "AppName", ""), "aBPW=1b");
    QCOMPARE(reopened.readText("AppSet", "BPW", "none"), "none");
}

void SettingsTest::deletesKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    writeAll(path, "[GradeSet]\nGradeName1=一\nGradeName2=二\ngradename2=dup\n[Other]\nGradeName2=keep\n");
    SettingsStore store(path);
    // Section and key match regardless of case, so both GradeName2 and gradename2 are removed,
    // while GradeName2 under [Other] stays.
    store.deleteKey("gradeset", "GRADENAME2");
    QCOMPARE(store.readText("GradeSet", "GradeName2", "gone"), "gone");
    QCOMPARE(readAll(path), QByteArray("[GradeSet]\nGradeName1=一\n[Other]\nGradeName2=keep\n"));
    store.deleteKey("GradeSet", "Missing");  // no such key: nothing happens
    QCOMPARE(readAll(path), QByteArray("[GradeSet]\nGradeName1=一\n[Other]\nGradeName2=keep\n"));
}

void SettingsTest::seesExternalEdits()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    writeAll(path, "[AppSet]\nAppName=old\n");
    SettingsStore store(path);
    QCOMPARE(store.readText("AppSet", "AppName", ""), "old");
    // An edit of the same size, seen by its modification time.
    writeAll(path, "[AppSet]\nAppName=new\n");
    {
        // The new text has the same length as the old, so only the modification time, set five
        // seconds ahead, can tell the store the file changed.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    QCOMPARE(store.readText("AppSet", "AppName", ""), "new");
    // A change of size is noticed without touching the time.
    writeAll(path, "[AppSet]\nAppName=newer one\n");
    QCOMPARE(store.readText("AppSet", "AppName", ""), "newer one");
    // Once the file is gone, reads fall back to the default instead of serving the last contents
    // seen.
    QFile::remove(path);
    QCOMPARE(store.readText("AppSet", "AppName", "gone"), "gone");
}

void SettingsTest::readsLegacyChineseAndWritesUtf8()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    // The file is GB18030 with CR LF endings and no byte-order mark.
    writeAll(path, gb18030("[AppSet]\r\nAppName=小学口算练习\r\n[GradeSet]\r\nGradeName1=一年级\r\n"
                           "GradeName2=二年级\r\n"));
    SettingsStore store(path);
    QCOMPARE(ListGrades(store), QStringList({"一年级", "二年级"}));
    // FindGradeKey gives the number in the key's name, here 2 for GradeName2.
    QCOMPARE(FindGradeKey(store, "二年级"), 2);
    store.writeText("GradeSet", "GradeName3", "三年级");
    const QByteArray after = readAll(path);
    // After one write the whole file is UTF-8 without a BOM. The old lines are re-encoded too, and
    // their CR LF endings are kept.
    QVERIFY(!after.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(after), QString("[AppSet]\r\nAppName=小学口算练习\r\n[GradeSet]\r\n"
                                               "GradeName1=一年级\r\nGradeName2=二年级\r\nGradeName3=三年级\r\n"));
}

void SettingsTest::badFilesReadWhatTheyCan_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("grade1");
    QByteArray binary;
    // 4096 bytes of mixed values; on their own they yield no grade, while entries written after
    // them are still found.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) & 0xFF));
    QTest::addRow("binary") << binary << "";
    QTest::addRow("binary_then_entries") << binary + "\n[GradeSet]\nGradeName1=一年级\n" << "一年级";
    // NUL bytes are dropped while reading, so "[Grade\0Set]" is the GradeSet header and the value
    // reads as the full grade name.
    const char nul[] = "[Grade\0Set]\0\nGradeName1=一\0年级\n";
    QTest::addRow("nul_bytes") << QByteArray(nul, sizeof nul - 1) << "一年级";
    // A byte-order mark behind NULs (in a file that is neither UTF-8 nor GB18030 as a
    // whole, so read line by line) is the mark it is once a save has dropped the NULs.
    const char nulBom[] = "\0\0\xEF\xBB\xBF[GradeSet]\nGradeName1=一年级\n\xFF\n";
    QTest::addRow("nul_bytes_before_bom") << QByteArray(nulBom, sizeof nulBom - 1) << "一年级";
    // A value cut off in the middle of a UTF-8 sequence spoils only its own line.
    QTest::addRow("truncated_utf8") << QByteArray("[GradeSet]\nGradeName1=一年级\nGradeName2=\xE4\xB8") << "一年级";
    // A line without '=' is skipped and the following GradeName1 is read, so the
    // first-of-duplicates rule counts only real entries.
    QTest::addRow("no_equals") << QByteArray("[GradeSet]\nGradeName1\nGradeName1=ok\n") << "ok";
    // A header without ']' opens no section, so the key under it is not found.
    QTest::addRow("unclosed_section") << QByteArray("[GradeSet\nGradeName1=x\n") << "";
    // Longer than what is read: the entries in the part read still count.
    QTest::addRow("huge") << "[GradeSet]\nGradeName1=一年级\n" + QByteArray(17 * 1024 * 1024, 'x') << "一年级";
    // A single 17 MiB line yields no entries, and the read still returns.
    QTest::addRow("huge_single_line") << QByteArray(17 * 1024 * 1024, '[') << "";
}

void SettingsTest::badFilesReadWhatTheyCan()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    writeAll(path, file);
    SettingsStore store(path);
    // Whatever the file holds, LoadSettings still gives the default title and missing keys get
    // their default.
    QTEST(store.readText("GradeSet", "GradeName1", ""), "grade1");
    QCOMPARE(LoadSettings(store).StartTitle, "Zentaro秀");
    QCOMPARE(store.readText("GradeSet", "GradeName9", "d"), "d");
}

void SettingsTest::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("folder_missing") << "folder_missing";
    QTest::addRow("directory_in_place_of_file") << "directory";
    QTest::addRow("read_only_folder") << "read_only";
    QTest::addRow("read_only_file") << "read_only_file";
    QTest::addRow("disk_full") << "disk_full";
}

void SettingsTest::failedWriteKeepsOldFile()
{
    QFETCH(QString, how);
    // The read-only cases are skipped when RanAsUnprivilegedChild returns true.
    if (how.startsWith("read_only") && RanAsUnprivilegedChild())
        return;
    QTemporaryDir dir;
    QString path = dir.filePath("Set.ini");
    const QByteArray old = "[AppSet]\nAppName=old\n";
    if (how == "folder_missing") {
        // The parent folder does not exist, so there is no file to read or to replace.
        path = dir.filePath("missing/Set.ini");
    } else if (how == "directory") {
        // Set.ini is made a directory, with a subfolder that must still be there afterwards.
        QVERIFY(QDir(dir.path()).mkpath("Set.ini/inside"));
    } else if (how == "disk_full") {
        writeAll(path, old);
    } else if (how == "read_only_file") {
        writeAll(path, old);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else {
        writeAll(path, old);
        // The owner keeps only read and execute on the folder, so the file stays readable but
        // nothing can be created or renamed beside it.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    SettingsStore store(path);
    // "old" is expected only where a real file was written. A missing folder, or a directory in
    // the file's place, reads as the default.
    QCOMPARE(store.readText("AppSet", "AppName", "d"), QFileInfo::exists(path) && how != "directory" ? "old" : "d");
    // 2000 copies of U+65B0 come to 6000 bytes in UTF-8.
    const QString value(2000, QChar(0x65B0));  // more than the full disk takes
    {
        std::optional<DiskFull> full;
        // The DiskFull object lives only in this block, so its limit ends before the file is
        // checked again.
        if (how == "disk_full")
            full.emplace(1024);
        try {
            store.writeText("AppSet", "AppName", value);
            // Reaching this line means writeText returned normally, which none of these cases
            // allows.
            QFAIL("the write reported success");
        } catch (const StoreError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(path), e.what());
        }
        // tryWriteText reports the same failure by returning false instead of throwing.
        QVERIFY(!store.tryWriteText("AppSet", "AppName", value));
    }
    // Gives the owner write access to the folder again, so the checks below and QTemporaryDir's
    // cleanup work after the read-only-folder case.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only these cases had an old file that must survive.
    const bool hadFile = how.startsWith("read_only") || how == "disk_full";
    if (hadFile)
        QCOMPARE(readAll(path), old);
    if (how == "directory")
        QVERIFY(QFileInfo(path + "/inside").isDir());
    // Nothing was stored, so nothing new reads back.
    QCOMPARE(store.readText("AppSet", "AppName", "d"), hadFile ? "old" : "d");
    // Set.ini itself may be the one file left; any second file would be left over from the failed
    // write.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.size() <= 1, qPrintable(left.join(", ")));  // no temporary file left behind
}

void SettingsTest::fifoInPlaceOfTheFileNeverHangs()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    // A FIFO sits at the settings path, and opening one for reading can block until a writer
    // appears.
    QVERIFY(MakeFifo(path));
    SettingsStore store(path);
    QString title;
    bool written = true;
    // FinishesWithin gets 3000 ms and a second callback that releases the FIFO, so a store that
    // blocks fails the test instead of hanging it.
    QVERIFY2(FinishesWithin(3000,
                            [&] {
                                title = LoadSettings(store).StartTitle;
                                written = store.tryWriteText("AppSet", "AppName", "新");
                            },
                            [&] { UnblockFifo(path); }),
             "the settings store waited on a FIFO");
    // The load falls back to the default title and the write is refused.
    QCOMPARE(title, "Zentaro秀");
    QVERIFY(!written);
    QVERIFY(!QFileInfo(path).isFile());  // still the FIFO
}

void SettingsTest::gradeKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    // GradeName4 is present but empty, and GradeName2 is missing.
    writeAll(path, "[GradeSet]\nGradeName1=A\nGradeName3=B\nGradeName4=\nGradeName5=a\n");
    SettingsStore store(path);
    // Grades are listed in key-number order and empty values are left out.
    QCOMPARE(ListGrades(store), QStringList({"A", "B", "a"}));
    // The lowest number with no value is 2.
    QCOMPARE(FreeGradeKey(store), 2);
    QCOMPARE(FindGradeKey(store, "B"), 3);
    QCOMPARE(FindGradeKey(store, "a"), 5);  // case counts
    QCOMPARE(FindGradeKey(store, "C"), std::nullopt);
    QCOMPARE(FindGradeKey(store, ""), std::nullopt);
    // Writing C into the free key 2 puts it between A and B in the list.
    store.writeText("GradeSet", GradeKeyName(*FreeGradeKey(store)), "C");
    QCOMPARE(ListGrades(store), QStringList({"A", "C", "B", "a"}));
    // With 2 now taken, the empty GradeName4 is the lowest free key.
    QCOMPARE(FreeGradeKey(store), 4);  // present but empty counts as free
}

void SettingsTest::gradeKeysBeyond100AreIgnored()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    QByteArray ini = "[GradeSet]\n";
    // Writes GradeName1 to GradeName101, one past the highest number the helpers read.
    for (int n = 1; n <= 101; ++n)
        ini += "GradeName" + QByteArray::number(n) + "=G" + QByteArray::number(n) + "\n";
    writeAll(path, ini);
    SettingsStore store(path);
    const QStringList grades = ListGrades(store);
    // Only keys 1 to 100 count, so G101 is neither listed nor found, and no key is free.
    QCOMPARE(grades.size(), 100);
    QCOMPARE(grades.last(), "G100");
    QCOMPARE(FreeGradeKey(store), std::nullopt);
    QCOMPARE(FindGradeKey(store, "G101"), std::nullopt);
}

void SettingsTest::installedSettings()
{
    TempProgramFolder folder;
    // Reads the Set.ini under Data/self in the folder TempProgramFolder provides and checks the
    // values that file comes with.
    SettingsStore store(folder.file("Data/self/Set.ini"));
    const LoadedSettings loaded = LoadSettings(store);
    QCOMPARE(loaded.FirstGuid, "1");
    QVERIFY(loaded.FullScreenStart);
    QCOMPARE(loaded.AdminPassword, "");
    QCOMPARE(ListGrades(store), QStringList({"一年级"}));
    QVERIFY(!store.readFlag("BasicSet", "BPW", true));
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
