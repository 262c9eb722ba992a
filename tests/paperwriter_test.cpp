/*
 * Tests that writing questions into a paper file, either appending to an existing paper or
 * creating a new one from a template, succeeds with an empty message or fails with a non-empty one
 * and leaves the files as they were. Each slot gets a fresh temporary folder from init holding
 * only the template. Results are checked by loading the paper back through PaperDocument and
 * comparing flattened question|answer|type strings. Failures are forced by a missing file, an
 * existing target, or a DiskFull object kept alive around the write.
 */
#include "drill/course.h"
#include "drill/generator.h"
#include "drill/presets.h"
#include "store/paper.h"
#include "store/paperwriter.h"
#include "support/files.h"
#include "support/testdata.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A paper with no questions and CRLF line ends, used both as the template and as the starting
// paper.
const QByteArray kTemplate = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<shijuan>\r\n</shijuan>\r\n";

// The second entry holds fraction text with CRLF breaks and padding spaces, so a round trip must
// keep embedded line breaks and spaces exactly.
const QList<NewQuestion> kBatch = {
    {QStringLiteral("25＋17＝"), QStringLiteral("42"), 0},
    {QStringLiteral("  1       2\r\n── ＋ ── ＝\r\n  5       5"), QStringLiteral(" 3 \r\n──\r\n 5 \r\n"), 1},
    {QStringLiteral("3x＋5＝26"), QStringLiteral("x=7"), 2},
};

// If the load fails this returns the single entry "not loaded", so a comparison fails visibly
// instead of matching an empty list.
QStringList Summary(const QString& path)
{
    PaperDocument doc;
    if (!doc.load(path))
        return {QStringLiteral("not loaded")};
    QStringList out;
    for (const QuestionItem& item : doc.listQuestions().items)
        out << item.question + "|" + item.answer + "|" + item.type;
    return out;
}

// The type goes through QString::number, so type 1 becomes "1" and matches the string that Summary
// reads back.
QStringList Expected(const QList<NewQuestion>& questions)
{
    QStringList out;
    for (const NewQuestion& q : questions)
        out << q.question + "|" + q.answer + "|" + QString::number(q.type);
    return out;
}

} // namespace

class PaperWriterTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void appendsAfterTheLastQuestion();
    void appendToAMissingPaperFails();
    void templateOfTheDataFolder();
    void generatedPaperTakenInTheTestRoom();
    void fullDiskLeavesThePaperAsItWas();
    void createsANewPaperWhole();
    void neverOverwritesAPaper();
    void failedCreationLeavesNothing();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString templatePath_;
    QString path(const QString& name) const { return dir_->path() + "/" + name; }
};

// Runs before every test slot, so the folder-listing checks can expect basicSJ.tpz as the only
// file present beforehand.
void PaperWriterTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    templatePath_ = path("basicSJ.tpz");
    writeAll(templatePath_, kTemplate);
}

void PaperWriterTest::appendsAfterTheLastQuestion()
{
    const QString paper = path("第1套.tpz");
    writeAll(paper, kTemplate);
    // The second append must land after the first question, giving "1＋1＝|2|0" followed by the
    // three kBatch rows in order.
    QCOMPARE(AppendToPaper(paper, {{QStringLiteral("1＋1＝"), QStringLiteral("2"), 0}}), QString());
    QCOMPARE(AppendToPaper(paper, kBatch), QString());
    QCOMPARE(Summary(paper), QStringList{"1＋1＝|2|0"} + Expected(kBatch));
}

void PaperWriterTest::templateOfTheDataFolder()
{
    const TempProgramFolder folder;
    const QString paper = folder.file("Data/ShiJuan/新试卷.tpz");
    QCOMPARE(CreatePaperWith(PaperTemplatePath(), paper, kBatch), QString());
    QCOMPARE(Summary(paper), Expected(kBatch));
}

// A new paper of 20 questions of 20以内进位加法 and 30 of 表内乘法, taken as a test by
// typing the stored answers: 50 of 50 right.
void PaperWriterTest::generatedPaperTakenInTheTestRoom()
{
    const TempProgramFolder folder;
    QList<Section> sections;
    for (const Preset& p : BuiltInPresets()) {
        if (p.name == QStringLiteral("20以内进位加法") || p.name == QStringLiteral("表内乘法"))
            sections += p.sections;
    }
    // Both preset names must be found, together giving exactly two sections; their counts 20 and
    // 30 make the 50 checked below.
    QCOMPARE(sections.size(), 2);
    sections[0].count = 20;
    sections[1].count = 30;
    const GeneratedPaper generated = GeneratePaper(sections, NewSeed());
    QVERIFY2(generated.ok(), qPrintable(generated.refusal));
    const QString paper = PaperPath(QStringLiteral("一年级"), QStringLiteral("自动出题"));
    QCOMPARE(CreatePaperWith(PaperTemplatePath(), paper, PaperQuestions(generated.questions)), QString());
    QVERIFY(ListPapers(QStringLiteral("一年级")).contains(QStringLiteral("自动出题")));

    PaperDocument doc;
    QVERIFY(doc.load(paper));
    TestCourse course;
    for (const QuestionItem& item : doc.listQuestions().items)
        course.addQuestion(item);
    course.start();
    QCOMPARE(course.total(), 50);
    for (int i = 0; i < course.total(); ++i) {
        course.select(i);
        AnswerBoxes boxes;
        // Typing each question's stored answer must score right, so all 50 are answered and all 50
        // are right.
        boxes.key = course.currentRow().answer;
        QVERIFY(course.submit(boxes).right());
    }
    QCOMPARE(course.answered(), 50);
    QCOMPARE(course.right(), 50);
}

void PaperWriterTest::appendToAMissingPaperFails()
{
    // A missing paper gives an error, and the append does not create the file.
    QVERIFY(!AppendToPaper(path("nothing.tpz"), kBatch).isEmpty());
    QVERIFY(!QFile::exists(path("nothing.tpz")));
}

// The batch is written in one save: a save that cannot finish leaves the old paper.
void PaperWriterTest::fullDiskLeavesThePaperAsItWas()
{
    const QString paper = path("第1套.tpz");
    writeAll(paper, kTemplate);
    QList<NewQuestion> many;
    // Two hundred questions make the save larger than the 2048 allowed while full is alive.
    for (int i = 0; i < 200; ++i)
        many.append({QStringLiteral("%1＋1＝").arg(i), QString::number(i + 1), 0});
    QString why;
    {
        const DiskFull full(2048);
        why = AppendToPaper(paper, many);
    }
    QVERIFY(!why.isEmpty());
    // After the failed save the paper's bytes still equal the template exactly.
    QCOMPARE(readAll(paper), kTemplate);
}

void PaperWriterTest::createsANewPaperWhole()
{
    const QString paper = path("自动出题1.tpz");
    QCOMPARE(CreatePaperWith(templatePath_, paper, kBatch), QString());
    QCOMPARE(Summary(paper), Expected(kBatch));
    // nothing else is left in the folder
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"basicSJ.tpz", "自动出题1.tpz"}));
    QCOMPARE(readAll(templatePath_), kTemplate);
}

void PaperWriterTest::neverOverwritesAPaper()
{
    const QString paper = path("第1套.tpz");
    writeAll(paper, "mine");
    // An existing file yields this exact message and keeps its "mine" content.
    QCOMPARE(CreatePaperWith(templatePath_, paper, kBatch), QStringLiteral("已经有“第1套.tpz”这个文件了，不能覆盖。"));
    QCOMPARE(readAll(paper), QByteArray("mine"));
}

void PaperWriterTest::failedCreationLeavesNothing()
{
    const QString paper = path("新试卷.tpz");
    // A missing template fails first; the disk-full attempt below fails too, and afterwards only
    // the template remains in the folder.
    QVERIFY(!CreatePaperWith(path("no-template.tpz"), paper, kBatch).isEmpty());
    QList<NewQuestion> many;
    for (int i = 0; i < 200; ++i)
        many.append({QStringLiteral("%1＋1＝").arg(i), QString::number(i + 1), 0});
    {
        const DiskFull full(2048);
        QVERIFY(!CreatePaperWith(templatePath_, paper, many).isEmpty());
    }
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"basicSJ.tpz"});
}

// The appless main creates no application object.
QTEST_APPLESS_MAIN(PaperWriterTest)
#include "paperwriter_test.moc"
