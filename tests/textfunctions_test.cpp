/*
 * Tests three text helpers: repeated replacement under a round limit, symbol normalising, and
 * arithmetic evaluation of question text. ReplaceRepeated is checked against a plain reference
 * that searches from the start every round. The checks run on fixed rows, on 20000 random short
 * cases and, for speed, on a long text. EvalArithmetic rows cover full-width signs, answer
 * brackets, rounding to fifteen significant digits and refusals that give an empty string. Very
 * large or deeply nested input must still return a result.
 */
#include "text/textfunctions.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// The plain round-by-round algorithm, every round searching from the start. The fast
// implementation must give exactly its results.
QString ReplaceRoundByRound(QString text, const QString& searched, const QString& replacement,
                            int rounds)
{
    // An empty searched text would match at every position, so the text is returned unchanged.
    if (searched.isEmpty()) return text;
    for (int round = 0; round < rounds; ++round) {
        // Searching from index 0 each round finds a replacement that holds or forms the searched
        // text again. For example, a to aa on a-b for 3 rounds gives aa-b, aaa-b, aaaa-b.
        const qsizetype at = text.indexOf(searched);
        if (at < 0) break;
        text.replace(at, searched.size(), replacement);
    }
    return text;
}

}  // namespace

class TextFunctionsTest : public QObject {
    Q_OBJECT
private slots:
    void replaceRepeated_data();
    void replaceRepeated();
    void replaceRepeatedMatchesRoundByRound();
    void replaceRepeatedOnLongText();
    void normaliseSymbols_data();
    void normaliseSymbols();
    void evalArithmetic_data();
    void evalArithmetic();
    void evalArithmeticSurvivesHostileInput_data();
    void evalArithmeticSurvivesHostileInput();
};

void TextFunctionsTest::replaceRepeated_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<QString>("expected");

    // 35 commas with 30 rounds leave 5 unreplaced; the rows show kEditorRounds allowing 30
    // replacements and kTestRoomRounds 20.
    const QString commas(35, u',');
    QTest::addRow("35 commas, editor limit")
        << commas << "," << "，" << kEditorRounds << QString(30, u'，') + QString(5, u',');
    QTest::addRow("35 commas, test room limit")
        << commas << "," << "，" << kTestRoomRounds << QString(20, u'，') + QString(15, u',');
    QTest::addRow("empty searched text") << "a,b" << "" << "x" << 30 << "a,b";
    QTest::addRow("not found") << "1+2" << "*" << "×" << 30 << "1+2";
    QTest::addRow("empty text") << "" << "," << "，" << 30 << "";
    QTest::addRow("empty replacement deletes") << "1 + 2 = " << " " << "" << 30 << "1+2=";
    QTest::addRow("no rounds") << "a,b" << "," << "，" << 0 << "a,b";
    QTest::addRow("multi-character searched") << "8+5=()=()" << "=()" << "" << 30 << "8+5";
    // The replacement holds the searched text: each round finds the first one again.
    QTest::addRow("replacement contains searched, doubles at the front")
        << "a-b" << "a" << "aa" << 3 << "aaaa-b";
    // Each round replaces the first comma by two, so the run after x grows by one per round: 1 +
    // 30 gives 31, and the commas after y are never reached.
    QTest::addRow("replacement contains searched, later ones never reached")
        << "x,y,z" << "," << ",," << 30 << QString("x") + QString(31, u',') + "y,z";
    // A replacement that makes a new occurrence with the text before it.
    QTest::addRow("deletion joins a new occurrence")
        << "=(=())" << "=()" << "" << 30 << "";
    // abbb becomes abb in round 1 and ab in round 2.
    QTest::addRow("replacement joins the following text") << "abbb" << "ab" << "a" << 2 << "ab";
    // aaaa becomes baa, then the aa at index 1 gives bb.
    QTest::addRow("overlapping occurrences") << "aaaa" << "aa" << "b" << 30 << "bb";
    // cab becomes cbab, then the ab at index 2 gives cbbab.
    QTest::addRow("occurrence inside an earlier replacement")
        << "cab" << "ab" << "bab" << 2 << "cbbab";
}

void TextFunctionsTest::replaceRepeated()
{
    QFETCH(QString, text);
    QFETCH(QString, searched);
    QFETCH(QString, replacement);
    QFETCH(int, rounds);
    QFETCH(QString, expected);
    QCOMPARE(ReplaceRepeated(text, searched, replacement, rounds), expected);
    // The reference is checked against every row too, so a wrong expected value fails both lines.
    QCOMPARE(ReplaceRoundByRound(text, searched, replacement, rounds), expected);
}

// Short texts over a two-letter alphabet make every kind of overlap and newly formed
// occurrence; the results must be those of the plain algorithm, case by case.
void TextFunctionsTest::replaceRepeatedMatchesRoundByRound()
{
    // Fixed seed, so each run draws the same 20000 cases and a failure repeats.
    QRandomGenerator random(20240611);
    const auto word = [&random](int maxLength) {
        QString s;
        // Lengths run from 0 to maxLength, so empty texts and empty searched texts are drawn too.
        const int length = int(random.bounded(maxLength + 1));
        for (int i = 0; i < length; ++i) s.append(random.bounded(2) ? u'a' : u'b');
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString text = word(12);
        const QString searched = word(3);
        const QString replacement = word(4);
        const int rounds = int(random.bounded(6));
        const QString expected = ReplaceRoundByRound(text, searched, replacement, rounds);
        const QString actual = ReplaceRepeated(text, searched, replacement, rounds);
        // The message prints every input, so a failing case can be copied into a row.
        if (actual != expected)
            QFAIL(qPrintable(QString("text %1, searched %2, replacement %3, rounds %4: got %5, "
                                     "expected %6")
                                 .arg(text, searched, replacement)
                                 .arg(rounds)
                                 .arg(actual, expected)));
    }
}

void TextFunctionsTest::replaceRepeatedOnLongText()
{
    // A million digits before 100 commas under a million-round limit. Each replacement swaps one
    // character for one, so the length is kept and all 100 commas change.
    const QString text = QString(1'000'000, u'1') + QString(100, u',');
    const QString result = ReplaceRepeated(text, ",", "，", 1'000'000);
    QCOMPARE(result.size(), text.size());
    QCOMPARE(result.count(u'，'), 100);
}

void TextFunctionsTest::normaliseSymbols_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::addRow("keyboard multiplication") << "3*4=" << "3×4＝";
    // Full-width digits become ASCII while ÷ and ＝ stay full-width.
    QTest::addRow("full-width digits") << "５÷５＝" << "5÷5＝";
    QTest::addRow("ratio") << "2:3" << "2∶3";
    QTest::addRow("full-width colon to ratio") << "2：3" << "2∶3";
    // Percent goes the other way, from full-width to the keyboard sign.
    QTest::addRow("percent") << "50％" << "50%";
    QTest::addRow("every keyboard sign") << "1,2-3+4/5>6<7" << "1，2－3＋4÷5＞6＜7";
    QTest::addRow("all full-width digits") << "１２３４５６７８９０" << "1234567890";
    QTest::addRow("ideographic full stop") << "１。５" << "1.5";
    QTest::addRow("brackets and letters stay") << "x*(a+b)=[ ]" << "x×(a＋b)＝[ ]";
    QTest::addRow("already normalised") << "8×（2＋3）＝（）" << "8×（2＋3）＝（）";
    // Each sign is replaced at most 30 times, so of 32 plus signs the last two stay.
    QTest::addRow("only the first 30 of a sign")
        << QString(32, u'+') << QString(30, u'＋') + "++";
}

void TextFunctionsTest::normaliseSymbols()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormaliseSymbols(text), expected);
}

void TextFunctionsTest::evalArithmetic_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<QString>("expected");

    QTest::addRow("sum with full-width signs") << "25＋17＝" << kEditorRounds << "42";
    QTest::addRow("empty answer brackets") << "8×（2＋3）＝（）" << kEditorRounds << "40";
    QTest::addRow("empty answer brackets with spaces")
        << "8 + 5 ＝ （ ）" << kEditorRounds << "13";
    QTest::addRow("division to a fraction") << "7÷2" << kEditorRounds << "3.5";
    QTest::addRow("spaces") << "1.5 × 2" << kEditorRounds << "3";
    QTest::addRow("ideographic spaces") << "1.5　×　2＝" << kTestRoomRounds << "3";
    QTest::addRow("full-width digits and stop") << "１。５×４" << kEditorRounds << "6";
    QTest::addRow("subtraction to a negative") << "3－10＝" << kEditorRounds << "-7";
    // Results keep at most fifteen significant digits: 10÷3 gives 3.33333333333333, and 8÷3 rounds
    // its last digit up to 7.
    QTest::addRow("fifteen significant digits") << "10÷3＝" << kEditorRounds << "3.33333333333333";
    QTest::addRow("rounded last digit") << "8÷3＝" << kTestRoomRounds << "2.66666666666667";
    QTest::addRow("whole quotient") << "6÷4×2" << kEditorRounds << "3";
    // The fifteen-digit rounding turns the binary sum 0.30000000000000004 into 0.3.
    QTest::addRow("binary fraction noise") << "0.1＋0.2＝" << kEditorRounds << "0.3";
    QTest::addRow("decimal difference, exact") << "79.8－72.7＝" << kEditorRounds << "7.1";
    QTest::addRow("decimal difference in the test room") << "31.1－30.2＝（）" << kTestRoomRounds << "0.9";
    QTest::addRow("decimals in brackets") << "（2.5－1.3）×0.5＝" << kEditorRounds << "0.6";
    QTest::addRow("precedence") << "2＋3×4－6÷2" << kEditorRounds << "11";
    // The result is the empty string for text that is not a complete arithmetic expression or
    // cannot be computed, such as a letter, a circle, a percent sign or division by zero.
    QTest::addRow("empty") << "" << kEditorRounds << "";
    QTest::addRow("only the equals sign") << "＝" << kEditorRounds << "";
    QTest::addRow("trailing operator") << "3＋" << kEditorRounds << "";
    QTest::addRow("comparison circle") << "3○2" << kEditorRounds << "";
    QTest::addRow("letter equation") << "x＋3＝5" << kEditorRounds << "";
    QTest::addRow("percent left for the evaluator") << "50％" << kEditorRounds << "";
    QTest::addRow("division by zero") << "5÷（3－3）" << kEditorRounds << "";
    // More spaces than the round limit: the rest stay in the text and are skipped.
    QTest::addRow("spaces beyond the test room limit")
        << "1" + QString(25, u' ') + "+ 2" << kTestRoomRounds << "3";
    QTest::addRow("equals signs beyond the limit")
        << QString("1") + QString(21, u'＝') << kTestRoomRounds << "";
    // With 20 test room rounds, one of 21 full-width ones stays unconverted and the text is
    // refused, while 20 convert and evaluate.
    QTest::addRow("full-width digits beyond the limit")
        << QString(21, u'１') << kTestRoomRounds << "";
    // Twenty ones are shown in E notation with fifteen significant digits.
    QTest::addRow("twenty full-width digits, large value")
        << QString(20, u'１') << kTestRoomRounds << "1.11111111111111E+19";
}

void TextFunctionsTest::evalArithmetic()
{
    QFETCH(QString, text);
    QFETCH(int, rounds);
    QFETCH(QString, expected);
    QCOMPARE(EvalArithmetic(text, rounds), expected);
}

void TextFunctionsTest::evalArithmeticSurvivesHostileInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Each row must return rather than run out of stack or hang; overlong or too-deep input gives
    // an empty string.
    QTest::addRow("100000 opening brackets") << QString(100'000, u'(') << "";
    QTest::addRow("100000 full-width brackets") << QString(100'000, u'（') << "";
    QTest::addRow("a megabyte of digits") << QString(1'000'000, u'9') << "";
    // 999999 minus signs are an odd count, so the value is -1.
    QTest::addRow("a megabyte of unary signs") << QString(999'999, u'-') + "1" << "-1";
    // 1000 bracket levels are refused while a flat sum of 200000 additions evaluates to 200001, so
    // length alone is not refused.
    QTest::addRow("nesting beyond the bound")
        << QString(1000, u'(') + "1" + QString(1000, u')') << "";
    QTest::addRow("a long sum") << QString("1+").repeated(200'000) + "1" << "200001";
}

void TextFunctionsTest::evalArithmeticSurvivesHostileInput()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Called without a round count, so the default applies.
    QCOMPARE(EvalArithmetic(text), expected);
}

// No application object is created, since only plain functions are tested.
QTEST_APPLESS_MAIN(TextFunctionsTest)
#include "textfunctions_test.moc"
