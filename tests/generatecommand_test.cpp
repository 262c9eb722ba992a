/*
 * Tests the "generate" command against a throwaway folder built by Fixture. The folder holds a
 * copied template, presets files with two presets, with one, and damaged, an optional data-folder
 * presets file, a three-question paper, a non-paper and a folder named like a paper. Fixture::run
 * parses arguments with the command's own options, points the request at that folder and calls
 * RunGenerate, which returns an exit code with output and error lines. Each outcome row checks the
 * code, a printed phrase, that refusals change nothing on disk, and that every stored answer of a
 * written paper is judged right when typed into its boxes. The last test starts the built program
 * as a child process with no display.
 */
#include "app/commandline.h"
#include "app/generatecommand.h"
#include "drill/generator.h"
#include "drill/judge.h"
#include "drill/presets.h"
#include "store/fraction.h"
#include "store/datapaths.h"
#include "store/paper.h"
#include "store/paperwriter.h"
#include "store/presetfile.h"
#include "support/files.h"
#include "support/testdata.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// "zentaro generate": what it prints, how it ends and what it leaves on disk, for every
// way it can go; then the real program, started without a display.

namespace {

// The boxes a pupil types the stored answer into, as the test room shows them.
AnswerBoxes BoxesFor(const QString& answer, int type)
{
    // Types that IsFractionType rejects put the whole answer into the single key box.
    AnswerBoxes boxes;
    if (!IsFractionType(type)) {
        boxes.key = answer;
        return boxes;
    }
    // The layout is chosen from the answer text itself, so a mixed answer also fills the whole
    // box.
    const bool mixed = ChooseFractionLayout(answer) == FractionLayout::Mixed;
    const FractionParts parts = SplitFractionAnswer(answer);
    // An answer that does not split as a fraction, such as a plain whole number, goes into the
    // whole box in the mixed layout and into the numerator box otherwise.
    if (!parts.isFraction) {
        (mixed ? boxes.whole : boxes.numerator) = parts.number;
        return boxes;
    }
    boxes.numerator = parts.numerator;
    boxes.denominator = parts.denominator;
    if (mixed)
        boxes.whole = parts.whole;
    return boxes;
}

// The questions of a paper; nullopt when it cannot be loaded or listed.
std::optional<QList<QuestionItem>> Questions(const QString& path)
{
    PaperDocument doc;
    if (!doc.load(path))
        return std::nullopt;
    // A listing that is not complete counts as a failure, so a paper that only partly lists cannot
    // pass a count check.
    const PaperListing listing = doc.listQuestions();
    if (!listing.complete)
        return std::nullopt;
    return listing.items;
}

// Every stored answer of the paper is judged right when typed; the failures otherwise.
QStringList WronglyJudged(const QList<QuestionItem>& items)
{
    QStringList wrong;
    for (const QuestionItem& item : items) {
        // The type is stored as text; toInt gives 0 for text that is not a number.
        const int type = item.type.toInt();
        // Each failure is kept as question and answer, so a failing compare shows which items were
        // judged wrong.
        if (!JudgeAnswer(item.answer, type, BoxesFor(item.answer, type)).right())
            wrong << item.question + " → " + item.answer;
    }
    return wrong;
}

Section Simple(SectionKind kind, int count, IntRange operands)
{
    Section s;
    s.kind = kind;
    s.count = count;
    // Starts from the kind's default rules, replaces the operands with the given range and clears
    // the result rule.
    s.rules = DefaultRules(kind);
    s.rules.operands = {operands};
    s.rules.result.reset();
    return s;
}

// These names go into the fixture's presets files; listNamesEveryPreset expects the first two
// after the built-in names, in this order.
const QString kOwnPreset = QStringLiteral("我的两位数加法");
const QString kTwoParts = QStringLiteral("两部分");
const QString kSingle = QStringLiteral("只有一个");

// A temporary folder with the template, presets files of each kind and an existing paper.
struct Fixture {
    // QTemporaryDir deletes the folder and everything in it when the fixture goes out of scope.
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.path() + "/" + name; }

    void make(const QString& dataPresets)
    {
        // A QVERIFY failing in this void helper returns only from make, so callers must check
        // QTest::currentTestFailed before going on.
        QVERIFY(QFile::copy(QStringLiteral(ZENTARO_DATA_DIR "/self/basicSJ.tpz"), path("template.tpz")));
        PresetFile own(path("own.json"));
        QVERIFY(own.load());
        // put returns an empty string on success, so a non-empty result shows why the preset was
        // not stored.
        QCOMPARE(own.put({kOwnPreset, SectionsToJson({Simple(SectionKind::Addition, 5, {10, 99})})}), QString());
        QCOMPARE(own.put({kTwoParts, SectionsToJson({Simple(SectionKind::Addition, 3, {10, 99}),
                                                     Simple(SectionKind::Multiplication, 4, {2, 9})})}),
                 QString());
        PresetFile single(path("single.json"));
        QVERIFY(single.load());
        QCOMPARE(single.put({kSingle, SectionsToJson({Simple(SectionKind::Multiplication, 4, {2, 9})})}), QString());
        // The JSON is cut off after its first field, so this file cannot be parsed.
        writeAll(path("broken.json"), "{\"format\": \"zentaro-presets\", ");
        // dataPresets decides what the data folder's presets file is: nothing for an empty value,
        // a copy of own.json, or a copy of the damaged file.
        if (dataPresets == "own")
            QVERIFY(QFile::copy(path("own.json"), path("ChuTiFangAn.json")));
        else if (dataPresets == "broken")
            QVERIFY(QFile::copy(path("broken.json"), path("ChuTiFangAn.json")));
        // old.tpz starts with three questions of type 0. Appending five gives the eight that
        // existing_appended expects, and outcomes subtracts these three when counting printed
        // lines.
        QCOMPARE(CreatePaperWith(path("template.tpz"), path("old.tpz"),
                                 {{QStringLiteral("1＋1＝"), QStringLiteral("2"), 0},
                                  {QStringLiteral("2＋2＝"), QStringLiteral("4"), 0},
                                  {QStringLiteral("3＋3＝"), QStringLiteral("6"), 0}}),
                 QString());
        // notes.tpz has a paper suffix but is not a paper, and folder.tpz is a folder; both are
        // there so that --out can meet them.
        writeAll(path("notes.tpz"), "not a paper\n");
        QVERIFY(QDir().mkdir(path("folder.tpz")));
    }

    // Parses `arguments` (after "zentaro generate"; "@" stands for the folder) as the
    // program's command line does and runs the command with this folder's data files.
    CommandOutcome run(QStringList arguments) const
    {
        // Every "@" in every argument becomes the folder path, so "@/new.tpz" names a file inside
        // the fixture.
        for (QString& a : arguments)
            a.replace(QLatin1Char('@'), dir.path());
        QCommandLineParser parser;
        AddGenerateOptions(parser);
        // A parse failure returns -1, a code no row expects, with the parser's error as the only
        // error line.
        if (!parser.parse(QStringList{"zentaro", "generate"} + arguments))
            return {-1, {}, {parser.errorText()}};
        GenerateRequest request = GenerateRequestFrom(parser);
        // These are set after parsing so that the request always reads this fixture's presets file
        // and template, whatever the arguments say.
        request.presetsFile = path("ChuTiFangAn.json");
        request.templatePath = path("template.tpz");
        return RunGenerate(request);
    }

    QStringList entries() const
    {
        // Hidden entries are included so that a leftover hidden temporary file would change the
        // listing and fail the comparison.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

class GenerateCommandTest : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void listNamesEveryPreset();
    void printedLinesAreThePaper_data();
    void printedLinesAreThePaper();
    void printedSeedMakesThePaperAgain();
    void readOnlyFolderIsRefused();
    void helpShowsTheCommand();
    void realProgramWithoutDisplay();
};

void GenerateCommandTest::outcomes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("dataPresets");  // the data folder's presets file: "", "own" or "broken"
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");         // part of what is printed, on either stream
    QTest::addColumn<QString>("paper");        // a paper to look at afterwards
    QTest::addColumn<int>("questions");        // its questions then; -1: there is none

    // An empty dataPresets means the data folder has no presets file of its own.
    const QString none;
    const auto row = [](const char* name, QStringList arguments, const QString& dataPresets, int exitCode,
                        const char* says, const char* paper = "new.tpz", int questions = -1) {
        QTest::addRow("%s", name) << arguments << dataPresets << exitCode << QString::fromUtf8(says)
                                  << QString::fromUtf8(paper) << questions;
    };

    // Papers written.
    row("new_paper", {"--preset", "表内乘法", "--count", "5", "--seed", "7", "--out", "@/new.tpz"}, none, 0,
        "种子：7", "new.tpz", 5);
    // Without --count the preset's own count is used, here 20 questions.
    row("preset_count", {"--preset", "20以内进位加法", "--seed", "1", "--out", "@/new.tpz"}, none, 0, "共20道题",
        "new.tpz", 20);
    row("new_seed_when_none", {"--preset", "表内乘法", "--count", "3", "--out", "@/new.tpz"}, none, 0, "种子：",
        "new.tpz", 3);
    // The seed is accepted up to 18446744073709551615, which is 2^64 − 1; seed_overflows below
    // uses one more and is refused.
    row("largest_seed", {"--preset", "表内乘法", "--count", "3", "--seed", "18446744073709551615", "--out", "@/new.tpz"},
        none, 0, "种子：18446744073709551615", "new.tpz", 3);
    row("upper_case_suffix", {"--preset", "表内乘法", "--count", "3", "--out", "@/NEW.TPZ"}, none, 0, "NEW.TPZ",
        "NEW.TPZ", 3);
    row("own_preset_of_the_data_folder", {"--preset", "我的两位数加法", "--out", "@/new.tpz"}, "own", 0,
        "出题方案：我的两位数加法", "new.tpz", 5);
    row("builtin_beside_a_damaged_presets_file", {"--preset", "表内乘法", "--count", "3", "--out", "@/new.tpz"},
        "broken", 0, "已经损坏", "new.tpz", 3);
    // With --rules the file's presets are used; own.json's two-part preset makes 3 + 4 = 7
    // questions, and a file holding a single preset needs no --preset at all.
    row("rules_file_preset", {"--rules", "@/own.json", "--preset", "我的两位数加法", "--out", "@/new.tpz"}, none, 0,
        "共5道题", "new.tpz", 5);
    row("rules_file_two_sections", {"--rules", "@/own.json", "--preset", "两部分", "--out", "@/new.tpz"}, none, 0,
        "共7道题", "new.tpz", 7);
    row("rules_file_of_one_preset", {"--rules", "@/single.json", "--out", "@/new.tpz"}, none, 0,
        "出题方案：只有一个", "new.tpz", 4);
    // Built-in presets stay available beside a --rules file.
    row("rules_file_builtin_preset", {"--rules", "@/single.json", "--preset", "表内乘法", "--count", "2", "--out",
                                      "@/new.tpz"},
        none, 0, "共2道题", "new.tpz", 2);
    // Appending to old.tpz adds five questions to its three; with --append a missing paper is
    // created instead of refused.
    row("existing_appended", {"--preset", "表内乘法", "--count", "5", "--append", "--out", "@/old.tpz"}, none, 0,
        "加在试卷", "old.tpz", 8);
    row("append_makes_a_missing_paper", {"--preset", "表内乘法", "--count", "5", "--append", "--out", "@/new.tpz"},
        none, 0, "已写成新试卷", "new.tpz", 5);

    // Refused: nothing written.
    row("unknown_preset", {"--preset", "十以内乘法", "--out", "@/new.tpz"}, none, 1,
        "没有名为“十以内乘法”的出题方案。用 zentaro generate --list");
    // The rows from here on expect exit code 1 for refusals found while running, and exit code 2
    // for bad arguments.
    row("unknown_preset_beside_a_damaged_file", {"--preset", "我的两位数加法", "--out", "@/new.tpz"}, "broken", 1,
        "已经损坏");
    // --rules replaces the data folder's presets file: the own preset is not found, even though
    // the data folder's file has it.
    row("rules_file_replaces_the_data_folders", {"--rules", "@/single.json", "--preset", "我的两位数加法", "--out",
                                                 "@/new.tpz"},
        "own", 1, "没有名为“我的两位数加法”");
    row("impossible_count", {"--preset", "20以内进位加法", "--count", "100", "--out", "@/new.tpz"}, none, 1,
        "最多只有");
    row("impossible_count_own_preset", {"--rules", "@/own.json", "--preset", "我的两位数加法", "--count", "5000", "--out",
                                    "@/new.tpz"},
        none, 1, "最多只有");
    // A count is accepted only as plain digits from 1 to 10000: words, signs, zero, 10001 and
    // values too large to store are all refused with code 2.
    row("count_not_a_number", {"--preset", "表内乘法", "--count", "五", "--out", "@/new.tpz"}, none, 2,
        "题目数量“五”不对");
    row("count_negative", {"--preset", "表内乘法", "--count=-3", "--out", "@/new.tpz"}, none, 2, "题目数量“-3”不对");
    row("count_with_sign", {"--preset", "表内乘法", "--count", "+3", "--out", "@/new.tpz"}, none, 2, "题目数量");
    row("count_zero", {"--preset", "表内乘法", "--count", "0", "--out", "@/new.tpz"}, none, 2, "1到10000");
    row("count_too_large", {"--preset", "表内乘法", "--count", "10001", "--out", "@/new.tpz"}, none, 2, "1到10000");
    row("count_overflows", {"--preset", "表内乘法", "--count", "99999999999", "--out", "@/new.tpz"}, none, 2,
        "题目数量");
    // --count is refused for a preset with two sections.
    row("count_of_two_sections", {"--rules", "@/own.json", "--preset", "两部分", "--count", "5", "--out", "@/new.tpz"},
        none, 2, "有2部分题目");
    row("seed_not_a_number", {"--preset", "表内乘法", "--seed", "abc", "--out", "@/new.tpz"}, none, 2,
        "种子“abc”不对");
    row("seed_negative", {"--preset", "表内乘法", "--seed=-1", "--out", "@/new.tpz"}, none, 2, "种子“-1”不对");
    row("seed_decimal", {"--preset", "表内乘法", "--seed", "1.5", "--out", "@/new.tpz"}, none, 2, "种子");
    row("seed_overflows", {"--preset", "表内乘法", "--seed", "18446744073709551616", "--out", "@/new.tpz"}, none, 2,
        "种子");
    row("no_out", {"--preset", "表内乘法"}, none, 2, "请用 --out");
    row("no_preset", {"--out", "@/new.tpz"}, none, 2, "请用 --preset");
    row("rules_file_of_two_needs_preset", {"--rules", "@/own.json", "--out", "@/new.tpz"}, none, 2, "有2个方案");
    // The paper column is set for these refusals so that the row's check also confirms that
    // nothing appeared under that name.
    row("not_a_paper_name", {"--preset", "表内乘法", "--out", "@/new.txt"}, none, 2, ".tpz 结尾", "new.txt");
    row("suffix_alone", {"--preset", "表内乘法", "--out", "@/.tpz"}, none, 2, ".tpz 结尾", ".tpz");
    row("unsafe_name", {"--preset", "表内乘法", "--out", "@/a?b.tpz"}, none, 2, "不能用", "a?b.tpz");
    row("hidden_name", {"--preset", "表内乘法", "--out", "@/.new.tpz"}, none, 2, "不能用", ".new.tpz");
    row("folder_missing", {"--preset", "表内乘法", "--out", "@/nowhere/new.tpz"}, none, 1, "不存在",
        "nowhere/new.tpz");
    // /proc is used as a place where no file can be created.
    row("unwritable_folder", {"--preset", "表内乘法", "--out", "/proc/zentaro-generate-test.tpz"}, none, 1,
        "没有写成");
    row("out_is_a_folder", {"--preset", "表内乘法", "--append", "--out", "@/folder.tpz"}, none, 1, "是一个文件夹",
        "folder.tpz");
    // Questions stays 3 here so that the refused paper is loaded afterwards and must still hold
    // its original three questions.
    row("existing_refused", {"--preset", "表内乘法", "--out", "@/old.tpz"}, none, 1, "已经存在，没有改动", "old.tpz",
        3);
    row("append_to_something_else", {"--preset", "表内乘法", "--append", "--out", "@/notes.tpz"}, none, 1,
        "没有写成", "notes.tpz");
    row("rules_file_missing", {"--rules", "@/none.json", "--preset", "表内乘法", "--out", "@/new.tpz"}, none, 1,
        "找不到出题方案文件");
    row("rules_file_damaged", {"--rules", "@/broken.json", "--preset", "表内乘法", "--out", "@/new.tpz"}, none, 1,
        "已经损坏");
    row("rules_file_is_a_folder", {"--rules", "@", "--preset", "表内乘法", "--out", "@/new.tpz"}, none, 1,
        "找不到出题方案文件");
    // A bare word is reported as an extra argument with code 2, so the parser accepts it and the
    // command refuses it.
    row("word_without_option", {"表内乘法", "--out", "@/new.tpz"}, none, 2, "多余的参数：表内乘法");

    // Listing.
    row("list", {"--list"}, none, 0, "20以内进位加法");
    row("list_own_of_the_data_folder", {"--list"}, "own", 0, "两部分");
    row("list_damaged_data_folder_file", {"--list"}, "broken", 0, "已经损坏");
    row("list_rules_file", {"--list", "--rules", "@/single.json"}, none, 0, "只有一个");
    row("list_rules_file_missing", {"--list", "--rules", "@/none.json"}, none, 1, "找不到出题方案文件");
    // --list refuses to be combined with --preset or --out.
    row("list_with_a_preset", {"--list", "--preset", "表内乘法"}, none, 2, "--list 只列出");
    row("list_with_out", {"--list", "--out", "@/new.tpz"}, none, 2, "--list 只列出");
}

void GenerateCommandTest::outcomes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, dataPresets);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QFETCH(QString, paper);
    QFETCH(int, questions);

    Fixture fixture;
    fixture.make(dataPresets);
    // Stops if make failed, because its QVERIFY returned only from make.
    if (QTest::currentTestFailed())
        return;
    // Snapshots taken before the run; a refusal must leave the entries and old.tpz unchanged, and
    // own.json must never change.
    const QStringList before = fixture.entries();
    const QByteArray oldPaper = readAll(fixture.path("old.tpz"));
    const QByteArray ownPresets = readAll(fixture.path("own.json"));

    const CommandOutcome outcome = fixture.run(arguments);
    // Output and error lines are joined so that the expected phrase can be on either stream.
    const QString printed = (outcome.output + outcome.errors).join('\n');
    // On failure the message shows the actual code followed by everything printed.
    QVERIFY2(outcome.exitCode == exitCode, qPrintable(QString::number(outcome.exitCode) + "\n" + printed));
    QVERIFY2(printed.contains(says), qPrintable(printed));

    if (exitCode != 0) {
        // A refusal prints nothing but why, and leaves the folder as it was.
        QVERIFY(outcome.output.isEmpty());
        QVERIFY(!outcome.errors.isEmpty());
        QCOMPARE(fixture.entries(), before);
        QCOMPARE(readAll(fixture.path("old.tpz")), oldPaper);
    } else if (!arguments.contains("--list")) {
        // The seed line, a line per question and where it went.
        QVERIFY(outcome.output.first().startsWith(QStringLiteral("出题方案：")));
        QVERIFY(outcome.output.first().contains(QStringLiteral("，种子：")));
        // A written paper prints a header line, one line per new question and a final line naming
        // the paper. For example, appending 5 to old.tpz expects 8 − 3 + 2 = 7 lines.
        QCOMPARE(outcome.output.size(), questions - (paper == "old.tpz" ? 3 : 0) + 2);
        QVERIFY(outcome.output.last().contains(QDir::toNativeSeparators(fixture.path(paper))));
    }
    QCOMPARE(readAll(fixture.path("own.json")), ownPresets);  // presets are read, never written

    const QString paperPath = fixture.path(paper);
    // Rows without a paper expect no file at that path, except notes.tpz and folder.tpz, which
    // existed before the run.
    if (questions < 0) {
        if (paper != "notes.tpz" && paper != "folder.tpz")
            QVERIFY2(!QFileInfo::exists(paperPath), qPrintable(paperPath));
        return;
    }
    const std::optional<QList<QuestionItem>> items = Questions(paperPath);
    QVERIFY2(items, qPrintable(paperPath));
    QCOMPARE(items->size(), questions);
    QCOMPARE(WronglyJudged(*items), QStringList());
    // No half-made paper is left beside it.
    for (const QString& name : fixture.entries())
        QVERIFY2(!name.endsWith(".new"), qPrintable(name));
}

void GenerateCommandTest::listNamesEveryPreset()
{
    Fixture fixture;
    fixture.make("own");
    // The listing is exactly the names, one per line and nothing else: built-in presets in
    // BuiltInPresets order, then the data folder's own presets in file order.
    const CommandOutcome outcome = fixture.run({"--list"});
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.errors, QStringList());
    QStringList expected;
    for (const Preset& p : BuiltInPresets())
        expected << p.name;
    expected << kOwnPreset << kTwoParts;
    QCOMPARE(outcome.output, expected);
}

// The printed lines are the paper's questions and answers, one line each, in order.
void GenerateCommandTest::printedLinesAreThePaper_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("firstQuestionPattern");
    QTest::addRow("multiplication") << "表内乘法" << "^\\d+×\\d+＝$";
    QTest::addRow("fractions") << "同分母分数加减法" << "^(\\d+又)?\\d+/\\d+[＋－](\\d+又)?\\d+/\\d+＝$";
    QTest::addRow("mixed_numbers") << "带分数加减法" << "/\\d+.*＝$";
    QTest::addRow("letter_equations") << "简易方程" << "x";
    QTest::addRow("decimals") << "小数加减法" << "^\\d+(\\.\\d+)?[＋－]\\d+(\\.\\d+)?＝$";
    QTest::addRow("missing_operand") << "20以内加减法填空" << "（ ）";
}

void GenerateCommandTest::printedLinesAreThePaper()
{
    QFETCH(QString, preset);
    QFETCH(QString, firstQuestionPattern);
    Fixture fixture;
    fixture.make(QString());
    const CommandOutcome outcome =
        fixture.run({"--preset", preset, "--count", "12", "--seed", "5", "--out", "@/p.tpz"});
    QCOMPARE(outcome.exitCode, 0);
    const std::optional<QList<QuestionItem>> items = Questions(fixture.path("p.tpz"));
    QVERIFY(items);
    QCOMPARE(items->size(), 12);
    // Twelve questions print 14 lines: the header, one line per question and the line naming the
    // paper.
    QCOMPARE(outcome.output.size(), 14);
    for (int i = 0; i < items->size(); ++i) {
        const QuestionItem& item = items->at(i);
        const QuestionType type = QuestionType(item.type.toInt());
        // Each question line is its 1-based number, the question and the answer separated by tabs,
        // in the one-line forms of OneLineQuestion and OneLineAnswer.
        const QString expected = QStringLiteral("%1\t%2\t%3")
                                     .arg(i + 1)
                                     .arg(OneLineQuestion(item.question, type), OneLineAnswer(item.answer, type));
        QCOMPARE(outcome.output.at(i + 1), expected);
        const QStringList fields = expected.split('\t');
        // The printed question has no fraction bar and no line break, and the answer is one
        // non-empty line.
        QVERIFY2(!fields.at(1).contains(QChar(0x2500)) && !fields.at(1).contains('\n'), qPrintable(expected));
        QVERIFY2(!fields.at(2).contains('\n') && !fields.at(2).isEmpty(), qPrintable(expected));
    }
    // Only the first question is matched against the preset's pattern; the loop above has already
    // compared every line with the paper.
    const QString firstQuestion = outcome.output.at(1).split('\t').at(1);
    QVERIFY2(QRegularExpression(firstQuestionPattern).match(firstQuestion).hasMatch(), qPrintable(firstQuestion));
    QCOMPARE(WronglyJudged(*items), QStringList());
}

void GenerateCommandTest::printedSeedMakesThePaperAgain()
{
    Fixture fixture;
    fixture.make(QString());
    const CommandOutcome first = fixture.run({"--preset", "100以内加减法", "--out", "@/a.tpz"});
    QCOMPARE(first.exitCode, 0);
    // The seed is the run of digits that ends the header line.
    const QRegularExpressionMatch seed = QRegularExpression("种子：(\\d+)$").match(first.output.first());
    QVERIFY2(seed.hasMatch(), qPrintable(first.output.first()));
    const CommandOutcome again = fixture.run({"--preset", "100以内加减法", "--seed", seed.captured(1), "--out", "@/b.tpz"});
    QCOMPARE(again.exitCode, 0);
    // The header and the 20 question lines must be the same; the last line differs because it
    // names a.tpz or b.tpz.
    QCOMPARE(again.output.mid(0, 21), first.output.mid(0, 21));
    QCOMPARE(Questions(fixture.path("b.tpz"))->size(), 20);
}

void GenerateCommandTest::readOnlyFolderIsRefused()
{
    if (RanAsUnprivilegedChild())
        return;
    Fixture fixture;
    fixture.make(QString());
    QVERIFY(QDir().mkdir(fixture.path("locked")));
    // Read and search only for the owner, so creating a file inside must fail.
    QVERIFY(QFile::setPermissions(fixture.path("locked"), QFile::ReadOwner | QFile::ExeOwner));
    const CommandOutcome outcome = fixture.run({"--preset", "表内乘法", "--out", "@/locked/new.tpz"});
    // Write permission is restored before any check, because a failing QCOMPARE returns at once
    // and the temporary folder must still be removable.
    QFile::setPermissions(fixture.path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(outcome.exitCode, kGenerateFailed);
    QVERIFY2(outcome.errors.join('\n').contains(QStringLiteral("没有写成")), qPrintable(outcome.errors.join('\n')));
    QVERIFY(outcome.output.isEmpty());
    // The locked folder must stay empty, with not even a temporary file left in it.
    QCOMPARE(QDir(fixture.path("locked")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void GenerateCommandTest::helpShowsTheCommand()
{
    CommandLine commandLine;
    commandLine.addSubcommand(GenerateSubcommand());
    // Top-level help lists the subcommand with its one-line description, and asking for help ends
    // the parse with Exit.
    QCOMPARE(commandLine.parse({"zentaro", "--help"}), CommandLine::Next::Exit);
    QVERIFY2(commandLine.output().contains(QStringLiteral("generate  按出题方案自动出题")),
             qPrintable(commandLine.output()));

    QCOMPARE(commandLine.parse({"zentaro", "generate", "--help"}), CommandLine::Next::Exit);
    QVERIFY2(commandLine.output().contains(QStringLiteral("退出状态")), qPrintable(commandLine.output()));
    for (const char* option : {"--preset <NAME>", "--count <N>", "--seed <S>", "--out <PAPER.tpz>", "--append",
                               "--rules <FILE>", "--list", "--data <DIR>"})
        QVERIFY2(commandLine.output().contains(QLatin1String(option)), qPrintable(commandLine.output()));

    // --data given before the subcommand is kept in the shared options while the subcommand still
    // runs.
    QCOMPARE(commandLine.parse({"zentaro", "--data", "/x", "generate", "--preset", "表内乘法", "--out", "a.tpz"}),
             CommandLine::Next::RunSubcommand);
    QCOMPARE(commandLine.options().dataFolder, QStringLiteral("/x"));
    // --preset without a value ends the parse with exit code 2.
    QCOMPARE(commandLine.parse({"zentaro", "generate", "--preset"}), CommandLine::Next::Exit);
    QCOMPARE(commandLine.exitCode(), 2);
}

// The program itself, as a teacher runs it in a terminal or over ssh: no display at all.
void GenerateCommandTest::realProgramWithoutDisplay()
{
    QTemporaryDir dir;
    QVERIFY(CopyTree(QStringLiteral(ZENTARO_DATA_DIR), dir.path() + "/Data"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables the program has no display to connect to, so it must do all its work
    // without a GUI.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    // HOME and XDG_DATA_HOME point into the temporary folder, so the run reads and writes no
    // settings outside it.
    env.insert("HOME", dir.path());
    env.insert("XDG_DATA_HOME", dir.path() + "/share");
    struct Run {
        int exitCode;
        QStringList out;
        QString err;
    };
    const auto zentaro = [&](const QStringList& arguments) -> Run {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZENTARO_PROGRAM), QStringList{"--data", dir.path() + "/Data", "generate"} + arguments);
        // A run that takes longer than 60 seconds or crashes is reported as exit code -1 with a
        // note in place of its errors.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return {-1, {}, QStringLiteral("did not end normally")};
        QString out = QString::fromUtf8(p.readAllStandardOutput());
        // The final newline is dropped so that splitting does not add an empty last line.
        if (out.endsWith('\n'))
            out.chop(1);
        return {p.exitCode(), out.isEmpty() ? QStringList() : out.split('\n'),
                QString::fromUtf8(p.readAllStandardError())};
    };

    const Run list = zentaro({"--list"});
    QCOMPARE(list.exitCode, 0);
    QStringList names;
    for (const Preset& p : BuiltInPresets())
        names << p.name;
    // The copied data folder adds no presets of its own, so the list is exactly the built-in
    // names.
    QCOMPARE(list.out, names);

    const QString paper = dir.path() + "/Data/ShiJuan/一年级/进位加法和分数.tpz";
    const Run made = zentaro({"--preset", "20以内进位加法", "--seed", "42", "--out", paper});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    // 22 lines: the header, 20 questions and the line naming the paper; the header shows the
    // preset and the seed given.
    QCOMPARE(made.out.size(), 22);
    QCOMPARE(made.out.first(), QStringLiteral("出题方案：20以内进位加法，种子：42"));
    const Run appended =
        zentaro({"--preset", "同分母分数加减法", "--count", "10", "--seed", "9", "--append", "--out", paper});
    QVERIFY2(appended.exitCode == 0, qPrintable(appended.err));
    // Appending prints the header, ten questions and the location line, and its question numbers
    // start again at 1.
    QCOMPARE(appended.out.size(), 12);
    QVERIFY2(QRegularExpression("^1\t\\d+/\\d+[＋－]\\d+/\\d+＝\t").match(appended.out.at(1)).hasMatch(),
             qPrintable(appended.out.at(1)));

    // The paper is one of the grade's, and every stored answer is right when typed.
    const QString previous = programFolder();
    // The program folder is changed only for ListPapers and is restored at once, so later code
    // sees the previous value.
    setProgramFolder(dir.path());
    const QStringList listed = ListPapers(QStringLiteral("一年级"));
    setProgramFolder(previous);
    QVERIFY2(listed.contains(QStringLiteral("进位加法和分数")), qPrintable(listed.join(u'|')));
    const std::optional<QList<QuestionItem>> items = Questions(paper);
    QVERIFY(items);
    // 20 addition questions of type "0" followed by the 10 appended fraction questions of type
    // "1".
    QCOMPARE(items->size(), 30);
    QCOMPARE(items->at(0).type, QStringLiteral("0"));
    QCOMPARE(items->at(20).type, QStringLiteral("1"));
    QCOMPARE(WronglyJudged(*items), QStringList());
    const QByteArray written = readAll(paper);

    // Writing to an existing paper without --append is refused with code 1, prints nothing on
    // stdout and leaves its bytes as they were.
    const Run existing = zentaro({"--preset", "表内乘法", "--out", paper});
    QCOMPARE(existing.exitCode, 1);
    QVERIFY2(existing.err.contains(QStringLiteral("已经存在")), qPrintable(existing.err));
    QVERIFY(existing.out.isEmpty());
    QCOMPARE(readAll(paper), written);

    const Run unknown = zentaro({"--preset", "没有这个方案", "--out", dir.path() + "/x.tpz"});
    QCOMPARE(unknown.exitCode, 1);
    // Errors start with the program and command name, followed by the reason.
    QVERIFY2(unknown.err.startsWith(QStringLiteral("zentaro generate: 没有名为“没有这个方案”的出题方案")),
             qPrintable(unknown.err));
    const Run impossible = zentaro({"--preset", "20以内进位加法", "--count", "50", "--out", dir.path() + "/x.tpz"});
    QCOMPARE(impossible.exitCode, 1);
    QVERIFY2(impossible.err.contains(QStringLiteral("最多只有")), qPrintable(impossible.err));
    const Run badCount = zentaro({"--preset", "表内乘法", "--count", "abc", "--out", dir.path() + "/x.tpz"});
    QCOMPARE(badCount.exitCode, 2);
    const Run badSeed = zentaro({"--preset", "表内乘法", "--seed", "-", "--out", dir.path() + "/x.tpz"});
    QCOMPARE(badSeed.exitCode, 2);
    const Run unwritable = zentaro({"--preset", "表内乘法", "--out", "/proc/zentaro-generate-test.tpz"});
    QCOMPARE(unwritable.exitCode, 1);
    QVERIFY2(unwritable.err.contains(QStringLiteral("没有写成")), qPrintable(unwritable.err));
    // An unknown option ends with code 2, like the other argument errors.
    const Run unknownOption = zentaro({"--bogus"});
    QCOMPARE(unknownOption.exitCode, 2);
    // None of the refused runs that named x.tpz left a file there.
    QVERIFY(!QFileInfo::exists(dir.path() + "/x.tpz"));
}

QTEST_GUILESS_MAIN(GenerateCommandTest)
#include "generatecommand_test.moc"
