/*
 * Lays out the printable parts of a paper. BuildQuestionSheet numbers each row and turns its lines
 * into paragraphs, and VersionOrder gives each version its question order from one seed.
 * BuildSheetSet builds a question sheet for each version, optionally followed by an answer sheet
 * numbered the same way. Options are clamped to their limits before use.
 */
#include "drill/question_sheet.h"

#include "drill/drill_random.h"
#include "drill/generator.h"
#include "store/questiontype.h"
#include "text/lines.h"

#include <algorithm>

namespace {

// The sheet sets a question below its number only when its stored type is exactly "1";
// a type written otherwise (" 1") prints on the number's line like any other.
const QString kFractionTypeText = QStringLiteral("1");

QString NumberPrefix(int n)
{
    // Gives "<3>:  " for question 3.
    return QStringLiteral("<") + QString::number(n) + QStringLiteral(">:  ");
}

} // namespace

QString SheetTitle(const QString& grade, const QString& paper)
{
    return QStringLiteral("《") + grade + QStringLiteral("》——") + paper + QStringLiteral("试卷");
}

QStringList SheetParagraphs(const QList<QuestionItem>& rows)
{
    // The title built from an empty grade and paper is discarded; only the paragraphs are
    // returned.
    return BuildQuestionSheet(QString(), QString(), rows).paragraphs;
}

QuestionSheet BuildQuestionSheet(const QString& grade, const QString& paper,
                                 const QList<QuestionItem>& rows)
{
    QuestionSheet sheet{SheetTitle(grade, paper), {}, {}};
    int n = 0;
    for (const QuestionItem& row : rows) {
        ++n;
        const QStringList lines = SplitLines(row.question);
        // A fraction question puts its number in a paragraph of its own, so its size is one more
        // than its line count: a three-line fraction takes four.
        if (row.type == kFractionTypeText) {
            sheet.paragraphs << NumberPrefix(n);
            sheet.paragraphs << lines;
            sheet.questionSizes << 1 + int(lines.size());
        } else {
            sheet.paragraphs << NumberPrefix(n) + lines.value(0);
            sheet.paragraphs << lines.mid(1);
            // An empty question still prints its number, so it counts as one paragraph.
            sheet.questionSizes << std::max(1, int(lines.size()));
        }
    }
    return sheet;
}

QString NameLineText()
{
    return QStringLiteral("姓名＿＿＿＿＿＿  日期＿＿＿＿＿＿  得分＿＿＿＿＿＿");
}

QString VersionName(int index)
{
    return QChar(char16_t(u'A' + index)) + QStringLiteral("卷");
}

QList<int> VersionOrder(int questionCount, int index, quint64 seed)
{
    QList<int> order;
    for (int i = 0; i < questionCount; ++i)
        order << i;
    // Version A, a single question or none keep the paper's order.
    if (index <= 0 || questionCount < 2)
        return order;
    QList<QList<int>> earlier{order};
    DrillRandom random(seed);
    QList<int> shuffled;
    // Versions 1 to index are replayed from the same seed, so each version's order depends only on
    // seed and index and can be compared with all the orders before it.
    for (int v = 1; v <= index; ++v) {
        // A few tries for an order no earlier version has; two questions have only two.
        for (int attempt = 0; attempt < 16; ++attempt) {
            shuffled = order;
            for (int i = questionCount - 1; i > 0; --i)
                std::swap(shuffled[i], shuffled[int(random.below(quint64(i) + 1))]);
            // After 16 collisions the last shuffle is kept even if it repeats, as happens from C卷
            // on with two questions.
            if (!earlier.contains(shuffled))
                break;
        }
        earlier << shuffled;
    }
    return shuffled;
}

namespace {

QString AnswerLine(int n, const QuestionItem& row)
{
    const std::optional<int> type = ParseQuestionType(row.type);
    // Fraction types print their answer as a fraction; any other type, or one that cannot be read,
    // prints as a general answer.
    const QuestionType shown = type && IsFractionType(*type) ? QuestionType::Fraction : QuestionType::General;
    return NumberPrefix(n) + OneLineAnswer(row.answer, shown);
}

} // namespace

QList<QuestionSheet> BuildSheetSet(const QString& grade, const QString& paper, const QList<QuestionItem>& rows,
                                   const SheetOptions& options)
{
    // Out-of-range options are clamped: versions 0 becomes 1, and columns 9 becomes 4.
    const int versions = std::clamp(options.versions, 1, kMaxSheetVersions);
    const int columns = std::clamp(options.columns, 1, kMaxSheetColumns);
    QList<QuestionSheet> parts;
    for (int v = 0; v < versions; ++v) {
        QList<QuestionItem> ordered;
        for (int i : VersionOrder(int(rows.size()), v, options.seed))
            ordered << rows.at(i);
        QuestionSheet questions = BuildQuestionSheet(grade, paper, ordered);
        if (versions > 1)
            questions.title += QStringLiteral("（") + VersionName(v) + QStringLiteral("）");
        if (options.nameLine)
            questions.headerLine = NameLineText();
        questions.columns = columns;
        if (options.answerPage) {
            QuestionSheet answers;
            // The answer title carries the version suffix, and each answer is a single paragraph
            // numbered in the version's order.
            answers.title = questions.title + QStringLiteral("答案");
            answers.columns = columns;
            for (int n = 1; n <= ordered.size(); ++n) {
                answers.paragraphs << AnswerLine(n, ordered.at(n - 1));
                answers.questionSizes << 1;
            }
            parts << questions << answers;
        } else {
            parts << questions;
        }
    }
    return parts;
}
