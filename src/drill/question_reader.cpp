/*
 * Turns a stored question and its stored answer back into a Question, choosing a reader by type.
 * ReadArithmetic and ReadLetterEquation first split the one-line text into tokens, while
 * ReadFraction starts from the parsed drawn form. Each reader matches only fixed shapes and fills
 * the matching question struct. It then checks that AnswerValue of that question equals the value
 * read from the stored answer, and refuses the row otherwise. ParseDecimal serves the tokenizer,
 * the answer readers and the whole parts of fraction terms, in strict mode wherever the text must
 * write back unchanged.
 */
#include "drill/question_reader.h"

#include "drill/fraction_question.h"
#include "store/fraction.h"
#include "text/lines.h"

#include <QList>

namespace {

// Digits allowed in one number, counting both sides of the point, and in a fraction's numerator or
// denominator; 15 digits keep a value below 10^15.
constexpr int kMaxDigits = 15;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsBlankChar(QChar c)
{
    return c.unicode() <= 0x20 || c == QChar(0x3000);
}

bool IsOpen(QChar c)
{
    return c == QChar(0xFF08) || c == u'(';
}

bool IsClose(QChar c)
{
    return c == QChar(0xFF09) || c == u')';
}

bool IsEquals(QChar c)
{
    return c == QChar(0xFF1D) || c == u'=';
}

enum class Kind { Number, Blank, Open, Close, Sign, Equals, Letter };

// One piece of a question: number is filled only for Number tokens and op only for Sign tokens,
// while text keeps the characters as written so that brackets, blanks and equals signs can be
// echoed back.
struct Token {
    Kind kind;
    QString text;
    Decimal number{};
    Op op = Op::Add;
};

// The tokens of a one-line question; nullopt on a character no question of ours holds.
std::optional<QList<Token>> Tokens(const QString& text)
{
    QList<Token> tokens;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        if (IsBlankChar(c)) {
            ++i;
            continue;
        }
        if (IsDigit(c)) {
            qsizetype end = i;
            // The run takes digits and points together, so "1.2.3" reaches ParseDecimal whole and
            // is refused there rather than split into two numbers.
            while (end < n && (IsDigit(text.at(end)) || text.at(end) == u'.'))
                ++end;
            // Strict parsing refuses "07" or "2.50", so every number read here prints back as it
            // was written.
            const std::optional<Decimal> number = ParseDecimal(QStringView(text).mid(i, end - i), true);
            if (!number)
                return std::nullopt;
            tokens.append({Kind::Number, text.mid(i, end - i), *number});
            i = end;
            continue;
        }
        if (IsOpen(c)) {
            // Brackets holding nothing but blanks are the blank of a missing operand.
            qsizetype end = i + 1;
            while (end < n && IsBlankChar(text.at(end)))
                ++end;
            // Both "( )" and "()" become one Blank token whose text keeps the brackets and blanks,
            // for q.blankText to reuse; an opening bracket with anything else inside stays Open.
            if (end < n && IsClose(text.at(end))) {
                tokens.append({Kind::Blank, text.mid(i, end + 1 - i)});
                i = end + 1;
            } else {
                tokens.append({Kind::Open, QString(c)});
                ++i;
            }
            continue;
        }
        // Close is only a starting kind; each branch below overwrites it, and a character matching
        // none ends the whole read.
        Token token{Kind::Close, QString(c)};
        if (IsClose(c))
            token.kind = Kind::Close;
        else if (c == QChar(0x25A1))  // □
            token.kind = Kind::Blank;
        else if (IsEquals(c))
            token.kind = Kind::Equals;
        else if (const std::optional<Op> op = OpOfSign(c)) {
            token.kind = Kind::Sign;
            token.op = *op;
        } else if (c.unicode() < 0x80 && c.isLetter())
            token.kind = Kind::Letter;
        else
            return std::nullopt;
        tokens.append(token);
        ++i;
    }
    return tokens;
}

// The value of a stored answer: a number, a drawn fraction, or a number after "x=".
std::optional<Rational> NumberValue(const QString& text)
{
    // Non-strict, so a stored answer such as "2.50" or "07" still reads; blanks around it are
    // trimmed first.
    const std::optional<Decimal> d = ParseDecimal(TrimBlanks(text), false);
    if (!d)
        return std::nullopt;
    return ValueOf(*d);
}

std::optional<Rational> FractionAnswerValue(const QString& answer)
{
    // A drawn answer gives its parts, and anything else falls back to a plain number. For whole 2,
    // numerator 1 and denominator 3 the result is MakeRational(7, 3); an empty whole counts as 0.
    const FractionParts parts = SplitFractionAnswer(answer);
    if (!parts.isFraction)
        return NumberValue(parts.number);
    bool okN = false, okD = false, okW = true;
    const qint64 num = parts.numerator.toLongLong(&okN);
    const qint64 den = parts.denominator.toLongLong(&okD);
    const qint64 whole = parts.whole.isEmpty() ? 0 : parts.whole.toLongLong(&okW);
    // The denominator must be positive and no part negative; the whole is bounded so whole * den
    // stays within kRationalLimit.
    if (!okN || !okD || !okW || den <= 0 || num < 0 || whole < 0 || whole > kRationalLimit / den)
        return std::nullopt;
    return MakeRational(whole * den + num, den);
}

// The missing number of a op b = c, the blank standing at `blank`.
std::optional<Rational> SolveBlank(Op op, int blank, const Rational& known, const Rational& c)
{
    // Blank first: a + k = c gives a = c - k, a - k = c gives a = c + k, a × k = c gives c ÷ k,
    // and a ÷ k = c gives c × k.
    if (blank == 0) {
        switch (op) {
        case Op::Add: return Apply(Op::Sub, c, known);
        case Op::Sub: return Apply(Op::Add, c, known);
        case Op::Mul: return Apply(Op::Div, c, known);
        case Op::Div: return Apply(Op::Mul, c, known);
        }
    }
    // Blank second: a - b = c gives b = a - c and a ÷ b = c gives b = a ÷ c, so the operands swap,
    // while + and × solve as in the first case. Example: 7 - □ = 3 gives 7 - 3 = 4.
    switch (op) {
    case Op::Add: return Apply(Op::Sub, c, known);
    case Op::Sub: return Apply(Op::Sub, known, c);
    case Op::Mul: return Apply(Op::Div, c, known);
    case Op::Div: return Apply(Op::Div, known, c);
    }
    return std::nullopt;
}

bool Is(const QList<Token>& t, qsizetype i, Kind kind)
{
    // Reading past the end counts as a mismatch, which lets the parser look ahead without bounds
    // checks of its own.
    return i < t.size() && t.at(i).kind == kind;
}

std::optional<Question> ReadArithmetic(const QString& text, const QString& answer)
{
    // Only a single-line question can be arithmetic; Tokens itself would treat line breaks as
    // blanks.
    if (SplitLines(text).size() > 1)
        return std::nullopt;
    const std::optional<QList<Token>> tokens = Tokens(text);
    if (!tokens)
        return std::nullopt;
    const QList<Token>& t = *tokens;

    ArithmeticQuestion q;
    qsizetype i = 0;
    // Two numbers (either may be the blank), or three with brackets around two of them.
    auto number = [&](int slot) {
        // A number or the first blank fills the slot; a second blank fails because q.blank is
        // already set.
        if (Is(t, i, Kind::Number)) {
            q.numbers[slot] = t.at(i).number;
        } else if (Is(t, i, Kind::Blank) && q.blank < 0) {
            q.blank = slot;
            q.blankText = t.at(i).text;
        } else {
            return false;
        }
        ++i;
        return true;
    };
    // Reads the operator between slot and slot + 1 into q.ops[slot], advancing i only on success.
    auto sign = [&](int slot) {
        if (!Is(t, i, Kind::Sign))
            return false;
        q.ops[slot] = t.at(i).op;
        ++i;
        return true;
    };
    // A leading bracket must enclose the first two numbers, and a bracket after the first sign
    // encloses the last two. Example "(1.5+2)*3=": brackets First, the close after 2, then * 3.
    if (Is(t, i, Kind::Open)) {
        q.open = t.at(i++).text.front();
        q.brackets = Brackets::First;
    }
    if (!number(0) || !sign(0))
        return std::nullopt;
    // The brackets check keeps a question to one pair of brackets.
    if (q.brackets == Brackets::None && Is(t, i, Kind::Open)) {
        q.open = t.at(i++).text.front();
        q.brackets = Brackets::Last;
    }
    if (!number(1))
        return std::nullopt;
    q.size = 2;
    if (q.brackets == Brackets::First) {
        if (!Is(t, i, Kind::Close))
            return std::nullopt;
        q.close = t.at(i++).text.front();
    }
    // A third number needs its own sign, and with Brackets::Last the closing bracket must follow
    // it.
    if (Is(t, i, Kind::Sign)) {
        if (!sign(1) || !number(2))
            return std::nullopt;
        q.size = 3;
        if (q.brackets == Brackets::Last) {
            if (!Is(t, i, Kind::Close))
                return std::nullopt;
            q.close = t.at(i++).text.front();
        }
    }
    // Brackets around two of only two numbers are refused, as is a blank in a three-number
    // question.
    if (q.brackets != Brackets::None && q.size != 3)
        return std::nullopt;
    if (q.blank >= 0 && q.size != 2)
        return std::nullopt;

    // What follows: "＝" and the result for a missing operand; else "＝", "＝（ ）" or nothing.
    if (q.blank >= 0) {
        // A missing-operand question ends exactly with the equals sign and a result number, e.g.
        // "□+3=5": blank 0, known 3, result 5, and SolveBlank gives 2.
        if (!Is(t, i, Kind::Equals) || !Is(t, i + 1, Kind::Number) || i + 2 != t.size())
            return std::nullopt;
        q.equals = t.at(i).text;
        const Rational known = ValueOf(q.numbers[1 - q.blank]);
        const std::optional<Rational> missing = SolveBlank(q.ops[0], q.blank, known, ValueOf(t.at(i + 1).number));
        // A negative missing value, or one ToDecimal cannot give, is refused.
        if (!missing || missing->num < 0)
            return std::nullopt;
        const std::optional<Decimal> d = ToDecimal(*missing);
        if (!d)
            return std::nullopt;
        q.numbers[q.blank] = *d;
        // The shown result must come back as written.
        const std::optional<Working> w = Work(q);
        // Working the completed question must give back the shown result as the same decimal;
        // otherwise the row is refused.
        if (!w || ToDecimal(w->last().result) != t.at(i + 1).number)
            return std::nullopt;
    } else if (i == t.size()) {
        q.equals.clear();
    } else if (Is(t, i, Kind::Equals) && (i + 1 == t.size() || (Is(t, i + 1, Kind::Blank) && i + 2 == t.size()))) {
        q.equals = t.at(i).text + (i + 1 < t.size() ? t.at(i + 1).text : QString());
    } else {
        return std::nullopt;
    }

    const Question question = q;
    const std::optional<Rational> value = AnswerValue(question);
    // The stored answer must equal the computed value, and that value must be writable as a
    // decimal.
    if (!value || !ToDecimal(*value) || NumberValue(answer) != value)
        return std::nullopt;
    return question;
}

std::optional<Question> ReadFraction(const QString& text, const QString& answer)
{
    const std::optional<FractionQuestion> drawn = ParseFractionQuestion(text);
    // Only two or three terms with nothing after the equals sign are read.
    if (!drawn || !drawn->tail.isEmpty() || drawn->terms.size() < 2 || drawn->terms.size() > 3)
        return std::nullopt;
    FractionArithmetic q;
    q.size = int(drawn->terms.size());
    for (int i = 0; i < q.size; ++i) {
        const FractionTerm& term = drawn->terms.at(i);
        FractionNumber& n = q.terms[i];
        bool ok = true;
        if (!term.whole.isEmpty()) {
            // The whole part must be a strict whole number, so "2.5" or "02" refuses the term.
            const std::optional<Decimal> whole = ParseDecimal(term.whole, true);
            if (!whole || whole->places > 0)
                return std::nullopt;
            n.whole = whole->units;
        }
        if (term.isFraction()) {
            n.num = term.numerator.toLongLong(&ok);
            // The numerator and the denominator each hold at most kMaxDigits characters, and the
            // denominator must be positive.
            if (!ok || term.numerator.size() > kMaxDigits)
                return std::nullopt;
            n.den = term.denominator.toLongLong(&ok);
            if (!ok || n.den <= 0 || term.denominator.size() > kMaxDigits)
                return std::nullopt;
            // In a mixed number such as 2 5/3 the fraction part must be proper, so this one is
            // refused.
            if (n.whole > 0 && n.num >= n.den)
                return std::nullopt;  // a mixed number holds a proper fraction
            // Because (kRationalLimit - num) / den rounds down, passing this check keeps whole *
            // den + num within kRationalLimit.
            if (n.whole > (kRationalLimit - n.num) / n.den)
                return std::nullopt;  // too large to work with
        }
        // ops[i - 1] joins term i - 1 and term i, taken from the drawn operator between them.
        if (i > 0)
            q.ops[i - 1] = *OpOfSign(drawn->operators.at(i - 1));
    }
    const Question question = q;
    const std::optional<Rational> value = AnswerValue(question);
    // The stored answer may be a drawn fraction or a plain number, but its value must equal the
    // question's.
    if (!value || FractionAnswerValue(answer) != value)
        return std::nullopt;
    return question;
}

std::optional<Question> ReadLetterEquation(const QString& text, const QString& answer)
{
    if (SplitLines(text).size() > 1)
        return std::nullopt;
    const std::optional<QList<Token>> tokens = Tokens(text);
    if (!tokens)
        return std::nullopt;
    QList<Token> t = *tokens;
    // Letter equations take whole numbers only, so any decimal refuses the row.
    for (const Token& token : t) {
        if (token.kind == Kind::Number && token.number.places > 0)
            return std::nullopt;
    }
    // Pattern of kinds, with the numbers in order.
    QString pattern;
    QList<qint64> numbers;
    QChar letter;
    // Each token adds one character, so "3x+4=19" gives "NL+N=N" with numbers 3, 4, 19; brackets
    // and blanks end the read.
    for (const Token& token : t) {
        switch (token.kind) {
        case Kind::Number: pattern += u'N'; numbers.append(token.number.units); break;
        case Kind::Letter: pattern += u'L'; letter = token.text.front(); break;
        case Kind::Sign: pattern += QLatin1Char("+-*/"[int(token.op)]); break;
        case Kind::Equals: pattern += u'='; break;
        default: return std::nullopt;
        }
    }
    LetterEquation q;
    q.letter = letter;
    std::optional<Rational> x;
    // An accepted solution is a non-negative whole number.
    auto exact = [](const std::optional<Rational>& r) { return r && r->isInteger() && r->num >= 0; };
    // Each form solves for x from its numbers: in "3x+4=19", rest is 19 - 4 = 15 and x is 15 / 3 =
    // 5; for "10-x=4", x is 10 - 4 = 6.
    if (pattern == QLatin1String("L+N=N")) {
        q.form = EquationForm::XPlusB;
        q.b = numbers[0];
        x = Apply(Op::Sub, Integer(numbers[1]), Integer(q.b));
    } else if (pattern == QLatin1String("N+L=N")) {
        q.form = EquationForm::BPlusX;
        q.b = numbers[0];
        x = Apply(Op::Sub, Integer(numbers[1]), Integer(q.b));
    } else if (pattern == QLatin1String("L-N=N")) {
        q.form = EquationForm::XMinusB;
        q.b = numbers[0];
        x = Apply(Op::Add, Integer(numbers[1]), Integer(q.b));
    } else if (pattern == QLatin1String("N-L=N")) {
        q.form = EquationForm::BMinusX;
        q.b = numbers[0];
        x = Apply(Op::Sub, Integer(q.b), Integer(numbers[1]));
    } else if (pattern == QLatin1String("NL=N")) {
        q.form = EquationForm::AX;
        q.a = numbers[0];
        x = Apply(Op::Div, Integer(numbers[1]), Integer(q.a));
    } else if (pattern == QLatin1String("L/N=N")) {
        q.form = EquationForm::XDivA;
        q.a = numbers[0];
        x = Apply(Op::Mul, Integer(numbers[1]), Integer(q.a));
    } else if (pattern == QLatin1String("NL+N=N")) {
        q.form = EquationForm::AXPlusB;
        q.a = numbers[0];
        q.b = numbers[1];
        const auto rest = Apply(Op::Sub, Integer(numbers[2]), Integer(q.b));
        x = rest ? Apply(Op::Div, *rest, Integer(q.a)) : std::nullopt;
    } else if (pattern == QLatin1String("NL-N=N")) {
        q.form = EquationForm::AXMinusB;
        q.a = numbers[0];
        q.b = numbers[1];
        const auto rest = Apply(Op::Add, Integer(numbers[2]), Integer(q.b));
        x = rest ? Apply(Op::Div, *rest, Integer(q.a)) : std::nullopt;
    } else {
        return std::nullopt;
    }
    // Forms with a coefficient refuse an a of 0 or 1, so "1x=5" is not read.
    if (UsesCoefficient(q.form) && q.a < 2)
        return std::nullopt;
    // A fractional or negative x, as in "3-x=4" giving -1, refuses the row.
    if (!exact(x))
        return std::nullopt;
    q.x = x->num;

    // The answer: the value, after the letter and an equals sign or alone.
    const QString stored = TrimBlanks(answer);
    qsizetype valueAt = 0;
    // An answer such as "x=5" keeps its two-character prefix, and a bare "5" has none. The
    // prefix's letter is not compared with q.letter.
    if (stored.size() >= 2 && stored.at(0).isLetter() && IsEquals(stored.at(1)))
        valueAt = 2;
    if (NumberValue(stored.mid(valueAt)) != Integer(q.x))
        return std::nullopt;
    q.answerPrefix = stored.left(valueAt);
    return Question(q);
}

} // namespace

std::optional<Decimal> ParseDecimal(QStringView text, bool strict)
{
    // Splits at the first point; a second point lands in fraction and fails the digit check.
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    // Refuses an empty whole part (".5"), a point with nothing after it ("5."), more than
    // kMaxDigits digits in all, or more places than kMaxDecimalPlaces.
    if (whole.isEmpty() || (point >= 0 && fraction.isEmpty()) || whole.size() + fraction.size() > kMaxDigits
        || fraction.size() > kMaxDecimalPlaces)
        return std::nullopt;
    for (QStringView part : {whole, fraction}) {
        for (QChar c : part) {
            if (!IsDigit(c))
                return std::nullopt;
        }
    }
    // A lone "0" before the point is allowed, so "0.5" passes while "05" and "0.50" fail under
    // strict.
    if (strict && ((whole.size() > 1 && whole.front() == u'0') || (!fraction.isEmpty() && fraction.back() == u'0')))
        return std::nullopt;
    Decimal d;
    d.places = int(fraction.size());
    // The digits of both parts run into one integer: "12.34" gives units 1234 and places 2.
    for (QStringView part : {whole, fraction}) {
        for (QChar c : part)
            d.units = d.units * 10 + (c.unicode() - u'0');
    }
    return d;
}

std::optional<Question> ReadQuestion(const QString& question, const QString& answer, int type)
{
    // The type number selects the reader, and any other type is refused.
    switch (type) {
    case int(QuestionType::General): return ReadArithmetic(question, answer);
    case int(QuestionType::Fraction): return ReadFraction(question, answer);
    case int(QuestionType::LetterEquation): return ReadLetterEquation(question, answer);
    default: return std::nullopt;
    }
}
