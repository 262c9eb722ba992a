// ReadQuestion on any question, answer and type. Input: "type|question|answer"; each
// input is also read as each of the three types. Beyond not crashing: a question read
// has a value, and the program's own text of it (QuestionText, AnswerText) reads back
// to the same question. Arithmetic is checked against the evaluator too: the answer of
// a question, or the result shown after a missing operand, is what the editor computes.
#include "fuzzsupport.h"

#include "drill/question_reader.h"
#include "text/evaluator.h"
#include "text/textfunctions.h"

namespace {

// The evaluator's text where it writes the number out; the exponent form (1E+15,
// 1E-06) is not what a question of ours shows.
void CheckEvaluated(const QString& expression, const QString& expected)
{
    const QString evaluated = EvalArithmetic(expression);
    if (!evaluated.contains(u'E'))
        FUZZ_CHECK(evaluated == expected);
}

// The numbers and signs alone, the blank filled, without what follows them ("＝（ ）",
// "＝□", the shown result).
void CheckArithmetic(const ArithmeticQuestion& a, const QString& answer)
{
    ArithmeticQuestion numbers = a;
    numbers.blank = -1;
    numbers.equals.clear();
    if (a.blank < 0) {
        CheckEvaluated(QuestionText(numbers), answer);
        return;
    }
    // The answer put into the blank gives the result shown after the equals sign.
    const std::optional<Working> w = Work(a);
    FUZZ_CHECK(w.has_value());
    const std::optional<Decimal> shown = ToDecimal(w->last().result);
    FUZZ_CHECK(shown.has_value());
    CheckEvaluated(QuestionText(numbers), DecimalText(*shown));
}

void CheckFraction(const FractionArithmetic& f, const Rational& value)
{
    QString expression;
    for (int i = 0; i < f.size; ++i) {
        if (i > 0)
            expression += QLatin1Char("+-*/"[int(f.ops[i - 1])]);
        const FractionNumber& n = f.terms[i];
        expression += n.isFraction()
            ? QStringLiteral("(%1+%2/%3)").arg(n.whole).arg(n.num).arg(n.den)
            : QString::number(n.whole);
    }
    const ExactResult exact = EvaluateExact(expression);
    FUZZ_CHECK(exact.outcome != ExactOutcome::NoValue);
    if (exact.outcome == ExactOutcome::Value)
        FUZZ_CHECK(exact.value == value);
}

void CheckRead(const QString& question, const QString& answer, int type)
{
    const std::optional<Question> read = ReadQuestion(question, answer, type);
    if (!read)
        return;
    FUZZ_CHECK(int(TypeOf(*read)) == type);
    const std::optional<Rational> value = AnswerValue(*read);
    FUZZ_CHECK(value.has_value());

    const QString text = QuestionText(*read);
    const QString answerText = AnswerText(*read);
    FUZZ_CHECK(!answerText.isEmpty());
    const std::optional<Question> again = ReadQuestion(text, answerText, type);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(QuestionText(*again) == text);
    FUZZ_CHECK(AnswerText(*again) == answerText);
    FUZZ_CHECK(KeyOf(*again) == KeyOf(*read));

    if (const auto* a = std::get_if<ArithmeticQuestion>(&*read))
        CheckArithmetic(*a, answerText);
    if (const auto* f = std::get_if<FractionArithmetic>(&*read))
        CheckFraction(*f, *value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> f = InputFields(data, size, 3);
    const int type = f.at(0).toInt();
    const QString question = QString::fromUtf8(f.at(1));
    const QString answer = QString::fromUtf8(f.at(2));
    (void)ReadQuestion(question, answer, type);
    for (const int t : {0, 1, 2})
        CheckRead(question, answer, t);
    return 0;
}
