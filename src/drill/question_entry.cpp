/*
 * Applies the paper editor's rules to the question being typed, as free functions that share no
 * state. An answer is computed by trimming the box, turning square and curly brackets into round
 * ones and evaluating the result. A save is screened by CheckSave, then for general arithmetic by
 * CheckAnswer, and AnswerConfirmation builds the question asked when the answers differ.
 * BuildStoredQuestion and BuildStoredAnswer give what is written to the paper, and
 * FractionFieldsFromAnswer splits a stored fraction answer back into its fields. The rest builds
 * the counter text and the notices shown after a reload, and FindQuestionByContent locates the
 * edited question again by its content.
 */
#include "drill/question_entry.h"

#include "store/fraction.h"
#include "text/lines.h"
#include "text/textfunctions.h"

#include <QStringList>

#include <cstdlib>

namespace {

const QString kCaptionInputError = QStringLiteral("输入出错！");
const QString kCaptionNote = QStringLiteral("说明！");
// The character that draws a fraction's bar line in a stored answer; FractionFieldsFromAnswer
// removes it from the middle line.
const QChar kBar(0x2500);
const QString kFullWidthEquals = QStringLiteral("＝");

} // namespace

QString ComputeAnswer(const QString& questionBox)
{
    QString text = TrimBlanks(questionBox);
    // After these four replacements the evaluator sees only round brackets, so [3+4]×2 reaches
    // EvalArithmetic as (3+4)×2.
    text = ReplaceRepeated(text, QStringLiteral("["), QStringLiteral("("), kEditorRounds);
    text = ReplaceRepeated(text, QStringLiteral("]"), QStringLiteral(")"), kEditorRounds);
    text = ReplaceRepeated(text, QStringLiteral("{"), QStringLiteral("("), kEditorRounds);
    text = ReplaceRepeated(text, QStringLiteral("}"), QStringLiteral(")"), kEditorRounds);
    return EvalArithmetic(text, kEditorRounds);
}

std::optional<EntryRefusal> CheckSave(const SaveRequest& r)
{
    const QString q = TrimBlanks(r.questionBox);
    // The checks run in a fixed order and the first failing one is returned, so an empty box is
    // reported even when no paper exists.
    if (q.isEmpty())
        return EntryRefusal{kCaptionInputError, QStringLiteral("题目不能为空，请您重新输入！")};
    // A single remaining character, such as 5, cannot form an expression; it gets the same caption
    // as an empty box but a different text.
    if (q.size() == 1)
        return EntryRefusal{kCaptionInputError, QStringLiteral("算式输入不正确，请重新输入！")};
    // This refuses only when all three fraction fields are blank; a partly filled fraction passes
    // here and is left to CheckFractionFields.
    if (r.type == QuestionType::Fraction && TrimBlanks(r.whole).isEmpty()
        && TrimBlanks(r.numerator).isEmpty() && TrimBlanks(r.denominator).isEmpty())
        return EntryRefusal{kCaptionNote, QStringLiteral("请输入分数题的答案!")};
    if (!r.hasPaper)
        return EntryRefusal{kCaptionNote,
                            QStringLiteral("很抱歉，现在你还没有增加试卷！\r\r"
                                           "请通过主界面中的试卷管理，先<添加>好试卷名字！")};
    // Adding skips both checks below; they apply only when an existing row is being changed.
    if (r.modifying) {
        if (r.listEmpty)
            return EntryRefusal{QStringLiteral("修改出错！"),
                                QStringLiteral("没有可以修改的题目，请点击<添加>按钮来添加记录！")};
        if (r.type == QuestionType::General && SplitLines(r.questionBox).size() >= 2)
            return EntryRefusal{kCaptionNote, QStringLiteral("【一般运算题】，请将题目写在第一行！")};
    }
    return std::nullopt;
}

AnswerCheck CheckAnswer(const QString& questionBox, const QString& answerBox)
{
    AnswerCheck check;
    // The computed text is filled in for every verdict, so the caller can show it in the
    // confirmation.
    check.computed = ComputeAnswer(questionBox);
    const QString typed = TrimBlanks(answerBox);
    // An empty answer takes the computed text before the square test runs, even when that text is
    // empty.
    if (typed.isEmpty())
        check.verdict = AnswerVerdict::FillComputed;
    else if (TrimBlanks(questionBox).contains(QChar(0x00B2)))  // a square cannot be computed
        check.verdict = AnswerVerdict::Keep;
    else if (typed == check.computed)
        check.verdict = AnswerVerdict::Keep;
    else
        check.verdict = AnswerVerdict::Confirm;
    return check;
}

EntryRefusal AnswerConfirmation(const QString& computed)
{
    return EntryRefusal{QStringLiteral("确定要保存您的结果吗？"),
                        QStringLiteral("软件计算结果为：") + computed
                            + QStringLiteral("，您的计算结果正确吗？") + QStringLiteral("\r\r")
                            + QStringLiteral("如果您确定您的计算结果正确，请点击“是”。")
                            + QStringLiteral("\r\r")
                            + QStringLiteral("点击“否”按钮，将不保存现在的结果。")};
}

std::optional<EntryRefusal> CheckFractionFields(const QString& numerator,
                                                const QString& denominator)
{
    // Comparing the two emptiness flags refuses exactly one blank; both blank or both filled
    // passes.
    if (TrimBlanks(numerator).isEmpty() != TrimBlanks(denominator).isEmpty())
        return EntryRefusal{kCaptionNote, QStringLiteral("分数输入有问题，请检查!")};
    return std::nullopt;
}

StoredQuestion BuildStoredQuestion(QuestionType type, const QString& questionBox,
                                   bool appendEquals)
{
    StoredQuestion stored;
    stored.questionBox = questionBox;
    // Fraction and letter questions keep the whole box, normalised, and never get an equals sign
    // appended.
    if (type != QuestionType::General) {
        stored.question = NormaliseSymbols(questionBox);
        return stored;
    }
    QStringList lines = SplitLines(questionBox);
    QString first = lines.value(0);
    if (appendEquals && !first.contains(kFullWidthEquals) && !first.contains(QLatin1Char('='))) {
        first += kFullWidthEquals;
        // Put the sign into the box itself, keeping its other lines and line breaks.
        const qsizetype end = [&] {
            const qsizetype cr = questionBox.indexOf(QLatin1Char('\r'));
            const qsizetype lf = questionBox.indexOf(QLatin1Char('\n'));
            if (cr < 0)
                return lf < 0 ? questionBox.size() : lf;
            return lf < 0 ? cr : std::min(cr, lf);
        }();
        stored.questionBox = first + questionBox.mid(end);
    }
    stored.question = NormaliseSymbols(first);
    return stored;
}

std::optional<QString> BuildStoredAnswer(QuestionType type, const QString& answerBox,
                                         const QString& whole, const QString& numerator,
                                         const QString& denominator)
{
    // The answer box is ignored for fractions; only the three fields are composed.
    if (type == QuestionType::Fraction)
        return ComposeFractionAnswer(whole, numerator, denominator);
    return TrimBlanks(answerBox);
}

FractionFields FractionFieldsFromAnswer(const QString& answer)
{
    FractionFields fields;
    const QStringList lines = SplitLines(answer);
    if (lines.size() >= 3) {
        fields.numerator = TrimBlanks(lines.at(0));
        fields.denominator = TrimBlanks(lines.at(2));
        const QString bar = TrimBlanks(lines.at(1));
        // Something before the first bar character is the whole-number part.
        if (bar.indexOf(kBar) >= 1)
            fields.whole = ReplaceRepeated(bar, QString(kBar), QString(), kEditorRounds);
    } else {
        fields.whole = TrimBlanks(answer);
    }
    return fields;
}

bool SmartSaveApplies(const QString& questionBox, bool adding, QuestionType type,
                      bool smartSaveOn)
{
    // Only adding a general question with the option on can qualify.
    if (!adding || type != QuestionType::General || !smartSaveOn)
        return false;
    QString text = TrimBlanks(questionBox);
    // Line breaks are removed so they do not count toward the length; 3+4 qualifies, while 34 does
    // not.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text.size() > 2;
}

QString QuestionCounterText(int rows, int current)
{
    return QStringLiteral("本试卷共有题目：") + QString::number(rows) + QStringLiteral("，当前题：")
        + QString::number(current);
}

int FindQuestionByContent(const QList<QuestionItem>& rows, const QuestionItem& wanted, int oldIndex)
{
    // The first match is kept unless a later one is strictly nearer to oldIndex, so a tie goes to
    // the lower index; matches at 2 and 6 with oldIndex 4 give 2.
    int best = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const QuestionItem& row = rows.at(i);
        if (row.question != wanted.question || row.answer != wanted.answer || row.type != wanted.type)
            continue;
        if (best < 0 || std::abs(i - oldIndex) < std::abs(best - oldIndex))
            best = i;
    }
    return best;
}

EntryRefusal PaperChangedNotice(const QString& paper, bool deleting, bool questionLost)
{
    QString text = QStringLiteral("试卷【") + paper
        + QStringLiteral("】在您打开之后，又在别处（例如另一个打开的本软件窗口）被修改过。\r\r");
    // A deletion and a save get different texts, and questionLost adds its sentence only for a
    // save.
    if (deleting) {
        text += QStringLiteral("为了不删错题目，这次没有删除，试卷已经重新载入。\r\r请重新选择要删除的题目。");
    } else {
        text += QStringLiteral("为了不覆盖别处的修改，这次没有保存，试卷已经重新载入。\r\r"
                               "您输入的题目仍在输入框中，请检查后再点击保存。");
        if (questionLost)
            text += QStringLiteral("\r\r要修改的那道题目在试卷中已经找不到了，请重新选择题目，或点击<添加>把它作为新题目保存。");
    }
    return {QStringLiteral("试卷已被修改！"), text};
}

EntryRefusal PaperGoneNotice(const QString& paper)
{
    return {QStringLiteral("试卷已不存在！"),
            QStringLiteral("试卷【") + paper
                + QStringLiteral("】已经被删除或改名（可能是在别处操作的），题目没有保存。\r\r"
                                 "您输入的题目仍在输入框中，可以选择其他试卷后再保存。")};
}
