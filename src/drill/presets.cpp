/*
 * Holds the built-in presets, converts sections to and from the presets file's JSON, and keeps the
 * teacher's own presets in step with that file. Enums are written as words from fixed tables and
 * read back by position, so writing and reading share one table per enum. Reading starts from the
 * kind's default rules and overrides only the keys present. A Reader notes any malformed value and
 * the whole section is then rejected. PresetLibrary checks built-in names before each change to
 * the file and reloads after every change that succeeds.
 */
#include "drill/presets.h"

#include <QJsonArray>

#include <array>

namespace {

const QList<Op> kAddSub = {Op::Add, Op::Sub};
const QList<Op> kMulDiv = {Op::Mul, Op::Div};
const QList<Op> kAllOps = {Op::Add, Op::Sub, Op::Mul, Op::Div};

// Starts from the kind's default rules, then sets the operand ranges and the result range; nullopt
// leaves the result with no range.
Section Make(SectionKind kind, int count, const QList<IntRange>& operands, std::optional<IntRange> result)
{
    Section s;
    s.kind = kind;
    s.count = count;
    s.rules = DefaultRules(kind);
    s.rules.operands = operands;
    s.rules.result = result;
    return s;
}

// Every built-in preset has exactly one section and is marked built in.
Preset Grade(const QString& grade, const QString& name, const Section& section)
{
    return {name, grade, {section}, true};
}

// ---- the presets file's words for the rules ----

const std::array<const char*, kSectionKindCount> kKindWords = {
    "addition", "subtraction", "add-sub", "multiplication", "division", "four-ops",
    "two-steps", "missing-operand", "decimal", "fraction", "letter-equation"};
// A word's position is its enum value, written as size_t(value) and read back as Requirement(i),
// so reordering a table changes what files already saved mean.
const std::array<const char*, 3> kRequirementWords = {"either", "must", "must-not"};
const std::array<const char*, 4> kOpWords = {"+", "-", "*", "/"};
const std::array<const char*, kEquationFormCount> kFormWords = {"x+b=c", "b+x=c", "x-b=c", "b-x=c",
                                                               "ax=c",  "x/a=c", "ax+b=c", "ax-b=c"};

// Exact, case-sensitive match; gives -1 for an unknown word, and also for a non-string value,
// which toString reads as empty.
template <size_t N>
int WordIndex(const std::array<const char*, N>& words, const QString& word)
{
    for (size_t i = 0; i < N; ++i) {
        if (word == QLatin1String(words[i]))
            return int(i);
    }
    return -1;
}

QJsonArray RangeJson(const IntRange& r)
{
    return {r.low, r.high};
}

// Reading goes on after a bad value so that every key is visited, but ok, once false, stays false,
// and SectionFromJson then drops the section.
struct Reader {
    const QJsonObject& json;
    bool ok = true;

    bool has(const char* key) const { return json.contains(QLatin1String(key)); }
    QJsonValue at(const char* key) const { return json.value(QLatin1String(key)); }

    // Needs an array of exactly two numbers. The numbers are truncated to whole values, so [1.7,
    // 9] reads as {1, 9]. Low is not checked against high here.
    std::optional<IntRange> range(const QJsonValue& value)
    {
        const QJsonArray pair = value.toArray();
        if (!value.isArray() || pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble()) {
            ok = false;
            return std::nullopt;
        }
        return IntRange{qint64(pair.at(0).toDouble()), qint64(pair.at(1).toDouble())};
    }
    // An absent or malformed key leaves the default in place; a malformed one also clears ok
    // through range.
    void read(const char* key, IntRange& out)
    {
        if (has(key)) {
            if (const auto r = range(at(key)))
                out = *r;
        }
    }
    // A non-bool value is still written (as false), but the cleared ok rejects the section anyway.
    void read(const char* key, bool& out)
    {
        if (!has(key))
            return;
        if (!at(key).isBool())
            ok = false;
        out = at(key).toBool();
    }
    void read(const char* key, Requirement& out)
    {
        if (!has(key))
            return;
        const int i = WordIndex(kRequirementWords, at(key).toString());
        if (i < 0)
            ok = false;
        else
            out = Requirement(i);
    }
    // A present key replaces the default list. Duplicates are dropped in first-seen order, so
    // ["+", "+", "-"] gives {Add, Sub}. A non-array value empties the list and clears ok. An empty
    // array is accepted as an empty list.
    template <typename T, size_t N>
    void readList(const char* key, const std::array<const char*, N>& words, QList<T>& out)
    {
        if (!has(key))
            return;
        out.clear();
        for (const QJsonValue& v : at(key).toArray()) {
            const int i = WordIndex(words, v.toString());
            if (i < 0)
                ok = false;
            else if (!out.contains(T(i)))
                out.append(T(i));
        }
        if (!at(key).isArray())
            ok = false;
    }
};

// Writes every rule, including the defaults, so that a saved section does not depend on
// DefaultRules staying the same. The result range is written only when there is one.
QJsonObject SectionJson(const Section& s)
{
    const SectionRules& r = s.rules;
    QJsonArray operands;
    for (const IntRange& range : r.operands)
        operands.append(RangeJson(range));
    QJsonArray operators;
    for (Op op : r.operators)
        operators.append(QLatin1String(kOpWords[size_t(op)]));
    QJsonArray forms;
    for (EquationForm f : r.forms)
        forms.append(QLatin1String(kFormWords[size_t(f)]));
    QJsonObject o{
        {QStringLiteral("kind"), QLatin1String(kKindWords[size_t(s.kind)])},
        {QStringLiteral("count"), s.count},
        {QStringLiteral("operands"), operands},
        {QStringLiteral("carry"), QLatin1String(kRequirementWords[size_t(r.carry)])},
        {QStringLiteral("exactDivision"), r.exactDivision},
        {QStringLiteral("allowTrivial"), r.allowTrivial},
        {QStringLiteral("operators"), operators},
        {QStringLiteral("brackets"), QLatin1String(kRequirementWords[size_t(r.brackets)])},
        {QStringLiteral("blank"), r.blank},
        {QStringLiteral("decimalPlaces"), RangeJson(r.decimalPlaces)},
        {QStringLiteral("denominators"), RangeJson(r.denominators)},
        {QStringLiteral("sameDenominator"), QLatin1String(kRequirementWords[size_t(r.sameDenominator)])},
        {QStringLiteral("mixedAnswers"), QLatin1String(kRequirementWords[size_t(r.mixedAnswers)])},
        {QStringLiteral("mixedTerms"), r.mixedTerms},
        {QStringLiteral("wholeTerms"), r.wholeTerms},
        {QStringLiteral("forms"), forms},
        {QStringLiteral("solution"), RangeJson(r.solution)},
        {QStringLiteral("letter"), QString(r.letter)},
    };
    if (r.result)
        o.insert(QStringLiteral("result"), RangeJson(*r.result));
    return o;
}

// An unknown or missing kind is refused before anything else, because the defaults depend on the
// kind.
std::optional<Section> SectionFromJson(const QJsonObject& json)
{
    const int kind = WordIndex(kKindWords, json.value(QStringLiteral("kind")).toString());
    if (kind < 0)
        return std::nullopt;
    Section s;
    s.kind = SectionKind(kind);
    s.rules = DefaultRules(s.kind);
    Reader in{json};
    // A count that is not a number refuses the section at once. Its range is not checked here.
    if (in.has("count")) {
        if (!in.at("count").isDouble())
            return std::nullopt;
        s.count = in.at("count").toInt();
    }
    // Each pair that cannot be read is left out and clears ok.
    if (in.has("operands")) {
        s.rules.operands.clear();
        for (const QJsonValue& v : in.at("operands").toArray()) {
            if (const auto r = in.range(v))
                s.rules.operands.append(*r);
        }
    }
    // The result is cleared rather than defaulted, because SectionJson omits it when there is
    // none; a file without "result" therefore reads back as no range.
    s.rules.result.reset();
    if (in.has("result"))
        s.rules.result = in.range(in.at("result"));
    in.read("carry", s.rules.carry);
    in.read("exactDivision", s.rules.exactDivision);
    in.read("allowTrivial", s.rules.allowTrivial);
    in.readList("operators", kOpWords, s.rules.operators);
    in.read("brackets", s.rules.brackets);
    // Anything that is not a whole number reads as -1, and this does not clear ok.
    if (in.has("blank"))
        s.rules.blank = in.at("blank").toInt(-1);
    in.read("decimalPlaces", s.rules.decimalPlaces);
    in.read("denominators", s.rules.denominators);
    in.read("sameDenominator", s.rules.sameDenominator);
    in.read("mixedAnswers", s.rules.mixedAnswers);
    in.read("mixedTerms", s.rules.mixedTerms);
    in.read("wholeTerms", s.rules.wholeTerms);
    in.readList("forms", kFormWords, s.rules.forms);
    in.read("solution", s.rules.solution);
    // Must be exactly one UTF-16 unit; an empty or longer text refuses the section.
    if (in.has("letter")) {
        const QString letter = in.at("letter").toString();
        if (letter.size() != 1)
            return std::nullopt;
        s.rules.letter = letter.front();
    }
    if (!in.ok)
        return std::nullopt;
    return s;
}

} // namespace

// The list is built anew on each call, grade by grade. Its names are what refuseBuiltIn and find
// compare against.
QList<Preset> BuiltInPresets()
{
    const QString g1 = QStringLiteral("一年级"), g2 = QStringLiteral("二年级"), g3 = QStringLiteral("三年级");
    const QString g4 = QStringLiteral("四年级"), g5 = QStringLiteral("五年级"), g6 = QStringLiteral("六年级");
    QList<Preset> list;

    list << Grade(g1, QStringLiteral("10以内加减法"), Make(SectionKind::AddSub, 20, {{0, 10}}, IntRange{0, 10}));
    list << Grade(g1, QStringLiteral("20以内加减法"), Make(SectionKind::AddSub, 20, {{0, 20}}, IntRange{0, 20}));
    {
        // 9加几 to 2加几: two one-digit numbers that make more than 10.
        Section s = Make(SectionKind::Addition, 20, {{2, 9}}, IntRange{11, 18});
        s.rules.carry = Requirement::Must;
        list << Grade(g1, QStringLiteral("20以内进位加法"), s);
    }
    {
        // 十几减9 to 十几减2.
        Section s = Make(SectionKind::Subtraction, 20, {{11, 18}, {2, 9}}, IntRange{2, 9});
        s.rules.carry = Requirement::Must;
        list << Grade(g1, QStringLiteral("20以内退位减法"), s);
    }
    list << Grade(g1, QStringLiteral("20以内加减法填空"),
                  Make(SectionKind::MissingOperand, 20, {{0, 20}}, IntRange{0, 20}));

    list << Grade(g2, QStringLiteral("100以内加减法"), Make(SectionKind::AddSub, 20, {{0, 100}}, IntRange{0, 100}));
    {
        Section s = Make(SectionKind::TwoSteps, 20, {{1, 100}}, IntRange{0, 100});
        s.rules.operators = kAddSub;
        s.rules.brackets = Requirement::MustNot;
        list << Grade(g2, QStringLiteral("100以内连加连减"), s);
    }
    list << Grade(g2, QStringLiteral("表内乘法"), Make(SectionKind::Multiplication, 20, {{1, 9}}, std::nullopt));
    list << Grade(g2, QStringLiteral("表内除法"),
                  Make(SectionKind::Division, 20, {{1, 81}, {2, 9}}, IntRange{1, 9}));

    list << Grade(g3, QStringLiteral("两位数乘一位数"),
                  Make(SectionKind::Multiplication, 20, {{10, 99}, {2, 9}}, std::nullopt));
    list << Grade(g3, QStringLiteral("除数是一位数的整除"),
                  Make(SectionKind::Division, 20, {{10, 999}, {2, 9}}, std::nullopt));
    {
        Section s = Make(SectionKind::TwoSteps, 20, {{1, 100}}, IntRange{0, 100});
        s.rules.operators = kAllOps;
        list << Grade(g3, QStringLiteral("两步混合运算"), s);
    }

    {
        Section s = Make(SectionKind::Decimal, 20, {{0, 100}}, IntRange{0, 100});
        s.rules.decimalPlaces = {1, 2};
        list << Grade(g4, QStringLiteral("小数加减法"), s);
    }
    list << Grade(g4, QStringLiteral("三位数乘两位数"),
                  Make(SectionKind::Multiplication, 20, {{100, 999}, {10, 99}}, std::nullopt));
    {
        Section s = Make(SectionKind::TwoSteps, 20, {{1, 100}}, IntRange{0, 1000});
        s.rules.brackets = Requirement::Must;
        list << Grade(g4, QStringLiteral("带括号的四则运算"), s);
    }

    list << Grade(g5, QStringLiteral("简易方程"), Make(SectionKind::LetterEquation, 20, {{2, 9}, {1, 50}}, std::nullopt));
    {
        Section s = Make(SectionKind::Decimal, 20, {{0, 10}}, std::nullopt);
        s.rules.operators = {Op::Mul};
        s.rules.decimalPlaces = {1, 1};
        list << Grade(g5, QStringLiteral("小数乘法"), s);
    }
    {
        Section s = Make(SectionKind::Fraction, 20, {{1, 5}}, std::nullopt);
        s.rules.denominators = {2, 12};
        s.rules.sameDenominator = Requirement::Must;
        list << Grade(g5, QStringLiteral("同分母分数加减法"), s);
    }
    {
        Section s = Make(SectionKind::Fraction, 20, {{1, 5}}, std::nullopt);
        s.rules.denominators = {2, 12};
        s.rules.sameDenominator = Requirement::MustNot;
        list << Grade(g5, QStringLiteral("异分母分数加减法"), s);
    }

    {
        Section s = Make(SectionKind::Fraction, 20, {{2, 12}}, std::nullopt);
        s.rules.operators = kMulDiv;
        s.rules.denominators = {2, 10};
        s.rules.sameDenominator = Requirement::Either;
        s.rules.wholeTerms = true;
        list << Grade(g6, QStringLiteral("分数乘除法"), s);
    }
    {
        Section s = Make(SectionKind::Fraction, 20, {{1, 5}}, std::nullopt);
        s.rules.operators = kAddSub;
        s.rules.denominators = {2, 10};
        s.rules.sameDenominator = Requirement::Either;
        s.rules.mixedTerms = true;
        list << Grade(g6, QStringLiteral("带分数加减法"), s);
    }
    return list;
}

// Only a one-section preset can take a new count, from 1 to kMaxSectionCount; on refusal the
// preset is left unchanged.
std::optional<QString> SetPresetCount(Preset& preset, int count)
{
    if (preset.sections.size() != 1)
        return QStringLiteral("方案“%1”有%2部分题目，不能只给一个题目数量。").arg(preset.name).arg(preset.sections.size());
    if (count < 1 || count > kMaxSectionCount)
        return QStringLiteral("题目数量只能是1到%1道。").arg(kMaxSectionCount);
    preset.sections.front().count = count;
    return std::nullopt;
}

QJsonObject SectionsToJson(const QList<Section>& sections)
{
    QJsonArray list;
    for (const Section& s : sections)
        list.append(SectionJson(s));
    // The single top-level key "sections" is what SectionsFromJson looks for.
    return {{QStringLiteral("sections"), list}};
}

// Stops at the first bad section and reports its 1-based number. A missing or non-array "sections"
// reads as an empty list and gets the "no questions" error.
std::optional<QList<Section>> SectionsFromJson(const QJsonObject& json, QString* error)
{
    QList<Section> sections;
    const QJsonValue list = json.value(QStringLiteral("sections"));
    int n = 0;
    for (const QJsonValue& v : list.toArray()) {
        ++n;
        const std::optional<Section> s = v.isObject() ? SectionFromJson(v.toObject()) : std::nullopt;
        if (!s) {
            if (error)
                *error = QStringLiteral("第%1部分的出题要求读不懂。").arg(n);
            return std::nullopt;
        }
        sections.append(*s);
    }
    if (!list.isArray() || sections.isEmpty()) {
        if (error)
            *error = QStringLiteral("方案里没有题目。");
        return std::nullopt;
    }
    return sections;
}

PresetLibrary::PresetLibrary(const QString& filePath)
    : file_(filePath)
{
}

// Rebuilds own_ from the file each time. A list of unreadable presets replaces any file error in
// error_, but the return value reflects only whether the file could be read.
bool PresetLibrary::load()
{
    own_.clear();
    error_.clear();
    const bool read = file_.load();
    if (!read)
        error_ = file_.errorString();
    QStringList unreadable;
    for (const StoredPreset& stored : file_.presets()) {
        const std::optional<QList<Section>> sections = SectionsFromJson(stored.rules);
        if (sections)
            own_.append({stored.name, QString(), *sections, false});
        else
            unreadable.append(stored.name);
    }
    if (!unreadable.isEmpty())
        error_ = QStringLiteral("这些出题方案读不懂，没有列出：") + unreadable.join(QStringLiteral("、"));
    return read;
}

// Built-in presets come first, so find returns a built-in preset over an own one of the same name.
QList<Preset> PresetLibrary::all() const
{
    return BuiltInPresets() + own_;
}

std::optional<Preset> PresetLibrary::find(const QString& name) const
{
    for (const Preset& p : all()) {
        if (p.name == name)
            return p;
    }
    return std::nullopt;
}

std::optional<QString> PresetLibrary::refuseBuiltIn(const QString& name) const
{
    for (const Preset& p : BuiltInPresets()) {
        if (p.name == name)
            return QStringLiteral("“%1”是程序自带的出题方案，不能修改、改名或删除；请换一个名称另存。").arg(name);
    }
    return std::nullopt;
}

// Refuses built-in names and invalid sections before touching the file, then reloads so that own_
// matches what was written.
QString PresetLibrary::save(const QString& name, const QList<Section>& sections)
{
    if (const auto refusal = refuseBuiltIn(name))
        return *refusal;
    if (const auto refusal = CheckSections(sections))
        return *refusal;
    const QString why = file_.put({name, SectionsToJson(sections)});
    if (why.isEmpty())
        load();
    return why;
}

// Both names are checked: a built-in preset cannot be renamed, and an own preset cannot take a
// built-in name.
QString PresetLibrary::rename(const QString& from, const QString& to)
{
    if (const auto refusal = refuseBuiltIn(from))
        return *refusal;
    if (const auto refusal = refuseBuiltIn(to))
        return *refusal;
    const QString why = file_.rename(from, to);
    if (why.isEmpty())
        load();
    return why;
}

QString PresetLibrary::remove(const QString& name)
{
    if (const auto refusal = refuseBuiltIn(name))
        return *refusal;
    const QString why = file_.remove(name);
    if (why.isEmpty())
        load();
    return why;
}
