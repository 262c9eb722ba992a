/*
 * Builds a paper from its sections: the sections are checked first, then each one gets its own
 * random stream, derived from the seed and its index, and its questions are drawn from or listed
 * out of the section's question space. A single key set shared by all sections keeps any question
 * from coming twice in the paper. A section that cannot reach its count refuses the whole paper,
 * and its refusal is prefixed with its part number. The remaining helpers turn generated questions
 * into the paper writer's form and put stored question and answer texts on one line.
 */
#include "drill/generator.h"

#include "drill/drill_random.h"
#include "drill/fraction_question.h"
#include "drill/generator_space.h"
#include "store/fraction.h"
#include "text/lines.h"

#include <QRandomGenerator>

#include <unordered_set>
#include <vector>

namespace {

using KeySet = QuestionKeySet;

// A space this small is listed in full at once: every question that keeps the rules is
// found, and the count is met whenever it can be.
constexpr quint64 kListAtOnce = 4096;
// A larger space is drawn from; when draws do not find enough questions, a space up to
// this size is listed in full to find the rest or to tell the true number.
constexpr quint64 kListAtMost = 1'000'000;

// The result of one section. GeneratePaper reads the questions only when refusal is empty, and
// FromList can return some questions alongside a refusal.
struct SectionOutcome {
    QList<Question> questions;
    QString refusal;
};

// found is how many distinct questions this section got. takenBefore is how many questions that
// keep the rules were already used by earlier sections. For example, found 3 and takenBefore 2
// name both numbers, and both at 0 asks for looser rules instead.
QString TooFewText(const Section& section, int found, int takenBefore)
{
    const QString description = DescribeSection(section);
    if (found == 0 && takenBefore == 0)
        return QStringLiteral("找不到符合要求的%1题目，请放宽出题要求。").arg(description);
    QString text = QStringLiteral("%1最多只有%2道不同的题目").arg(description).arg(found);
    if (takenBefore > 0)
        text = QStringLiteral("除去前面各部分已经出过的%1道，").arg(takenBefore) + text;
    return text + QStringLiteral("，请减少题目数量或放宽出题要求。");
}

// Lists the whole space and takes `count` questions from it at random, one segment
// (sign, form) after another so that each gets its share while it lasts.
SectionOutcome FromList(const Section& section, const QuestionSpace& space, KeySet& used, DrillRandom& random)
{
    // valid[s] holds the offsets in segment s whose question keeps the rules. Each list is
    // shuffled, so taking its entries from the front is a random draw without repeats.
    std::vector<std::vector<quint64>> valid(size_t(space.segments()));
    for (int s = 0; s < space.segments(); ++s) {
        const quint64 n = space.segmentSize(s);
        for (quint64 offset = 0; offset < n; ++offset) {
            const std::optional<Question> q = space.decode(s, offset);
            if (q && MeetsRules(section, *q))
                valid[size_t(s)].push_back(offset);
        }
        random.shuffle(valid[size_t(s)]);
    }
    // active lists the segments that still have untaken offsets, and next[s] is the index in
    // valid[s] of the next offset to take.
    std::vector<int> active;
    std::vector<size_t> next(valid.size(), 0);
    for (int s = 0; s < space.segments(); ++s) {
        if (!valid[size_t(s)].empty())
            active.push_back(s);
    }
    SectionOutcome out;
    // Two valid offsets can give the same key (a＋b and b＋a). A used key that this section added
    // itself is therefore a repeat within the section, and only the other used keys count as taken
    // before.
    KeySet mine;
    KeySet takenBefore;
    while (out.questions.size() < section.count && !active.empty()) {
        // A segment is chosen uniformly among the active ones, not by size, so a small segment
        // gets as many picks as a large one until it runs out.
        const size_t pick = size_t(random.below(active.size()));
        const int s = active[pick];
        const quint64 offset = valid[size_t(s)][next[size_t(s)]++];
        // Swap-and-pop removes a used-up segment; the order of active does not matter because
        // picks are uniform.
        if (next[size_t(s)] == valid[size_t(s)].size()) {
            active[pick] = active.back();
            active.pop_back();
        }
        // The offset passed decoding and the rule check above, so the optional is set here.
        const Question q = *space.decode(s, offset);
        const QuestionKey key = KeyOf(q);
        if (used.count(key)) {
            if (!mine.count(key))
                takenBefore.insert(key);
            continue;
        }
        used.insert(key);
        mine.insert(key);
        out.questions.append(q);
    }
    // A shortfall is reported only after every valid offset has been tried, so found is the true
    // largest number still free.
    if (out.questions.size() < section.count)
        out.refusal = TooFewText(section, int(out.questions.size()), int(takenBefore.size()));
    return out;
}

// Spaces of up to kListAtOnce questions are listed at once. Larger spaces get a bounded number of
// draws. If those fall short, the section's keys are given back and the space is listed if it is
// at most kListAtMost, and refused otherwise.
SectionOutcome MakeSection(const Section& section, KeySet& used, DrillRandom& random)
{
    const std::unique_ptr<QuestionSpace> space = MakeQuestionSpace(section);
    const quint64 size = space->size();
    if (size <= kListAtOnce)
        return FromList(section, *space, used, random);

    SectionOutcome out;
    QList<QuestionKey> added;
    // For example, a count of 20 allows 64×20＋4096 = 5376 draws, whether or not they keep the
    // rules.
    const qint64 attempts = 64LL * section.count + 4096;
    for (qint64 i = 0; i < attempts && out.questions.size() < section.count; ++i) {
        const std::optional<Question> q = space->draw(random);
        if (!q || !MeetsRules(section, *q))
            continue;
        const QuestionKey key = KeyOf(*q);
        // insert reports false for a key already in the set, whether it came from an earlier
        // section or from this one.
        if (!used.insert(key).second)
            continue;
        added.append(key);
        out.questions.append(*q);
    }
    if (out.questions.size() == section.count)
        return out;
    // Too few found by chance: list them all, or tell how many could be found.
    for (const QuestionKey& key : added)
        used.erase(key);
    // With this section's drawn keys released above, FromList starts from the earlier sections'
    // keys only, so this section's own draws do not count as taken before.
    if (size <= kListAtMost)
        return FromList(section, *space, used, random);
    // The number given is what the draws found, which can be below the number that exist.
    out.refusal = QStringLiteral("按这样的要求只找到%1道不同的%2题目，请减少题目数量或放宽出题要求。")
                      .arg(out.questions.size())
                      .arg(DescribeSection(section));
    out.questions.clear();
    return out;
}

// Example: "3＋4\n  \n＝" splits into three lines, the blank one is trimmed to empty and dropped,
// and "3＋4 ＝" is returned.
QString Flatten(const QString& text)
{
    QStringList lines = SplitLines(text);
    for (QString& line : lines)
        line = TrimBlanks(line);
    lines.removeAll(QString());
    return lines.join(QLatin1Char(' '));
}

} // namespace

// The seed is recorded even on refusal. Each section builds a fresh DrillRandom from the seed and
// its index, so its stream does not depend on how many numbers earlier sections used. Its
// questions still depend on their keys through used.
GeneratedPaper GeneratePaper(const QList<Section>& sections, quint64 seed)
{
    GeneratedPaper paper;
    paper.seed = seed;
    if (const std::optional<QString> refusal = CheckSections(sections)) {
        paper.refusal = *refusal;
        return paper;
    }
    KeySet used;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        DrillRandom random(DrillRandom::Derive(seed, quint64(i)));
        const SectionOutcome made = MakeSection(sections.at(i), used, random);
        if (!made.refusal.isEmpty()) {
            // Part numbers shown to the teacher count from 1.
            paper.refusal = QStringLiteral("第%1部分：").arg(i + 1) + made.refusal;
            paper.questions.clear();
            return paper;
        }
        for (const Question& q : made.questions)
            paper.questions.append({QuestionText(q), AnswerText(q), TypeOf(q), int(i)});
    }
    return paper;
}

quint64 NewSeed()
{
    // bounded(min, max) excludes max, which gives 1 to 999,999,999.
    return QRandomGenerator::global()->bounded(quint64(1), quint64(1'000'000'000));
}

QList<NewQuestion> PaperQuestions(const QList<GeneratedQuestion>& questions)
{
    QList<NewQuestion> out;
    out.reserve(questions.size());
    for (const GeneratedQuestion& q : questions)
        out.append({q.question, q.answer, int(q.type)});
    return out;
}

QString OneLineQuestion(const QString& question, QuestionType type)
{
    // A fraction question that parses is rendered by FractionQuestionOneLine. One that does not
    // parse, and every other type, is flattened instead.
    if (type == QuestionType::Fraction) {
        if (const std::optional<FractionQuestion> drawn = ParseFractionQuestion(question))
            return FractionQuestionOneLine(*drawn);
    }
    return Flatten(question);
}

QString OneLineAnswer(const QString& answer, QuestionType type)
{
    if (type == QuestionType::Fraction) {
        const FractionParts parts = SplitFractionAnswer(answer);
        // An answer not split as a fraction (a whole number, say) falls through to Flatten.
        if (parts.isFraction) {
            const QString fraction = parts.numerator + QLatin1Char('/') + parts.denominator;
            return parts.whole.isEmpty() ? fraction : parts.whole + QStringLiteral("又") + fraction;
        }
    }
    return Flatten(answer);
}
