/*
 * Tests that drill presets survive a round trip through the preset file on disk, that rules and
 * names the code cannot accept are refused with fixed messages, and that a damaged file or a
 * failed write leaves the disk as it was. PresetLibrary is tested over the built-in presets
 * together with the file. PresetFile is tested directly for put, rename and remove by name.
 * SectionsFromJson and SectionsToJson are tested for the rule encoding. Each test gets a fresh
 * temporary directory from init, so no file carries over between tests, and a second object opened
 * on the same path shows whether a change reached the disk and not only memory.
 */
#include "drill/generator.h"
#include "drill/presets.h"
#include "store/presetfile.h"
#include "support/files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A section with every rule away from its default.
Section EveryRuleSet()
{
    Section s;
    s.kind = SectionKind::Fraction;
    s.count = 37;
    // Three operand ranges, one starting at 0; the read-back list must keep all three, in this
    // order, for the sections to compare equal.
    s.rules.operands = {{1, 7}, {3, 9}, {0, 4}};
    s.rules.result = IntRange{1, 30};
    s.rules.carry = Requirement::MustNot;
    s.rules.exactDivision = false;
    s.rules.allowTrivial = true;
    // Div is listed before Add, so the comparison after reading back fails unless the written
    // order is kept.
    s.rules.operators = {Op::Div, Op::Add};
    s.rules.brackets = Requirement::Must;
    s.rules.blank = 2;
    s.rules.decimalPlaces = {2, 3};
    s.rules.denominators = {3, 17};
    s.rules.sameDenominator = Requirement::MustNot;
    s.rules.mixedAnswers = Requirement::Must;
    s.rules.mixedTerms = true;
    s.rules.wholeTerms = true;
    s.rules.forms = {EquationForm::AXMinusB, EquationForm::XDivA};
    s.rules.solution = {4, 44};
    s.rules.letter = 'n';
    return s;
}

// One Addition section with the kind's default rules and the given count; builtInPresetsStay
// passes a count of 0 to get a section the library refuses to save.
QList<Section> OneSection(int count)
{
    Section s;
    s.kind = SectionKind::Addition;
    s.count = count;
    s.rules = DefaultRules(s.kind);
    return {s};
}

} // namespace

class PresetsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rulesReadBackAsWritten_data();
    void rulesReadBackAsWritten();
    void missingRulesTakeTheKindsDefaults();
    void refusesRulesItCannotRead_data();
    void refusesRulesItCannotRead();
    void fileKeepsPresetsByName();
    void refusesUnsafeNames_data();
    void refusesUnsafeNames();
    void damagedFileIsNeverWrittenOver_data();
    void damagedFileIsNeverWrittenOver();
    void failedWriteChangesNothing();
    void builtInPresetsStay();
    void builtInPresetsByGrade();
    void countOfAOneSectionPreset();

private:
    // Replaced in init before every test function, which deletes the previous directory, so each
    // test starts with an empty folder and no preset file.
    std::unique_ptr<QTemporaryDir> dir_;
    QString file_;
};

void PresetsTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // The file does not exist yet; fileKeepsPresetsByName shows that loading a missing file
    // succeeds with no stored presets.
    file_ = dir_->path() + "/ChuTiFangAn.json";
}

void PresetsTest::rulesReadBackAsWritten_data()
{
    QTest::addColumn<QList<Section>>("sections");
    // One row per built-in preset, named after it, plus one row that pairs EveryRuleSet with the
    // first built-in section to cover a list of two differing sections.
    for (const Preset& p : BuiltInPresets())
        QTest::addRow("%s", qPrintable(p.name)) << p.sections;
    QTest::addRow("every_rule_set") << QList<Section>{EveryRuleSet(), BuiltInPresets().front().sections.front()};
}

// Through the file and back, by way of the disk.
void PresetsTest::rulesReadBackAsWritten()
{
    QFETCH(QList<Section>, sections);
    PresetLibrary library(file_);
    QVERIFY(library.load());
    // An empty QString from save means success; any other value is the refusal text.
    QCOMPARE(library.save(QStringLiteral("我的方案"), sections), QString());
    // A second library on the same path can only see what the first one wrote to disk.
    PresetLibrary again(file_);
    QVERIFY(again.load());
    const std::optional<Preset> read = again.find(QStringLiteral("我的方案"));
    QVERIFY(read.has_value());
    // A preset saved under a user's name reads back as not built in, even when its sections equal
    // a built-in preset's.
    QVERIFY(!read->builtIn);
    QCOMPARE(read->sections, sections);
}

void PresetsTest::missingRulesTakeTheKindsDefaults()
{
    // A section object that holds only its kind, with every rule field absent.
    const QJsonObject json{{"sections", QJsonArray{QJsonObject{{"kind", "letter-equation"}}}}};
    const std::optional<QList<Section>> sections = SectionsFromJson(json);
    QVERIFY(sections.has_value());
    QCOMPARE(sections->size(), 1);
    QCOMPARE(sections->front().rules, DefaultRules(SectionKind::LetterEquation));
}

void PresetsTest::refusesRulesItCannotRead_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    // An empty sections array gets its own message, separate from the per-section one.
    QTest::addRow("no_sections") << QByteArray(R"({"sections":[]})") << QStringLiteral("方案里没有题目。");
    QTest::addRow("unknown_kind") << QByteArray(R"({"sections":[{"kind":"calculus"}]})")
                                  << QStringLiteral("第1部分的出题要求读不懂。");
    // The first section is valid and the second has a one-element operand range, so the message
    // names section 2: the section number is 1-based.
    QTest::addRow("range_not_a_pair") << QByteArray(R"({"sections":[{"kind":"addition"},{"kind":"addition","operands":[[1]]}]})")
                                      << QStringLiteral("第2部分的出题要求读不懂。");
    QTest::addRow("unknown_operator") << QByteArray(R"({"sections":[{"kind":"two-steps","operators":["^"]}]})")
                                      << QStringLiteral("第1部分的出题要求读不懂。");
    QTest::addRow("unknown_requirement") << QByteArray(R"({"sections":[{"kind":"addition","carry":"sometimes"}]})")
                                         << QStringLiteral("第1部分的出题要求读不懂。");
    QTest::addRow("letter_of_two") << QByteArray(R"({"sections":[{"kind":"letter-equation","letter":"xy"}]})")
                                   << QStringLiteral("第1部分的出题要求读不懂。");
}

void PresetsTest::refusesRulesItCannotRead()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    QString why;
    // Every row is well-formed JSON, so the refusal and its text come from SectionsFromJson and
    // not from the JSON parser.
    QVERIFY(!SectionsFromJson(QJsonDocument::fromJson(json).object(), &why).has_value());
    QCOMPARE(why, error);
}

void PresetsTest::fileKeepsPresetsByName()
{
    PresetFile file(file_);
    QVERIFY(file.load());  // no file yet: no presets
    QVERIFY(file.presets().isEmpty());
    const QJsonObject rules = SectionsToJson(OneSection(5));
    QCOMPARE(file.put({QStringLiteral("口算A"), rules}), QString());
    QCOMPARE(file.put({QStringLiteral("口算B"), rules}), QString());
    // Putting a name that already exists replaces that entry where it stands, which is why 口算A
    // still comes first after reloading.
    QCOMPARE(file.put({QStringLiteral("口算A"), SectionsToJson(OneSection(9))}), QString());  // replaced in place
    // Renaming onto a taken name is refused and changes neither entry, so the next rename still
    // finds 口算B.
    QCOMPARE(file.rename(QStringLiteral("口算B"), QStringLiteral("口算A")),
             QStringLiteral("已经有名为“口算A”的出题方案了！"));
    QCOMPARE(file.rename(QStringLiteral("口算B"), QStringLiteral("口算C")), QString());
    // Removing a name that is not there returns a message instead of succeeding silently.
    QCOMPARE(file.remove(QStringLiteral("没有这个")), QStringLiteral("没有名为“没有这个”的出题方案。"));

    // After reloading, A holds the nine-question replacement and C holds the original
    // five-question rules, in the order the names were first put.
    PresetFile again(file_);
    QVERIFY(again.load());
    QCOMPARE(again.presets(), (QList<StoredPreset>{{QStringLiteral("口算A"), SectionsToJson(OneSection(9))},
                                                   {QStringLiteral("口算C"), rules}}));
    QCOMPARE(again.remove(QStringLiteral("口算A")), QString());
    // A successful remove is written at once: a third reader sees only 口算C.
    PresetFile third(file_);
    QVERIFY(third.load());
    QCOMPARE(third.presets().size(), 1);
    QCOMPARE(third.presets().front().name, QStringLiteral("口算C"));
}

void PresetsTest::refusesUnsafeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("empty") << QString();
    QTest::addRow("blank_around") << QStringLiteral(" 口算");
    QTest::addRow("line_break") << QStringLiteral("口算\n第二行");
    QTest::addRow("slash") << QStringLiteral("一年级/口算");
    QTest::addRow("dot_first") << QStringLiteral(".hidden");
    // A name made of 100 copies of one character, refused for its length.
    QTest::addRow("too_long") << QString(100, QChar(0x53E3));
}

void PresetsTest::refusesUnsafeNames()
{
    QFETCH(QString, name);
    PresetFile file(file_);
    QVERIFY(file.load());
    QCOMPARE(file.put({QStringLiteral("好名字"), SectionsToJson(OneSection(5))}), QString());
    // Both put and rename return the same shared text for every unsafe name, and afterwards the
    // file still holds only the one good preset.
    QCOMPARE(file.put({name, SectionsToJson(OneSection(5))}), UnsafePresetNameText());
    QCOMPARE(file.rename(QStringLiteral("好名字"), name), UnsafePresetNameText());
    PresetFile again(file_);
    QVERIFY(again.load());
    QCOMPARE(again.presets().size(), 1);
    QCOMPARE(again.presets().front().name, QStringLiteral("好名字"));
}

void PresetsTest::damagedFileIsNeverWrittenOver_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Cut off inside the array, so the bytes are not valid JSON.
    QTest::addRow("not_json") << QByteArray("{\"format\":\"zentaro-presets\",\"presets\":[");
    // Valid JSON, but without the format field that identifies a preset file.
    QTest::addRow("someone_elses_json") << QByteArray(R"({"presets":[]})");
    QTest::addRow("newer_version") << QByteArray(R"({"format":"zentaro-presets","version":99,"presets":[]})");
    // A repeated name makes the whole file refused, not just one of the two entries.
    QTest::addRow("two_of_a_name")
        << QByteArray(R"({"format":"zentaro-presets","presets":[{"name":"a","rules":{}},{"name":"a","rules":{}}]})");
    QTest::addRow("unsafe_name") << QByteArray(R"({"format":"zentaro-presets","presets":[{"name":"../x","rules":{}}]})");
}

void PresetsTest::damagedFileIsNeverWrittenOver()
{
    QFETCH(QByteArray, bytes);
    writeAll(file_, bytes);
    PresetLibrary library(file_);
    QVERIFY(!library.load());
    QVERIFY(!library.errorString().isEmpty());
    // A failed load still offers every built-in preset.
    QCOMPARE(library.all().size(), BuiltInPresets().size());  // the built-in ones are still there
    // Saving after a failed load returns the load's own error and leaves the bytes untouched, so
    // the damaged file is never replaced by a file holding only the new preset.
    QCOMPARE(library.save(QStringLiteral("新方案"), OneSection(5)), library.errorString());
    QCOMPARE(readAll(file_), bytes);
}

void PresetsTest::failedWriteChangesNothing()
{
    PresetFile file(file_);
    QVERIFY(file.load());
    QCOMPARE(file.put({QStringLiteral("口算A"), SectionsToJson(OneSection(5))}), QString());
    const QByteArray before = readAll(file_);
    QList<Section> large;
    for (int i = 0; i < 100; ++i)
        large += OneSection(5);
    QString why;
    {
        // Declared in its own block so that it ends right after the put. While it exists, the put
        // of a hundred sections must fail, as the checks below require.
        const DiskFull full(before.size() + 100);
        why = file.put({QStringLiteral("口算B"), SectionsToJson(large)});
    }
    QVERIFY(why.startsWith(QStringLiteral("无法保存出题方案文件")));
    // On failure the list in memory also stays at one preset, matching the unchanged bytes on
    // disk.
    QCOMPARE(file.presets().size(), 1);
    QCOMPARE(readAll(file_), before);
}

void PresetsTest::builtInPresetsStay()
{
    PresetLibrary library(file_);
    QVERIFY(library.load());
    const QString builtIn = QStringLiteral("20以内进位加法");
    // The same refusal covers removing, renaming, saving over the built-in name, and renaming a
    // user preset onto it.
    const QString refusal = QStringLiteral("“20以内进位加法”是程序自带的出题方案，不能修改、改名或删除；请换一个名称另存。");
    QCOMPARE(library.remove(builtIn), refusal);
    QCOMPARE(library.rename(builtIn, QStringLiteral("别的")), refusal);
    QCOMPARE(library.save(builtIn, OneSection(5)), refusal);
    QCOMPARE(library.save(QStringLiteral("我的"), OneSection(5)), QString());
    QCOMPARE(library.rename(QStringLiteral("我的"), builtIn), refusal);
    QVERIFY(library.find(builtIn)->builtIn);
    // The built-in preset is compared with the entry at index 2 of the built-in list, which shows
    // that none of the refused calls changed it.
    QCOMPARE(library.find(builtIn)->sections, BuiltInPresets().at(2).sections);
    QCOMPARE(library.rename(QStringLiteral("我的"), QStringLiteral("我的2")), QString());
    QVERIFY(library.find(QStringLiteral("我的2")).has_value());
    QCOMPARE(library.remove(QStringLiteral("我的2")), QString());
    QVERIFY(!library.find(QStringLiteral("我的2")).has_value());
    // Rules that cannot be made are not saved.
    QCOMPARE(library.save(QStringLiteral("坏的"), OneSection(0)), QStringLiteral("第1部分：题目数量至少是1道。"));
}

// The presets teachers ask for most are all there, under their grades, with unique names.
void PresetsTest::builtInPresetsByGrade()
{
    const QList<Preset> presets = BuiltInPresets();
    QSet<QString> names, byGrade;
    for (const Preset& p : presets) {
        QVERIFY(p.builtIn);
        QVERIFY2(!names.contains(p.name), qPrintable(p.name));
        QVERIFY(IsSafePresetName(p.name));
        names.insert(p.name);
        // Keyed as name@grade, so each required entry below checks both the name and the grade it
        // is filed under.
        byGrade.insert(p.name + "@" + p.grade);
    }
    for (const char* named : {"20以内加减法@一年级", "20以内进位加法@一年级", "表内乘法@二年级", "100以内加减法@二年级",
                              "两位数乘一位数@三年级", "除数是一位数的整除@三年级", "小数加减法@四年级",
                              "简易方程@五年级", "同分母分数加减法@五年级", "分数乘除法@六年级"})
        QVERIFY2(byGrade.contains(QString::fromUtf8(named)), named);
}

void PresetsTest::countOfAOneSectionPreset()
{
    // The first built-in preset has a single section, so one count can be applied to it.
    Preset p = BuiltInPresets().front();
    // nullopt means the count was set; a string is the refusal.
    QCOMPARE(SetPresetCount(p, 50), std::nullopt);
    QCOMPARE(p.sections.front().count, 50);
    QCOMPARE(SetPresetCount(p, 0), QStringLiteral("题目数量只能是1到10000道。"));
    // Once a second section is added, the preset has no single count to set, so even a valid 5 is
    // refused and the message names the preset.
    p.sections.append(p.sections.front());
    QCOMPARE(SetPresetCount(p, 5), QStringLiteral("方案“%1”有2部分题目，不能只给一个题目数量。").arg(p.name));
}

QTEST_APPLESS_MAIN(PresetsTest)
#include "presets_test.moc"
