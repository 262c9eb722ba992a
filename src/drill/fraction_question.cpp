#include "drill/fraction_question.h"

#include "text/lines.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
constexpr QChar kIdeographicSpace = QChar(0x3000);

int Columns(QChar c)
{
    if (c.isLowSurrogate())
        return 0;  // counted with its high surrogate
    return c.unicode() < 0x100 ? 1 : 2;
}

QString Spaces(int n)
{
    return QString(std::max(n, 0), QLatin1Char(' '));
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == kIdeographicSpace;
}

bool IsSign(QChar c)
{
    return c == kPlusSign || c == kMinusSign || c == kTimesSign || c == kDivideSign;
}

bool IsDigits(const QString& text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool IsNumberChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

// A block of columns of the three lines.
struct Block {
    QString top, middle, bottom;
};

QString Centred(const QString& text, int width)
{
    const int before = (width - TextColumns(text) + 1) / 2;
    return Spaces(before) + text + Spaces(width - before - TextColumns(text));
}

Block TermBlock(const FractionTerm& term)
{
    const int wholeWidth = TextColumns(term.whole);
    if (!term.isFraction())
        return {Spaces(wholeWidth), term.whole, Spaces(wholeWidth)};
    const int longer = std::max(TextColumns(term.numerator), TextColumns(term.denominator));
    const int bars = (longer + 1) / 2 + 1;
    const int width = bars * Columns(kFractionBar);
    return {Spaces(wholeWidth) + Centred(term.numerator, width), term.whole + QString(bars, kFractionBar),
            Spaces(wholeWidth) + Centred(term.denominator, width)};
}

// Blanks of either kind, mixed in any order, around the tail: what is left does not
// change when the question is drawn again.
QString TrimTail(QString tail)
{
    auto blank = [](QChar c) { return c.unicode() <= 0x20 || c == kIdeographicSpace; };
    while (!tail.isEmpty() && blank(tail.front()))
        tail.remove(0, 1);
    while (!tail.isEmpty() && blank(tail.back()))
        tail.chop(1);
    return tail;
}

QString TrimEnd(QString line)
{
    while (!line.isEmpty() && IsBlank(line.back()))
        line.chop(1);
    return line;
}

// A run of characters of one line, with the columns it covers: [begin, end).
struct Run {
    QString text;
    int begin = 0;
    int end = 0;
};

// The runs of non-blank characters of a numerator or denominator line.
QList<Run> WordRuns(const QString& line)
{
    QList<Run> runs;
    int column = 0;
    for (QChar c : line) {
        const int width = Columns(c);
        if (IsBlank(c)) {
            column += width;
            continue;
        }
        if (!runs.isEmpty() && runs.back().end == column)
            runs.back().text += c;
        else
            runs.append({QString(c), column, column});
        column += width;
        runs.back().end = column;
    }
    return runs;
}

enum class TokenKind { Bar, Number, Sign, Equals };

struct Token {
    TokenKind kind;
    Run run;
};

// The bar line as tokens; the tail after "＝" is returned apart. nullopt on any
// character the form does not use.
std::optional<QList<Token>> BarLineTokens(const QString& line, QString& tail)
{
    QList<Token> tokens;
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        const int width = Columns(c);
        if (IsBlank(c)) {
            column += width;
            continue;
        }
        if (c == kEqualsSign || c == u'=') {
            tokens.append({TokenKind::Equals, {QString(c), column, column + width}});
            tail = TrimTail(line.mid(i + 1));
            return tokens;
        }
        TokenKind kind;
        if (c == kFractionBar)
            kind = TokenKind::Bar;
        else if (IsNumberChar(c))
            kind = TokenKind::Number;
        else if (IsSign(c))
            kind = TokenKind::Sign;
        else
            return std::nullopt;
        // Bars and digits run on; each sign is a token of its own.
        if (kind != TokenKind::Sign && !tokens.isEmpty() && tokens.back().kind == kind
            && tokens.back().run.end == column) {
            tokens.back().run.text += c;
            tokens.back().run.end += width;
        } else {
            tokens.append({kind, {QString(c), column, column + width}});
        }
        column += width;
    }
    return tokens;
}

bool Overlaps(const Run& a, const Run& b)
{
    return a.begin < b.end && b.begin < a.end;
}

// The one numerator (or denominator) run standing over (under) each bar, in bar order;
// nullopt when a run stands over no bar or over two, or a bar has none or two.
std::optional<QStringList> FieldsOverBars(const QString& line, const QList<Run>& bars)
{
    QStringList fields(bars.size());
    for (const Run& word : WordRuns(line)) {
        qsizetype owner = -1;
        for (qsizetype b = 0; b < bars.size(); ++b) {
            if (!Overlaps(word, bars.at(b)))
                continue;
            if (owner >= 0)
                return std::nullopt;
            owner = b;
        }
        if (owner < 0 || !fields.at(owner).isEmpty() || !IsDigits(word.text))
            return std::nullopt;
        fields[owner] = word.text;
    }
    if (std::any_of(fields.begin(), fields.end(), [](const QString& f) { return f.isEmpty(); }))
        return std::nullopt;
    return fields;
}

bool IsWholeNumber(const QString& text)
{
    return !text.isEmpty() && text.count(QLatin1Char('.')) <= 1 && text.front() != u'.'
        && text.back() != u'.';
}

} // namespace

int TextColumns(QStringView text)
{
    int columns = 0;
    for (QChar c : text)
        columns += Columns(c);
    return columns;
}

QString FormatFractionQuestion(const FractionQuestion& question)
{
    Block line;
    for (qsizetype i = 0; i < question.terms.size(); ++i) {
        if (i > 0) {
            const QChar sign = i - 1 < question.operators.size() ? question.operators.at(i - 1) : kPlusSign;
            const int gap = 2 + Columns(sign);
            line.top += Spaces(gap);
            line.middle += QLatin1Char(' ') + QString(sign) + QLatin1Char(' ');
            line.bottom += Spaces(gap);
        }
        const Block term = TermBlock(question.terms.at(i));
        line.top += term.top;
        line.middle += term.middle;
        line.bottom += term.bottom;
    }
    line.middle += QLatin1Char(' ') + QString(kEqualsSign) + question.tail;
    return TrimEnd(line.top) + kLineEnd + line.middle + kLineEnd + TrimEnd(line.bottom);
}

std::optional<FractionQuestion> ParseFractionQuestion(const QString& text)
{
    QStringList lines = SplitLines(text);
    while (!lines.isEmpty() && TrimBlanks(lines.back()).isEmpty())
        lines.removeLast();
    if (lines.size() != 3 || !lines.at(1).contains(kFractionBar))
        return std::nullopt;

    QString tail;
    const std::optional<QList<Token>> tokens = BarLineTokens(lines.at(1), tail);
    if (!tokens || tokens->isEmpty() || tokens->back().kind != TokenKind::Equals)
        return std::nullopt;

    // Terms: a number, a bar, or a number touching the bar after it (a mixed number).
    FractionQuestion question;
    QList<Run> bars;
    QList<qsizetype> termOfBar;
    bool expectTerm = true;
    for (qsizetype i = 0; i + 1 < tokens->size(); ++i) {
        const Token& token = tokens->at(i);
        if (token.kind == TokenKind::Sign) {
            if (expectTerm)
                return std::nullopt;
            question.operators.append(token.run.text.front());
            expectTerm = true;
            continue;
        }
        if (!expectTerm)
            return std::nullopt;
        FractionTerm term;
        if (token.kind == TokenKind::Number) {
            if (!IsWholeNumber(token.run.text))
                return std::nullopt;
            term.whole = token.run.text;
            const bool touchesBar = i + 2 < tokens->size() && tokens->at(i + 1).kind == TokenKind::Bar
                && tokens->at(i + 1).run.begin == token.run.end;
            if (touchesBar) {
                if (!IsDigits(term.whole))
                    return std::nullopt;  // a mixed number's whole part is a whole number
                ++i;
            }
        }
        if (tokens->at(i).kind == TokenKind::Bar) {
            bars.append(tokens->at(i).run);
            termOfBar.append(question.terms.size());
        }
        question.terms.append(term);
        expectTerm = false;
    }
    // A bar in the tail alone makes no fraction; nor would such a question draw back in
    // three lines, its blank denominator line being dropped with the blank lines after it.
    if (expectTerm || bars.isEmpty())
        return std::nullopt;

    const std::optional<QStringList> numerators = FieldsOverBars(lines.at(0), bars);
    const std::optional<QStringList> denominators = FieldsOverBars(lines.at(2), bars);
    if (!numerators || !denominators)
        return std::nullopt;
    for (qsizetype b = 0; b < bars.size(); ++b) {
        FractionTerm& term = question.terms[termOfBar.at(b)];
        term.numerator = numerators->at(b);
        term.denominator = denominators->at(b);
    }
    question.tail = tail;
    return question;
}

QString FractionQuestionOneLine(const FractionQuestion& question)
{
    QString line;
    for (qsizetype i = 0; i < question.terms.size(); ++i) {
        if (i > 0 && i - 1 < question.operators.size())
            line += question.operators.at(i - 1);
        const FractionTerm& term = question.terms.at(i);
        if (!term.isFraction()) {
            line += term.whole;
            continue;
        }
        if (!term.whole.isEmpty())
            line += term.whole + QStringLiteral("又");
        line += term.numerator + QLatin1Char('/') + term.denominator;
    }
    return line + kEqualsSign + question.tail;
}
