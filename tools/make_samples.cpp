// Writes the sample papers installed with the program into <program folder>/Data/ShiJuan,
// through the program's own paper writer, so they are exactly what the editor would save.
// Usage: make_samples <program folder>
#include "store/datapaths.h"
#include "store/fraction.h"
#include "store/paper.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace {
const QString kGrade = QStringLiteral("一年级");
// The box-drawing horizontal line that drawFraction repeats to make a fraction bar, one character
// per two digit widths.
const QChar kBar(0x2500);
const QString kEquals = QStringLiteral("＝");

struct Question {
    QString text;
    QString answer;
};

// Any operator other than '+', '-' or '*' falls to the division sign, so '/' in the item tables
// shows as ÷.
QString sign(char op)
{
    switch (op) {
    case '+': return QStringLiteral("＋");
    case '-': return QStringLiteral("－");
    case '*': return QStringLiteral("×");
    default: return QStringLiteral("÷");
    }
}

// General arithmetic, answers worked out here rather than by the evaluator.
QList<Question> generalQuestions()
{
    struct Item { int a; char op; int b; };
    const Item items[] = {{25, '+', 17}, {8, '+', 9},  {36, '+', 48}, {53, '-', 26}, {90, '-', 45},
                          {7, '+', 6},   {15, '-', 8}, {6, '*', 7},   {9, '*', 8},   {4, '*', 25},
                          {56, '/', 8},  {81, '/', 9}, {72, '/', 6},  {100, '-', 37}, {47, '+', 38},
                          {12, '*', 5},  {64, '/', 4}, {38, '+', 62}, {70, '-', 29}, {3, '*', 15}};
    QList<Question> out;
    for (const Item& it : items) {
        int value = 0;
        switch (it.op) {
        case '+': value = it.a + it.b; break;
        case '-': value = it.a - it.b; break;
        case '*': value = it.a * it.b; break;
        // Integer division drops any remainder, so each '/' item has to divide evenly; for
        // example, 56/8 gives 7 and 64/4 gives 16.
        default: value = it.a / it.b; break;
        }
        out.append({QString::number(it.a) + sign(it.op) + QString::number(it.b) + kEquals, QString::number(value)});
    }
    return out;
}

// A fraction drawn over three lines as the editor's fraction-bar button draws it; the bar
// characters are twice as wide as a digit, so `width` counts digit widths.
struct Drawn {
    QString top, bar, bottom;
    int width;
};

Drawn drawFraction(int n, int d)
{
    const QString ns = QString::number(n);
    const QString ds = QString::number(d);
    // The bar is one character longer than half the wider number, rounded up. One or two digits
    // give 2 bars (width 4), and three digits give 3 bars (width 6).
    const int bars = int((std::max(ns.size(), ds.size()) + 1) / 2 + 1);
    const int width = bars * 2;
    auto centred = [width](const QString& s) {
        // Any odd spare space goes on the left. For "1" in width 4, left is (4-1+1)/2 = 2 and
        // right is 1, giving "  1 ". For "12", both sides get 1.
        const int left = int((width - s.size() + 1) / 2);
        return QString(left, QLatin1Char(' ')) + s + QString(width - left - s.size(), QLatin1Char(' '));
    };
    return {centred(ns), QString(bars, kBar), centred(ds), width};
}

QString trimEnd(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// "a/b op c/d ＝" on three lines.
QString fractionQuestion(int a, int b, char op, int c, int d)
{
    const Drawn left = drawFraction(a, b);
    const Drawn right = drawFraction(c, d);
    const QString gap(4, QLatin1Char(' '));  // the width of " ＋ "
    // Only the top and bottom lines are trimmed, because the middle line ends with ＝. For 1/5 ＋
    // 2/5, the top line becomes "  1       2" and the bar line becomes "── ＋ ── ＝".
    return trimEnd(left.top + gap + right.top) + QStringLiteral("\r\n") + left.bar + QLatin1Char(' ') + sign(op)
           + QLatin1Char(' ') + right.bar + QLatin1Char(' ') + kEquals + QStringLiteral("\r\n")
           + trimEnd(left.bottom + gap + right.bottom);
}

// The answer as the editor stores it: whole, proper or mixed, in lowest terms.
QString fractionAnswer(int n, int d)
{
    // Reducing first keeps the answer in lowest terms. For 3/4 ＋ 3/4, n=24 and d=16; g=8 gives
    // 3/2, which is stored as whole "1" with 1/2.
    const int g = std::gcd(n, d);
    n /= g;
    d /= g;
    const QString whole = n >= d ? QString::number(n / d) : QString();
    // An exact whole is stored with an empty numerator and denominator. For 7/9 ＋ 2/9, 81/81
    // reduces to 1/1, so only "1" is stored.
    if (n % d == 0)
        return *ComposeFractionAnswer(whole, QString(), QString());
    return *ComposeFractionAnswer(whole, QString::number(n % d), QString::number(d));
}

QList<Question> fractionQuestions()
{
    struct Item { int a, b; char op; int c, d; };
    const Item items[] = {{1, 5, '+', 2, 5}, {3, 7, '+', 2, 7}, {5, 8, '-', 3, 8}, {1, 2, '+', 1, 3},
                          {3, 4, '+', 3, 4}, {5, 6, '+', 5, 6}, {7, 9, '+', 2, 9}, {2, 3, '*', 3, 4}};
    QList<Question> out;
    for (const Item& it : items) {
        int n = 0;
        // The denominator is the plain product b*d rather than the least common one;
        // fractionAnswer reduces the result afterwards. For 1/2 ＋ 1/3, n=5 and d=6.
        const int d = it.b * it.d;
        switch (it.op) {
        case '+': n = it.a * it.d + it.c * it.b; break;
        case '-': n = it.a * it.d - it.c * it.b; break;
        // Any operator other than '+' or '-' multiplies the numerators. For 2/3 × 3/4, 6/12
        // reduces to 1/2.
        default: n = it.a * it.c; break;
        }
        out.append({fractionQuestion(it.a, it.b, it.op, it.c, it.d), fractionAnswer(n, d)});
    }
    // Fractions to turn into decimals: the answer is a single number.
    for (const auto& [n, d, value] : {std::tuple{3, 4, "0.75"}, std::tuple{2, 5, "0.4"}}) {
        // A single fraction with the conversion note after ＝. Its decimal answer goes in the
        // whole-number part, with the fraction parts left empty.
        const Drawn f = drawFraction(n, d);
        out.append({trimEnd(f.top) + QStringLiteral("\r\n") + f.bar + QLatin1Char(' ') + kEquals
                        + QStringLiteral("（化成小数）\r\n") + trimEnd(f.bottom),
                    *ComposeFractionAnswer(QString::fromLatin1(value), QString(), QString())});
    }
    return out;
}

// Letter equations; the answer is what a pupil types on an ordinary keyboard.
QList<Question> letterQuestions()
{
    const std::pair<const char*, const char*> items[] = {
        {"x＋5＝12", "x=7"},  {"x－8＝6", "x=14"},   {"3x＝27", "x=9"},    {"x÷4＝5", "x=20"},
        {"a＋15＝40", "a=25"}, {"y－7＝13", "y=20"}, {"5y＝45", "y=9"},    {"x＋x＝16", "x=8"},
        {"4x＋2＝18", "x=4"},  {"x＋3.5＝10", "x=6.5"}};
    QList<Question> out;
    // The literals hold UTF-8 text, including full-width signs, so they are decoded as UTF-8.
    for (const auto& [q, a] : items)
        out.append({QString::fromUtf8(q), QString::fromUtf8(a)});
    return out;
}

bool writePaper(const QString& name, const QList<Question>& questions, QuestionType type)
{
    const QString path = PaperPath(kGrade, name);
    QDir().mkpath(GradeFolder(kGrade));
    // QFile::copy refuses to overwrite an existing file, so any earlier copy of the paper is
    // removed first.
    QFile::remove(path);
    // Each paper starts as a copy of the basicSJ.tpz template. The template is loaded and the
    // questions are appended to it, so the saved file is the template plus these questions.
    if (!QFile::copy(dataPath(QStringLiteral("Data\\self\\basicSJ.tpz")), path)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        return false;
    }
    PaperDocument doc;
    if (!doc.load(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(doc.errorString()));
        return false;
    }
    for (const Question& q : questions)
        doc.append(q.text, q.answer, int(type));
    if (!doc.save()) {
        std::fprintf(stderr, "%s\n", qPrintable(doc.errorString()));
        return false;
    }
    std::printf("%s: %d questions\n", qPrintable(path), int(questions.size()));
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples <program folder>\n");
        return EXIT_FAILURE;
    }
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    // The && chain stops at the first paper that fails, so later papers are not written and the
    // exit status is failure.
    const bool ok = writePaper(QStringLiteral("1 口算练习（一般运算）"), generalQuestions(), QuestionType::General)
                    && writePaper(QStringLiteral("2 分数线练习"), fractionQuestions(), QuestionType::Fraction)
                    && writePaper(QStringLiteral("3 字母方程练习"), letterQuestions(), QuestionType::LetterEquation);
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
