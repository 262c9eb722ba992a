/*
 * Exercises PaperDocument, the in-memory form of one .tpz paper, together with the helpers that
 * list grades and papers and build their paths. Each test writes bytes into a temporary folder,
 * loads them, lists or edits the questions, saves, and then checks the raw bytes or loads the file
 * again. A document must load before anything else; after a failed load every edit and save is
 * refused. listQuestions reports whether it reached the end, and save refuses any paper it could
 * not list whole, keeping both the file and the change in memory. The path tests hold grade names,
 * paper names and links to the data folder.
 */
#include "store/encoding.h"
#include "store/paper.h"
#include "support/bounded.h"
#include "support/disklisting.h"
#include "support/files.h"
#include "support/testdata.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <pugixml.hpp>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// A blank paper: the root holds no children, so it must list completely with zero questions.
const QByteArray kTemplate = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<shijuan>\r\n</shijuan>\r\n";

// Builds one question element in the attribute order Timu, Daan, Tixing, with question and answer
// passed through EncodeText and the type written as given.
QByteArray lesson(const QString& q, const QString& a, const QByteArray& type)
{
    return "<lesson Timu=\"" + EncodeText(q).toLatin1() + "\" Daan=\"" + EncodeText(a).toLatin1()
           + "\" Tixing=\"" + type + "\"/>";
}

// Flattens a listing to "number|question|answer|type" strings, for example "1|25＋17＝|42|0"; an
// empty answer gives two bars in a row.
QStringList summary(const PaperListing& listing)
{
    QStringList out;
    for (const QuestionItem& item : listing.items)
        out << QString("%1|%2|%3|%4").arg(item.number).arg(item.question, item.answer, item.type);
    return out;
}
} // namespace

class PaperTest : public QObject {
    Q_OBJECT
private slots:
    void badFilesFailToLoad_data();
    void badFilesFailToLoad();
    void failedLoadMakesDocumentUnusable();
    void templateListsNothing();
    void roundTripThroughFile();
    void savedFileLayout();
    void readsStoredLineBreaksInEveryForm_data();
    void readsStoredLineBreaksInEveryForm();
    void listingStopsAtMalformedChild_data();
    void listingStopsAtMalformedChild();
    void removeRenumbers();
    void replaceKeepsPlaceAndAttributeOrder();
    void outOfRangeNumbersChangeNothing();
    void saveKeepsEncoding_data();
    void saveKeepsEncoding();
    void failedSaveReportsAndKeepsChange_data();
    void failedSaveReportsAndKeepsChange();
    void saveDeclarationAgreesWithBytes_data();
    void saveDeclarationAgreesWithBytes();
    void unlistedPaperIsNeverSavedOver_data();
    void unlistedPaperIsNeverSavedOver();
    void commentsOutsideTheRootSurviveASave();
    void specialAndHugeFilesFailAtOnce_data();
    void specialAndHugeFilesFailAtOnce();
    void savesFileWithLongestName();
    void listsPapersInNaturalOrder();
    void listPapersOfGrade();
    void storedNamesNeverLeadOutside_data();
    void storedNamesNeverLeadOutside();
    void paperLinksAreNeverFollowedOutOfTheDataFolder();
    void installedTemplateAndSamples();
};

void PaperTest::badFilesFailToLoad_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    // 2048 bytes from a fixed formula, so the row fails the same way on every run.
    QByteArray binary;
    for (int i = 0; i < 2048; ++i)
        binary.append(char((i * 131 + 7) & 0xFF));
    QTest::addRow("missing") << QByteArray() << "missing";
    QTest::addRow("directory") << QByteArray() << "directory";
    QTest::addRow("empty") << QByteArray() << "file";
    QTest::addRow("blank") << QByteArray(" \r\n ") << "file";
    QTest::addRow("declaration_only") << QByteArray("<?xml version=\"1.0\"?>") << "file";
    QTest::addRow("truncated") << kTemplate.left(50) + "<lesson Timu=\"MT" << "file";
    QTest::addRow("unclosed_root") << QByteArray("<shijuan>") + lesson("1＋1＝", "2", "0") << "file";
    QTest::addRow("binary") << binary << "file";
    QTest::addRow("plain_text") << QByteArray("第1题 1+1=2") << "file";
    // The explicit length 8 keeps the NUL byte; without it, QByteArray would stop at the NUL.
    QTest::addRow("nul_bytes") << QByteArray("<a>\0</a>", 8) << "file";
}

void PaperTest::badFilesFailToLoad()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.tpz");
    // kind picks what stands at the path: nothing for "missing", a directory, or a file holding
    // the row's bytes.
    if (kind == "file")
        writeAll(path, bytes);
    else if (kind == "directory")
        QVERIFY(QDir().mkpath(path));
    PaperDocument doc;
    QVERIFY(!doc.load(path));
    QVERIFY(!doc.isLoaded());
    // The error must name the file, and path() still reports it even though the load failed.
    QVERIFY2(doc.errorString().contains(path), qPrintable(doc.errorString()));
    QCOMPARE(doc.path(), path);
}

void PaperTest::failedLoadMakesDocumentUnusable()
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.tpz");
    const QString bad = dir.filePath("bad.tpz");
    writeAll(good, "<r>" + lesson("1＋1＝", "2", "0") + "</r>");
    writeAll(bad, "<r><lesson");
    PaperDocument doc;
    QVERIFY(doc.load(good));
    QCOMPARE(doc.count(), 1);
    // Loading a bad file after a good one drops the good content: count goes back to 0 instead of
    // keeping the old paper.
    QVERIFY(!doc.load(bad));
    QCOMPARE(doc.count(), 0);
    const PaperListing listing = doc.listQuestions();
    QVERIFY(!listing.complete);
    QVERIFY(listing.items.isEmpty());
    // append's result is not checked; the save below must still fail, so nothing appended can
    // reach either file.
    doc.append("2＋2＝", "4", 0);
    QVERIFY(!doc.replace(1, "x", "y", 0));
    QVERIFY(!doc.remove(1));
    QVERIFY(!doc.save());
    // Neither the bad file nor the earlier good one is written by the refused save.
    QCOMPARE(readAll(bad), QByteArray("<r><lesson"));
    QCOMPARE(readAll(good), "<r>" + lesson("1＋1＝", "2", "0") + "</r>");
}

void PaperTest::templateListsNothing()
{
    QTemporaryDir dir;
    writeAll(dir.filePath("t.tpz"), kTemplate);
    PaperDocument doc;
    QVERIFY(doc.load(dir.filePath("t.tpz")));
    QCOMPARE(doc.count(), 0);
    const PaperListing listing = doc.listQuestions();
    // An empty paper is complete, which sets it apart from a paper whose listing broke off.
    QVERIFY(listing.complete);
    QVERIFY(listing.items.isEmpty());
}

void PaperTest::roundTripThroughFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    writeAll(path, kTemplate);
    const QString twenty(20, QChar(0x9898));
    // Blanks and CRLF breaks inside an answer must come back exactly as given.
    const QString fraction = " 3 \r\n──\r\n 4 \r\n";
    {
        PaperDocument doc;
        QVERIFY(doc.load(path));
        doc.append("25＋17＝", "42", 0);
        doc.append(" 1     1 \r\n── ＋ ── ＝\r\n 4     2 ", fraction, 1);
        doc.append("x＋5＝12", "", 2);
        doc.append(twenty, "x=7", 2);
        QCOMPARE(doc.count(), 4);
        QVERIFY2(doc.save(), qPrintable(doc.errorString()));
    }
    PaperDocument doc;
    QVERIFY(doc.load(path));
    const PaperListing listing = doc.listQuestions();
    QVERIFY(listing.complete);
    // Numbers run from 1 in the order of the appends.
    QCOMPARE(summary(listing), QStringList({"1|25＋17＝|42|0", "2| 1     1 \r\n── ＋ ── ＝\r\n 4     2 |" + fraction + "|1",
                                            "3|x＋5＝12||2", "4|" + twenty + "|x=7|2"}));
    // The empty answer is an empty attribute, the 20-character question a broken line.
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.contains("Daan=\"\""));
    // EncodeText breaks the 20-character question into lines, and the saved file writes the CRLF
    // between them as the character references &#13;&#10;.
    QVERIFY(bytes.contains("Timu=\"" + EncodeText(twenty).toLatin1().replace("\r\n", "&#13;&#10;") + "\""));
}

void PaperTest::savedFileLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    // Indentation and newlines between elements are not kept: the save writes the declaration,
    // root and children with nothing between them, keeping the root's name and its attribute.
    writeAll(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<试卷 id=\"7\">\n  "
                   + lesson("1＋1＝", "2", "0") + "\n</试卷>\n");
    PaperDocument doc;
    QVERIFY(doc.load(path));
    // 19 characters become one stored line followed by a trailing break reference, as the expected
    // bytes show.
    doc.append(QString(19, QChar(0x4E00)), "2", 1);
    QVERIFY(doc.save());
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><试卷 id=\"7\">" + lesson("1＋1＝", "2", "0")
                                + "<lesson Timu=\"" + QString(19, QChar(0x4E00)).toUtf8().toBase64()
                                + "&#13;&#10;\" Daan=\"Mg==\" Tixing=\"1\"/></试卷>";
    QCOMPARE(readAll(path), expected);
}

void PaperTest::readsStoredLineBreaksInEveryForm_data()
{
    QTest::addColumn<QByteArray>("separator");
    QTest::addRow("character_references") << QByteArray("&#13;&#10;");
    QTest::addRow("raw_crlf") << QByteArray("\r\n");
    QTest::addRow("raw_lf") << QByteArray("\n");
    QTest::addRow("none") << QByteArray();
}

// The question has 31 characters, more than one stored line, and each row puts a different
// separator where EncodeText put the CRLF; every form, including none, must read back as the same
// text.
void PaperTest::readsStoredLineBreaksInEveryForm()
{
    QFETCH(QByteArray, separator);
    const QString question = QString(30, QChar(0x51CF)) + "＝";  // more than one stored line
    QByteArray timu = EncodeText(question).toLatin1();
    timu.replace("\r\n", separator);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    // The newline and tab around the lesson are whitespace, so unlike "stray text" they do not
    // stop the listing.
    writeAll(path, "<r>\n\t<lesson Timu=\"" + timu + "\" Daan=\"MTI=\" Tixing=\"0\"/>\n</r>");
    PaperDocument doc;
    QVERIFY(doc.load(path));
    const PaperListing listing = doc.listQuestions();
    QVERIFY(listing.complete);
    QCOMPARE(summary(listing), QStringList({"1|" + question + "|12|0"}));
}

void PaperTest::listingStopsAtMalformedChild_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addRow("missing_daan") << QByteArray("<lesson Timu=\"MQ==\" Tixing=\"0\"/>");
    QTest::addRow("missing_timu") << QByteArray("<lesson Daan=\"MQ==\" Tixing=\"0\"/>");
    QTest::addRow("missing_tixing") << QByteArray("<lesson Timu=\"MQ==\" Daan=\"MQ==\"/>");
    QTest::addRow("other_element") << QByteArray("<question Timu=\"MQ==\" Daan=\"MQ==\" Tixing=\"0\"/>");
    QTest::addRow("text") << QByteArray("stray text");
    QTest::addRow("cdata") << QByteArray("<![CDATA[x]]>");
}

// The bad child sits second between two good lessons: the listing keeps the first, stops there and
// names question 2 in its error, never reaching the third.
void PaperTest::listingStopsAtMalformedChild()
{
    QFETCH(QByteArray, second);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    writeAll(path, "<r>" + lesson("1＋1＝", "2", "0") + second + lesson("2＋2＝", "4", "0") + "</r>");
    PaperDocument doc;
    QVERIFY(doc.load(path));
    const PaperListing listing = doc.listQuestions();
    QVERIFY(!listing.complete);
    QCOMPARE(summary(listing), QStringList({"1|1＋1＝|2|0"}));
    QVERIFY2(listing.error.contains("2"), qPrintable(listing.error));
}

void PaperTest::removeRenumbers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    QByteArray body;
    for (int n = 1; n <= 5; ++n)
        body += lesson(QString("Q%1").arg(n), QString::number(n), "0");
    writeAll(path, "<r>" + body + "</r>");
    PaperDocument doc;
    QVERIFY(doc.load(path));
    // Removing question 3 of 5 moves the later ones down: Q4 becomes 3 and Q5 becomes 4.
    QVERIFY(doc.remove(3));
    QVERIFY(doc.save());
    PaperDocument again;
    QVERIFY(again.load(path));
    QCOMPARE(summary(again.listQuestions()), QStringList({"1|Q1|1|0", "2|Q2|2|0", "3|Q4|4|0", "4|Q5|5|0"}));
    // An append after the removal takes number 5, one past the four left.
    again.append("Q6", "6", 2);
    QCOMPARE(again.listQuestions().items.last().number, 5);
    QCOMPARE(again.listQuestions().items.last().question, "Q6");
}

void PaperTest::replaceKeepsPlaceAndAttributeOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    // The second lesson stores its attributes in reverse order; replace must change their values
    // where they stand.
    writeAll(path, "<r>" + lesson("A", "1", "0") + "<lesson Tixing=\"2\" Daan=\"MQ==\" Timu=\"QQ==\"/>"
                       + lesson("C", "3", "0") + "</r>");
    PaperDocument doc;
    QVERIFY(doc.load(path));
    QVERIFY(doc.replace(2, "B", "2", 1));
    // Replacing with an empty answer keeps the element, as the reload shows "3|C2||2".
    QVERIFY(doc.replace(3, "C2", "", 2));
    QVERIFY(doc.save());
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.contains("<lesson Tixing=\"1\" Daan=\"" + EncodeText("2").toLatin1() + "\" Timu=\""
                           + EncodeText("B").toLatin1() + "\"/>"));
    PaperDocument again;
    QVERIFY(again.load(path));
    QCOMPARE(summary(again.listQuestions()), QStringList({"1|A|1|0", "2|B|2|1", "3|C2||2"}));
}

void PaperTest::outOfRangeNumbersChangeNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    writeAll(path, "<r>" + lesson("A", "1", "0") + "</r>");
    PaperDocument doc;
    QVERIFY(doc.load(path));
    // Numbers start at 1: 0, -1 and 2, one past the single question, are all refused and change
    // nothing.
    for (int number : {0, -1, 2}) {
        QVERIFY(!doc.replace(number, "x", "y", 0));
        QVERIFY(!doc.remove(number));
    }
    QCOMPARE(summary(doc.listQuestions()), QStringList({"1|A|1|0"}));
}

void PaperTest::saveKeepsEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("savedStart");
    const QString utf16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><试卷></试卷>";
    // A UTF-16LE file with a byte-order mark; the saved start is the mark followed by "<?xml" with
    // a zero byte after each character, 2 + 5 × 2 = 12 bytes.
    QByteArray le("\xFF\xFE");
    le.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
    QTest::addRow("utf16_bom") << le << QByteArray("\xFF\xFE<\0?\0x\0m\0l\0", 12);
    QTest::addRow("utf8_bom") << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?><r/>")
                              << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?><r>");
    // The single byte E9 in the root name stays one byte, so the file is still Latin-1; "<r/>"
    // opens up because a child is added.
    QTest::addRow("latin1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r\xE9/>")
                            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r\xE9>");
    // Without a declaration, none is added: the save begins with the root.
    QTest::addRow("no_declaration") << QByteArray("<r/>") << QByteArray("<r><lesson");
    // A character Latin-1 cannot hold must not turn into "?": the file becomes UTF-8.
    QTest::addRow("latin1_holding_chinese")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"&#x4E2D;\xE9\"/>")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"\xE4\xB8\xAD\xC3\xA9\">");
    // Not first in the file, the declaration was not heeded: the bytes are UTF-8, and
    // the saved declaration, now first, must say so.
    QTest::addRow("latin1_declared_after_blank_line")
        << QByteArray("\r\n<?xml version=\"1.0\" encoding=\"latin1\"?><r a=\"\xC3\xA9\"/>")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"\xC3\xA9\">");
}

// The reload after the save shows that the saved bytes and their declaration agree.
void PaperTest::saveKeepsEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, savedStart);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    writeAll(path, bytes);
    PaperDocument doc;
    QVERIFY2(doc.load(path), qPrintable(doc.errorString()));
    doc.append("1＋1＝", "2", 0);
    QVERIFY(doc.save());
    const QByteArray saved = readAll(path);
    QVERIFY2(saved.startsWith(savedStart), saved.toHex().constData());
    PaperDocument again;
    QVERIFY(again.load(path));
    QCOMPARE(summary(again.listQuestions()), QStringList({"1|1＋1＝|2|0"}));
}

void PaperTest::failedSaveReportsAndKeepsChange_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("file_replaced_by_directory") << "directory";
    QTest::addRow("folder_removed") << "folder_removed";
    QTest::addRow("read_only_folder") << "read_only";
    QTest::addRow("read_only_file") << "read_only_file";
    QTest::addRow("disk_full") << "disk_full";
}

void PaperTest::failedSaveReportsAndKeepsChange()
{
    QFETCH(QString, how);
    // The two read-only rows return early, passing, when RanAsUnprivilegedChild() is true.
    if (how.startsWith("read_only") && RanAsUnprivilegedChild())
        return;
    QTemporaryDir dir;
    const QString folder = dir.filePath("grade");
    const QString path = folder + "/p.tpz";
    QVERIFY(QDir().mkpath(folder));
    const QByteArray old = "<r>" + lesson("A", "1", "0") + "</r>";
    writeAll(path, old);
    PaperDocument doc;
    QVERIFY(doc.load(path));
    doc.append("B", "2", 0);
    if (how == "directory") {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path + "/inside"));
    } else if (how == "folder_removed") {
        QVERIFY(QDir(folder).removeRecursively());
    } else if (how == "disk_full") {
        // The 50 extra questions make the file larger than the 1024 the DiskFull below lets
        // through.
        for (int n = 0; n < 50; ++n)
            doc.append("1＋1＝", "2", 0);  // more than the full disk takes
    } else if (how == "read_only_file") {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    {
        // DiskFull lives only inside these braces, so its limit is gone before the checks below
        // read the file.
        std::optional<DiskFull> full;
        if (how == "disk_full")
            full.emplace(1024);
        QVERIFY(!doc.save());
    }
    QVERIFY2(doc.errorString().contains(path), qPrintable(doc.errorString()));
    // Permissions are restored so the checks below can read the folder and QTemporaryDir can
    // remove it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (how.startsWith("read_only") || how == "disk_full") {
        QCOMPARE(readAll(path), old);
        // Hidden files are listed too: the failed save must leave nothing beside p.tpz.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"p.tpz"}));
    }
    if (how == "directory")
        QVERIFY(QFileInfo(path + "/inside").isDir());
    // One loaded question and one appended give 2; the disk-full row adds 50 more for 52.
    QCOMPARE(doc.count(), how == "disk_full" ? 52 : 2);  // the change stays in memory
    QVERIFY(doc.isLoaded());
}

void PaperTest::saveDeclarationAgreesWithBytes_data()
{
    // The paper holds "中", which Latin-1 cannot carry, so it is saved as UTF-8; the
    // reader must then take the saved bytes as UTF-8 too.
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("savedStart");
    // Two characters: "中" lies outside Latin-1, "é" inside it.
    const QString zhong = QString::fromUtf8("中é");
    // The misspelt attribute is not an encoding attribute, so the save must write one that says
    // UTF-8.
    QTest::addRow("misspelt_encoding_attribute")
        << QByteArray("<?xml version=\"1.0\" Tixingencoding=\"ISO-8859-1\"?>") << zhong
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r");
    QTest::addRow("stray_attribute_before_the_real_one")
        << QByteArray("<?xml version=\"1.0\" xencoding=\"latin1\" encoding=\"UTF-8\"?>") << zhong
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r");
    // standalone is kept and moves after the new encoding attribute.
    QTest::addRow("standalone_is_kept")
        << QByteArray("<?xml version=\"1.0\" standalone=\"yes\" Tixingencoding=\"ISO-8859-1\"?>") << zhong
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><r");
    // Nothing beyond Latin-1: the file stays Latin-1, its declaration as it was.
    QTest::addRow("misspelt_but_latin1_content")
        << QByteArray("<?xml version=\"1.0\" Tixingencoding=\"ISO-8859-1\"?>") << QString::fromUtf8("é")
        << QByteArray("<?xml version=\"1.0\" Tixingencoding=\"ISO-8859-1\"?><r a=\"\xE9\"");
}

// Each character goes in as a hex character reference, "é" as "&#xe9;", so the input file is plain
// ASCII whatever its declaration says.
void PaperTest::saveDeclarationAgreesWithBytes()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QString, text);
    QFETCH(QByteArray, savedStart);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    QByteArray reference;
    for (const QChar c : text)
        reference += "&#x" + QByteArray::number(c.unicode(), 16) + ";";
    writeAll(path, declaration + "<r a=\"" + reference + "\"/>");
    PaperDocument doc;
    QVERIFY(doc.load(path));
    doc.append("1＋1＝", "2", 0);
    QVERIFY2(doc.save(), qPrintable(doc.errorString()));
    const QByteArray saved = readAll(path);
    QVERIFY2(saved.startsWith(savedStart), saved.constData());
    // Read back as the program reads: the text must come back, not its bytes in Latin-1.
    pugi::xml_document reread;
    // pugixml returns attribute values as UTF-8 strings, so fromUtf8 gives the text back only if
    // it read the saved bytes in their real encoding.
    QVERIFY(reread.load_buffer(saved.constData(), size_t(saved.size()), pugi::parse_default | pugi::parse_declaration));
    QCOMPARE(QString::fromUtf8(reread.document_element().attribute("a").value()), text);
    PaperDocument again;
    QVERIFY(again.load(path));
    QCOMPARE(summary(again.listQuestions()), QStringList({"1|1＋1＝|2|0"}));
}

void PaperTest::unlistedPaperIsNeverSavedOver_data()
{
    QTest::addColumn<QByteArray>("inside");  // stands between the first and second question
    QTest::addColumn<int>("broken");          // the number at which the listing stops, 0: it does not
    QTest::addRow("comment") << QByteArray("<!-- 第二单元 -->") << 2;
    QTest::addRow("processing_instruction") << QByteArray("<?editor note?>") << 2;
    QTest::addRow("text") << QByteArray("stray text") << 2;
    QTest::addRow("other_element") << QByteArray("<title>口算</title>") << 2;
    QTest::addRow("lesson_without_answer") << QByteArray("<lesson Timu=\"MQ==\" Tixing=\"0\"/>") << 2;
    // Beside the root the reader takes what XML does not allow there; the paper lists,
    // but a save could not give those back as they were (found by fuzzing).
    QTest::addRow("second_root_element") << QByteArray("</r><r>text&#13;with a carriage return") << 0;
    QTest::addRow("text_after_the_root") << QByteArray("</r>text&#13;after<r>") << 0;
}

// Rows with broken > 0 stop listing at that number; the two rows beside the root list completely,
// yet a save is refused for every row.
void PaperTest::unlistedPaperIsNeverSavedOver()
{
    QFETCH(QByteArray, inside);
    QFETCH(int, broken);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    const QByteArray before = "<r>" + lesson("1＋1＝", "2", "0") + inside + lesson("2＋2＝", "4", "0") + "</r>";
    writeAll(path, before);
    PaperDocument doc;
    QVERIFY(doc.load(path));
    const PaperListing listing = doc.listQuestions();
    QCOMPARE(listing.complete, broken == 0);
    // The listing keeps the questions before the break: broken 2 leaves one item.
    if (broken > 0)
        QCOMPARE(listing.items.size(), broken - 1);

    doc.append("3＋3＝", "6", 0);
    QVERIFY(!doc.save());
    QVERIFY2(doc.errorString().contains(path), qPrintable(doc.errorString()));
    QVERIFY2(doc.errorString().contains(listing.error), qPrintable(doc.errorString()));
    // Removing a question does not lift the refusal: the second save fails too, and the file keeps
    // its exact bytes.
    QVERIFY(doc.remove(1));
    QVERIFY(!doc.save());
    QCOMPARE(readAll(path), before);
    // The refused saves leave no other file, hidden or not, in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"p.tpz"}));
}

// Comments before and after the root survive the save byte for byte, whereas a comment between
// questions stops the listing.
void PaperTest::commentsOutsideTheRootSurviveASave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    writeAll(path, "<?xml version=\"1.0\"?><!-- 老师自己做的 --><r>" + lesson("A", "1", "0") + "</r><!-- end -->");
    PaperDocument doc;
    QVERIFY(doc.load(path));
    QVERIFY(doc.listQuestions().complete);
    doc.append("B", "2", 0);
    QVERIFY2(doc.save(), qPrintable(doc.errorString()));
    const QByteArray saved = readAll(path);
    QVERIFY(saved.startsWith("<?xml version=\"1.0\"?><!-- 老师自己做的 --><r>"));
    QVERIFY(saved.endsWith("</r><!-- end -->"));
}

void PaperTest::specialAndHugeFilesFailAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("bytes");
    QTest::addRow("fifo") << "fifo" << qint64(0);
    // 2 × 1024³ = 2147483648 bytes, made sparse so the test needs no real disk space.
    QTest::addRow("sparse_2_gb") << "sparse" << qint64(2) * 1024 * 1024 * 1024;
    // One byte past kMaxPaperBytes is refused by its size alone.
    QTest::addRow("one_byte_over_the_limit") << "sparse" << kMaxPaperBytes + 1;
    QTest::addRow("folder") << "folder" << qint64(0);
}

void PaperTest::specialAndHugeFilesFailAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(qint64, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    if (kind == "fifo")
        QVERIFY(MakeFifo(path));
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(MakeSparseFile(path, bytes));
    PaperDocument doc;
    bool loaded = true;
    // Seconds would mean the file was read (or waited on); the refusal needs none.
    QVERIFY2(FinishesWithin(3000, [&] { loaded = doc.load(path); }, [&] { UnblockFifo(path); }),
             "loading waited");
    QVERIFY(!loaded);
    QVERIFY(!doc.isLoaded());
    QVERIFY(doc.errorString().contains(path));
    // After the refused load, save is refused as well.
    QVERIFY(!doc.save());
}

void PaperTest::savesFileWithLongestName()
{
    // 82 Chinese characters and ".tpz" come near the longest name the file system takes;
    // the paper must still save again and again.
    QTemporaryDir dir;
    // 82 characters at 3 UTF-8 bytes each plus ".tpz" make 250 bytes.
    const QString path = dir.filePath(QString(82, QChar(0x5377)) + ".tpz");
    writeAll(path, kTemplate);
    QVERIFY(QFileInfo::exists(path));
    PaperDocument doc;
    QVERIFY(doc.load(path));
    for (int n = 1; n <= 2; ++n) {
        doc.append("1＋1＝", "2", 0);
        QVERIFY2(doc.save(), qPrintable(doc.errorString()));
    }
    PaperDocument again;
    QVERIFY(again.load(path));
    QCOMPARE(again.count(), 2);
    // After two saves the folder still holds the single paper.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void PaperTest::listsPapersInNaturalOrder()
{
    QTemporaryDir dir;
    // Only regular files ending in .tpz, in any case, are listed, with the suffix dropped;
    // "readme.txt", "x.tpz.bak", ".tpz" with nothing before it, and the folder "folder.tpz" are
    // left out.
    for (const char* name : {"第10套.tpz", "第2套.tpz", "第1套.tpz", "b.TPZ", "A.tpz", "a1.tpz", "a01.tpz",
                             "readme.txt", "x.tpz.bak", ".tpz", "第２０套.tpz"})
        writeAll(dir.filePath(QString::fromUtf8(name)), "<r/>");
    QVERIFY(QDir().mkpath(dir.filePath("folder.tpz")));
    // Natural order: "第２０套" sorts after "第10套" because 20 is more than 10, and "a01" before "a1"
    // for its leading zero.
    QCOMPARE(ListPapersIn(dir.path()),
             QStringList({"A", "a01", "a1", "b", "第1套", "第2套", "第10套", "第２０套"}));
    // A missing folder lists nothing rather than failing.
    QCOMPARE(ListPapersIn(dir.filePath("missing")), QStringList());
}

void PaperTest::listPapersOfGrade()
{
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    folder.writeFile("Data/ShiJuan/二年级/第1套.tpz", kTemplate);
    QCOMPARE(ListPapers("二年级"), QStringList({"第1套"}));
    QCOMPARE(ListPapers("三年级"), QStringList());
    PaperDocument doc;
    QVERIFY(doc.load(PaperPath("二年级", "第1套")));
    // Both sides are made canonical, since PaperPath may spell the same file differently from the
    // test folder.
    QCOMPARE(QFileInfo(PaperPath("二年级", "第1套")).canonicalFilePath(),
             QFileInfo(folder.file("Data/ShiJuan/二年级/第1套.tpz")).canonicalFilePath());
}

void PaperTest::storedNamesNeverLeadOutside_data()
{
    // Beside the data folder lies "outside/x" with a paper of its own; a grade name from the
    // settings file must never list it, load it or save into it.
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QStringList>("papers");
    QTest::addRow("plain grade") << "一年级" << QStringList({"第1套"});
    QTest::addRow("climbing to outside") << "../../outside/x" << QStringList();
    QTest::addRow("climbing further") << "../../../outside/x" << QStringList();
    QTest::addRow("climbing through a grade") << "一年级/../../../outside/x" << QStringList();
    QTest::addRow("windows separators") << "..\\..\\outside\\x" << QStringList();
    QTest::addRow("parent") << ".." << QStringList();
    QTest::addRow("three dots") << "..." << QStringList();
    QTest::addRow("absolute path") << "@/outside/x" << QStringList();
    QTest::addRow("grade folder is a link outside") << "外链" << QStringList();
    QTest::addRow("grade folder is a link to another grade") << "内链" << QStringList({"第1套"});
}

void PaperTest::storedNamesNeverLeadOutside()
{
    QFETCH(QString, grade);
    QFETCH(QStringList, papers);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    // An '@' row is made absolute at run time, as the temporary folder is not known when the table
    // is filled.
    if (grade.startsWith('@'))
        grade = folder.path() + grade.mid(1);
    folder.writeFile("Data/ShiJuan/一年级/第1套.tpz", kTemplate);
    folder.writeFile("outside/x/第1套.tpz", kTemplate);
    folder.writeFile("outside/x/外面.tpz", kTemplate);
    // 外链 is an absolute link to outside/x; 内链 below is a relative link to the grade 一年级 beside it.
    QVERIFY(QFile::link(folder.file("outside/x"), folder.file("Data/ShiJuan/外链")));
    QVERIFY(QFile::link("一年级", folder.file("Data/ShiJuan/内链")));

    QCOMPARE(ListPapers(grade), papers);
    // GradeFolder refuses exactly the grades that list nothing.
    QCOMPARE(GradeFolder(grade).isEmpty(), papers.isEmpty());
    const QString path = PaperPath(grade, "第1套");
    QCOMPARE(path.isEmpty(), papers.isEmpty());
    // With the path refused, load and save on the empty path both fail.
    if (papers.isEmpty()) {
        PaperDocument doc;
        QVERIFY(!doc.load(path));
        QVERIFY(!doc.save());
    }
    // Paper names are held to the same rule.
    QVERIFY(PaperPath("一年级", "../../../outside/x/第1套").isEmpty());
    QVERIFY(PaperPath("一年级", "..").isEmpty());
    QVERIFY(!PaperPath("一年级", "第1套").isEmpty());
}

void PaperTest::paperLinksAreNeverFollowedOutOfTheDataFolder()
{
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    folder.writeFile("Data/ShiJuan/一年级/第1套.tpz", kTemplate);
    folder.writeFile("Data/ShiJuan/二年级/第1套.tpz", kTemplate);
    folder.writeFile("outside/notes.txt", "private notes");
    folder.writeFile("outside/p.tpz", kTemplate);
    const QString grade = folder.file("Data/ShiJuan/一年级/");
    QVERIFY(QFile::link(folder.file("outside/notes.txt"), grade + "外面.tpz"));
    // Two links leave the data folder, an absolute one to a text file and a relative one that
    // climbs to a paper; the third stays inside and points into 二年级.
    QVERIFY(QFile::link("../../../outside/p.tpz", grade + "外面的试卷.tpz"));
    QVERIFY(QFile::link("../二年级/第1套.tpz", grade + "二年级的.tpz"));
    // Snapshot of the outside tree, compared at the end to show that nothing outside was written.
    const QStringList outsideBefore = ListTree(folder.file("outside"));

    // Listed as entries, so they can be seen and deleted; never read or written through.
    QCOMPARE(ListPapers("一年级"), QStringList({"二年级的", "外面", "外面的试卷", "第1套"}));
    for (const char* paper : {"外面", "外面的试卷"}) {
        PaperDocument doc;
        QVERIFY(!doc.load(PaperPath("一年级", paper)));
        // The refusal carries the program's fixed message about the data folder.
        QVERIFY2(doc.errorString().contains("数据文件夹以外"), qPrintable(doc.errorString()));
    }
    // A link inside the data folder is followed.
    PaperDocument doc;
    QVERIFY(doc.load(PaperPath("一年级", "二年级的")));
    doc.append("1＋1＝", "2", 0);
    // The save writes through the link into 二年级's paper, and the link itself stays a link.
    QVERIFY(doc.save());
    PaperDocument other;
    QVERIFY(other.load(folder.file("Data/ShiJuan/二年级/第1套.tpz")));
    QCOMPARE(other.count(), 1);
    QVERIFY(QFileInfo(grade + "二年级的.tpz").isSymLink());
    QCOMPARE(ListTree(folder.file("outside")), outsideBefore);
}

// The installed template lists nothing; each of the three installed first-grade samples lists at
// least 10 questions, their first questions have types 0, 1 and 2 in listing order, and a save
// leaves every byte as it was.
void PaperTest::installedTemplateAndSamples()
{
    TempProgramFolder folder;
    PaperDocument doc;
    QVERIFY(doc.load(folder.file("Data/self/basicSJ.tpz")));
    QCOMPARE(doc.count(), 0);
    const QStringList papers = ListPapers("一年级");
    QCOMPARE(papers.size(), 3);
    QList<int> types;
    for (const QString& paper : papers) {
        const QString path = PaperPath("一年级", paper);
        const QByteArray before = readAll(path);
        QVERIFY(doc.load(path));
        const PaperListing listing = doc.listQuestions();
        QVERIFY(listing.complete);
        QVERIFY(listing.items.size() >= 10);
        types << listing.items.first().type.toInt();
        // What the program's own writer produces: saving changes no byte.
        QVERIFY(doc.save());
        QCOMPARE(readAll(path), before);
    }
    QCOMPARE(types, QList<int>({0, 1, 2}));
}

QTEST_GUILESS_MAIN(PaperTest)
#include "paper_test.moc"
