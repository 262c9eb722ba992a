#include "drill/judge.h"

#include "text/lines.h"
#include "text/textfunctions.h"

#include <QStringList>

namespace {

const QString kBar = QStringLiteral("─");

QString Eval(const QString& text)
{
    return EvalArithmetic(text, kTestRoomRounds);
}

// A value the pupil typed equals a computed one. A failed evaluation gives no value,
// so it never matches: letters typed into the boxes must not count as right.
bool MatchesValue(const QString& typed, const QString& computed)
{
    return !computed.isEmpty() && typed == computed;
}

QString LineAt(const QStringList& lines, int index)
{
    return index < lines.size() ? lines.at(index) : QString();
}

QString FoldAsciiUpper(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

Judgement JudgeGeneral(const QString& answer, const QString& key)
{
    Judgement j;
    j.typed = TrimBlanks(key);
    j.mark = FoldAsciiUpper(j.typed) == FoldAsciiUpper(answer) ? kMarkRight : kMarkWrong;
    return j;
}

struct Fields {
    QString e1, e2, e3;  // numerator, denominator, whole number: trimmed
};

// A drawn fraction: numerator line, bar line (with the whole number before the bar),
// denominator line.
Judgement JudgeDrawnFraction(const QString& answer, const Fields& f, Judgement j)
{
    QString s = TrimBlanks(answer);
    s = ReplaceRepeated(s, kBar, QString(), kTestRoomRounds);
    s = ReplaceRepeated(s, QStringLiteral(" "), QString(), kTestRoomRounds);
    const QStringList lines = SplitLines(s);
    const QString l0 = TrimBlanks(LineAt(lines, 0));
    const QString l1 = TrimBlanks(LineAt(lines, 1));
    const QString l2 = TrimBlanks(LineAt(lines, 2));

    auto verdict = [&j](bool right, const QString& typedWhenRight) {
        if (right) {
            j.typed = typedWhenRight;
            j.mark = kMarkRight;
        } else {
            j.mark = kMarkWrong;
        }
        return j;
    };

    // A mixed number typed as one value in the whole-number box.
    if (!l0.isEmpty() && !l1.isEmpty() && !l2.isEmpty() && f.e1.isEmpty() && f.e2.isEmpty()
        && !f.e3.isEmpty())
        return verdict(MatchesValue(f.e3, Eval(l1 + '+' + l0 + '/' + l2)), f.e3);
    // Exactly the stored fraction or mixed number.
    if (f.e1 == l0 && f.e3 == l1 && f.e2 == l2)
        return verdict(true, answer);
    // A mixed number accepts nothing else.
    if (!l1.isEmpty() || l0.isEmpty() || l2.isEmpty())
        return verdict(false, QString());
    // The fraction's value in the numerator box.
    if (f.e2.isEmpty() || f.e2 == QLatin1String("1"))
        return verdict(MatchesValue(f.e1, Eval(l0 + '/' + l2)), f.e1);
    // Any equal fraction, by cross-multiplication.
    const QString lhs = Eval(l0 + '*' + f.e2);
    const QString rhs = Eval(l2 + '*' + f.e1);
    return verdict(MatchesValue(lhs, rhs) && f.e3 == l1, f.e1 + kBar + kBar + f.e2);
}

// A fraction question whose answer is a single number (whole or decimal).
Judgement JudgeSingleNumber(const QString& answer, const Fields& f, Judgement j)
{
    const QString l0 = TrimBlanks(LineAt(SplitLines(answer), 0));
    auto verdict = [&](bool right) {
        if (right)
            j.typed = answer;
        j.mark = right ? kMarkRight : kMarkWrong;
        return j;
    };
    const bool e1 = !f.e1.isEmpty();
    const bool e2 = !f.e2.isEmpty();
    const bool e3 = !f.e3.isEmpty();

    // The number alone in any one of the boxes.
    if (!e2 && !e1 && f.e3 == answer)
        return verdict(true);
    if (!e3 && !e1 && f.e2 == answer)
        return verdict(true);
    if (!e3 && !e2 && f.e1 == answer)
        return verdict(true);
    // A fraction, or a mixed number, of the same value.
    if (!e3 && e1 && e2)
        return verdict(MatchesValue(l0, Eval(f.e1 + '/' + f.e2)));
    if (e3 && e1 && e2)
        return verdict(MatchesValue(l0, Eval(f.e3 + '+' + f.e1 + '/' + f.e2)));
    // The stored text may carry blanks around the number.
    if (l0 == f.e1 && !e3)
        return verdict(true);
    if (l0 == f.e3 && !e1)
        return verdict(true);
    return verdict(false);
}

} // namespace

Judgement JudgeAnswer(const QString& answer, int type, const AnswerBoxes& boxes)
{
    if (!IsFractionType(type))
        return JudgeGeneral(answer, boxes.key);

    const Fields f{TrimBlanks(boxes.numerator), TrimBlanks(boxes.denominator),
                   TrimBlanks(boxes.whole)};
    Judgement j;
    j.typed = f.e1 + QStringLiteral("\r\r") + f.e2;
    const int lines = SplitLines(answer).size();
    if (lines >= 3)
        return JudgeDrawnFraction(answer, f, j);
    if (lines == 1)
        return JudgeSingleNumber(answer, f, j);
    return j;  // no lines, or two: nothing to judge against; the mark stays empty
}

FractionLayout ChooseFractionLayout(const QString& answer)
{
    const QStringList lines = SplitLines(answer);
    if (lines.size() >= 3) {
        const int bar = TrimBlanks(lines.at(1)).indexOf(kBar);
        return bar >= 1 ? FractionLayout::Mixed : FractionLayout::Simple;
    }
    const QString first = TrimBlanks(LineAt(lines, 0));
    if (first.indexOf(QLatin1Char('.')) <= 0)
        return FractionLayout::Simple;  // a whole number, or no digits before the point
    bool ok = false;
    const double overOne = Eval(first + QStringLiteral("-1")).toDouble(&ok);
    return ok && overOne > 0 ? FractionLayout::Mixed : FractionLayout::Simple;
}
