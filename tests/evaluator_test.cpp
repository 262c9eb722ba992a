/*
 * Tests the arithmetic evaluator: EvaluateExpression gives a double or nothing, EvaluateExact
 * works decimal input as exact fractions and reports when numbers grow too large, ValueText gives
 * the answer's text, and FormatNumber writes doubles and Rational values. Valid and invalid rows
 * are checked on both the double and the text path, so the two must accept the same grammar of
 * decimal digits, points, + - * /, signs and brackets. The valueText table also records which
 * expressions fall back to the double value because the exact path ran out of room. Written
 * numbers keep at most fifteen significant digits, switching to exponent form outside the
 * written-out range.
 */
#include "text/evaluator.h"

#include <QtTest>
#include <limits>

class EvaluatorTest : public QObject {
    Q_OBJECT
private slots:
    void values_data();
    void values();
    void rejected_data();
    void rejected();
    void bracketDepth_data();
    void bracketDepth();
    void format_data();
    void format();
    void valueText_data();
    void valueText();
    void formatExact_data();
    void formatExact();
};

void EvaluatorTest::values_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<double>("expected");

    QTest::addRow("number") << "42" << 42.0;
    QTest::addRow("leading zeros") << "007" << 7.0;
    QTest::addRow("no whole part") << ".5" << 0.5;
    QTest::addRow("no fraction digits") << "5." << 5.0;
    QTest::addRow("product before sum") << "2+3*4" << 14.0;
    QTest::addRow("quotient before difference") << "10-6/3" << 8.0;
    QTest::addRow("difference left to right") << "10-4-3" << 3.0;
    QTest::addRow("quotient left to right") << "48/4/2" << 6.0;
    QTest::addRow("mixed left to right") << "8/2*4" << 16.0;
    QTest::addRow("brackets first") << "(2+3)*4" << 20.0;
    QTest::addRow("nested brackets") << "2*((1+2)*(3-1))" << 12.0;
    QTest::addRow("bracket alone") << "(7)" << 7.0;
    // A sign may stand before any number or bracket, also right after an operator, so 3--2 is 3
    // minus -2.
    QTest::addRow("unary minus") << "-5+2" << -3.0;
    QTest::addRow("unary plus") << "+5" << 5.0;
    QTest::addRow("minus a negative") << "3--2" << 5.0;
    QTest::addRow("times a negative") << "3*-2" << -6.0;
    QTest::addRow("plus then minus sign") << "3+-2" << 1.0;
    QTest::addRow("double negation") << "--4" << 4.0;
    QTest::addRow("negated bracket") << "-(2+3)*2" << -10.0;
    QTest::addRow("exact division") << "7/2" << 3.5;
    QTest::addRow("spaces between tokens") << " 1 +  2 * 3 " << 7.0;
    QTest::addRow("tabs between tokens") << "1\t+\t2" << 3.0;
    // Both operands already exceed the 32-bit int range; the product is still exact in a double.
    QTest::addRow("beyond integer range") << "99999999999*10" << 999999999990.0;
}

void EvaluatorTest::values()
{
    QFETCH(QString, expression);
    QFETCH(double, expected);
    const auto value = EvaluateExpression(expression);
    QVERIFY2(value.has_value(), qPrintable(expression));
    // QCOMPARE on doubles allows for rounding noise, while the text comparison below must match
    // character for character.
    QCOMPARE(*value, expected);
    // The exact evaluation reads the same grammar.
    QCOMPARE(ValueText(expression), FormatNumber(expected));
}

void EvaluatorTest::rejected_data()
{
    QTest::addColumn<QString>("expression");

    QTest::addRow("empty") << "";
    QTest::addRow("only spaces") << "   ";
    QTest::addRow("letter") << "2*x";
    // Only plain decimal notation is read: no exponent letter, and, further down, no full-width
    // digits.
    QTest::addRow("exponent letter") << "1E3";
    QTest::addRow("circle") << "3○2";
    QTest::addRow("percent") << "50%";
    QTest::addRow("power") << "2^3";
    QTest::addRow("integer division") << "7\\2";
    QTest::addRow("comparison") << "3=3";
    QTest::addRow("trailing operator") << "3+";
    QTest::addRow("leading operator") << "*3";
    QTest::addRow("two operators") << "3*/2";
    QTest::addRow("sign then operator") << "3-*2";
    QTest::addRow("empty brackets") << "()";
    QTest::addRow("empty brackets after a number") << "3+()";
    QTest::addRow("unclosed bracket") << "(1+2";
    QTest::addRow("unopened bracket") << "1+2)";
    QTest::addRow("bracket right after a number") << "2(3)";
    QTest::addRow("two numbers") << "1 2";
    QTest::addRow("two decimal points") << "1.2.3";
    QTest::addRow("lone point") << ".";
    // Division by zero yields no value rather than infinity, also when the zero comes out of a
    // bracket.
    QTest::addRow("division by zero") << "1/0";
    QTest::addRow("zero by zero") << "0/(2-2)";
    // 1e200 times 1e200 overflows a double, and 400 nines exceed its range as a single number;
    // both are refused.
    QTest::addRow("overflow") << "1" + QString(200, u'0') + "*1" + QString(200, u'0');
    QTest::addRow("number beyond double") << QString(400, u'9');
    QTest::addRow("full-width digit") << "１+1";
}

void EvaluatorTest::rejected()
{
    QFETCH(QString, expression);
    QVERIFY(!EvaluateExpression(expression).has_value());
    // Every refused expression must also give empty text, not only a missing double.
    QVERIFY(ValueText(expression).isEmpty());
}

void EvaluatorTest::bracketDepth_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("accepted");

    QTest::addRow("at the bound") << kMaxBracketDepth << true;
    QTest::addRow("one beyond the bound") << kMaxBracketDepth + 1 << false;
    // Far past the bound the input must still simply be refused, by both paths.
    QTest::addRow("far beyond the bound") << 100'000 << false;
}

void EvaluatorTest::bracketDepth()
{
    QFETCH(int, depth);
    QFETCH(bool, accepted);
    // For depth 2 this is ((1+-2)), worth -1; only the depth decides acceptance.
    const QString expression = QString(depth, u'(') + "1+-2" + QString(depth, u')');
    const auto value = EvaluateExpression(expression);
    QCOMPARE(value.has_value(), accepted);
    if (accepted) QCOMPARE(*value, -1.0);
    QCOMPARE(ValueText(expression), accepted ? QString("-1") : QString());
}

void EvaluatorTest::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::addRow("whole") << 42.0 << "42";
    QTest::addRow("zero") << 0.0 << "0";
    // Negative zero is written without a sign.
    QTest::addRow("negative zero") << -0.0 << "0";
    QTest::addRow("negative whole") << -7.0 << "-7";
    QTest::addRow("half") << 1.5 << "1.5";
    QTest::addRow("negative fraction") << -0.25 << "-0.25";
    QTest::addRow("third") << 10.0 / 3 << "3.33333333333333";
    QTest::addRow("rounded up") << 8.0 / 3 << "2.66666666666667";
    // 0.1+0.2 is 0.30000000000000004 as a double; rounding to fifteen significant digits removes
    // the noise.
    QTest::addRow("binary noise") << 0.1 + 0.2 << "0.3";
    QTest::addRow("noise below a whole") << 0.7 * 3 * 10 << "21";
    // Fifteen nines are the longest whole number written out; a sixteen-digit value rounds to
    // 1E+16 and takes exponent form, whose exponent has at least two digits.
    QTest::addRow("largest written out") << 999999999999999.0 << "999999999999999";
    QTest::addRow("rounds up to the exponent form") << 9999999999999999.0 << "1E+16";
    QTest::addRow("fifteen digits then exponent") << 1234567890123456789.0
                                                  << "1.23456789012346E+18";
    QTest::addRow("large power of ten") << 1e20 << "1E+20";
    QTest::addRow("negative large") << -2.5e100 << "-2.5E+100";
    // 1e-5 is still written out, while 1.5e-7 here and 1e-6 further down take exponent form.
    QTest::addRow("smallest written out") << 0.00001 << "0.00001";
    QTest::addRow("small fraction written out") << 0.000123 << "0.000123";
    QTest::addRow("small in exponent form") << 0.00000015 << "1.5E-07";
    QTest::addRow("tiny") << 3e-300 << "3E-300";
}

void EvaluatorTest::format()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatNumber(value), expected);
}

// Decimal arithmetic is worked exactly: binary floating point made 79.8-72.7 read
// 7.09999999999999, and the test room then marked a pupil's 7.1 wrong. Numbers too large
// for exact fractions still get the double value, in the same text form as before.
void EvaluatorTest::valueText_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("fallsBack");  // too large to work exactly

    QTest::addRow("difference, was 7.09999999999999") << "79.8-72.7" << "7.1" << false;
    QTest::addRow("difference, was 0.900000000000002") << "31.1-30.2" << "0.9" << false;
    QTest::addRow("difference to a whole") << "8.2-1.2" << "7" << false;
    QTest::addRow("negative difference") << "0.3-0.75" << "-0.45" << false;
    QTest::addRow("sum") << "0.1+0.2" << "0.3" << false;
    QTest::addRow("sum to a whole") << "4.35+2.65" << "7" << false;
    QTest::addRow("three places") << "1.005+2.005" << "3.01" << false;
    QTest::addRow("cancels to zero") << "0.1+0.2-0.3" << "0" << false;
    QTest::addRow("product") << "1.1*1.1" << "1.21" << false;
    QTest::addRow("product to a whole") << "2.5*0.4" << "1" << false;
    QTest::addRow("product of three") << "0.7*3*10" << "21" << false;
    QTest::addRow("small product") << "0.03*0.07" << "0.0021" << false;
    QTest::addRow("quotient, half") << "6/4" << "1.5" << false;
    QTest::addRow("quotient of decimals") << "0.3/0.1" << "3" << false;
    QTest::addRow("quotient, eighth") << "1/8" << "0.125" << false;
    QTest::addRow("decimal quotient") << "7.5/2.5" << "3" << false;
    QTest::addRow("third times three") << "1/3*3" << "1" << false;
    QTest::addRow("quotient, thirds") << "10/3" << "3.33333333333333" << false;
    QTest::addRow("quotient, two thirds") << "2/3" << "0.666666666666667" << false;
    QTest::addRow("negative two thirds") << "-2/3" << "-0.666666666666667" << false;
    QTest::addRow("quotient, sevenths") << "100/7" << "14.2857142857143" << false;
    QTest::addRow("decimal quotient, not ending") << "1/0.3" << "3.33333333333333" << false;
    QTest::addRow("brackets of differences") << "(79.8-72.7)*(3.3-1.2)" << "14.91" << false;
    QTest::addRow("nested brackets") << "((1.2+3.4)*5-0.6)/4" << "5.6" << false;
    QTest::addRow("negated bracket") << "-(0.5-1.25)" << "0.75" << false;
    QTest::addRow("minus a negative decimal") << "3--0.1" << "3.1" << false;
    QTest::addRow("smallest written out") << "1/100000" << "0.00001" << false;
    QTest::addRow("small in exponent form") << "0.0000015" << "1.5E-06" << false;
    QTest::addRow("long zeros read exactly") << "0.50000000000000000000000+0007.1" << "7.6" << false;
    QTest::addRow("largest written out") << "999999999999999" << "999999999999999" << false;
    // 999999999999999+1 is exactly 10^15: still worked exactly, but with sixteen digits it is
    // written as 1E+15.
    QTest::addRow("at the limit") << "999999999999999+1" << "1E+15" << false;
    // Sixteen significant digits round to fifteen with ties to even: ...345.5 goes up to 346,
    // ...344.5 stays at 344.
    QTest::addRow("half, rounded to even up") << "123456789012345.5" << "123456789012346" << false;
    QTest::addRow("half, rounded to even down") << "123456789012344.5" << "123456789012344" << false;
    // The divisor 3*7*...*41 is 30425026352721 and is still worked exactly; the row below
    // multiplies it by 43 to 1308276133167003, which falls back.
    QTest::addRow("denominator just below the limit")
        << "1/3/7/11/13/17/19/23/29/31/37/41" << "3.28676790089474E-14" << false;
    // No value where the exact divisor is zero; doubles divided by 5.55E-17 here.
    QTest::addRow("division by an exact zero") << "1/(0.1+0.2-0.3)" << "" << false;

    // From here on the exact path gives up, and the text comes from the double value in the same
    // number format.
    QTest::addRow("product beyond the limit") << "1000000000000000*10" << "1E+16" << true;
    QTest::addRow("sixteen digits") << "1234567890123456" << "1.23456789012346E+15" << true;
    QTest::addRow("sixteen digits with a half") << "999999999999999.5" << "1E+15" << true;
    // 1e10 times 1e7 is 1e17 along the way, too large for the exact path, although the final 0.5
    // is small.
    QTest::addRow("large on the way, small at the end")
        << "10000000000*10000000-100000000000000000+0.5" << "0.5" << true;
    QTest::addRow("denominator beyond the limit")
        << "1/3/7/11/13/17/19/23/29/31/37/41/43" << "7.64364628115056E-16" << true;
    // Twenty decimal places need a denominator of 10^20, so the double's fifteen digits are shown.
    QTest::addRow("twenty digits after the point") << "0.12345678901234567891" << "0.123456789012346" << true;
    // EvaluateExact reports TooLarge although the letter makes the expression invalid; ValueText
    // must still be empty.
    QTest::addRow("too large, then invalid") << "12345678901234567890+x" << "" << true;
}

void EvaluatorTest::valueText()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QFETCH(bool, fallsBack);
    // fallsBack only says whether the exact path ran out of room; the expected text holds in
    // either case.
    QCOMPARE(EvaluateExact(expression).outcome == ExactOutcome::TooLarge, fallsBack);
    QCOMPARE(ValueText(expression), expected);
}

void EvaluatorTest::formatExact_data()
{
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");
    QTest::addColumn<QString>("expected");

    QTest::addRow("zero") << qint64(0) << qint64(1) << "0";
    QTest::addRow("whole") << qint64(42) << qint64(1) << "42";
    QTest::addRow("negative whole") << qint64(-7) << qint64(1) << "-7";
    QTest::addRow("tenths") << qint64(71) << qint64(10) << "7.1";
    QTest::addRow("negative half") << qint64(-3) << qint64(2) << "-1.5";
    QTest::addRow("fifteen digits exactly") << qint64(123456789012345) << qint64(100000) << "1234567890.12345";
    QTest::addRow("third") << qint64(10) << qint64(3) << "3.33333333333333";
    QTest::addRow("seventh") << qint64(1) << qint64(7) << "0.142857142857143";
    // 999999999999999999/1000 is 999999999999999.999, which rounds at fifteen digits to 10^15 and
    // so takes exponent form.
    QTest::addRow("rounds up to the next power") << qint64(999999999999999999) << qint64(1000) << "1E+15";
    QTest::addRow("many binary places") << qint64(999999999999999) << (qint64(1) << 49) << "1.77635683940025";
    QTest::addRow("below the written-out range") << qint64(1) << qint64(1000000) << "1E-06";
    QTest::addRow("largest numerator") << std::numeric_limits<qint64>::max() << qint64(1)
                                       << "9.22337203685478E+18";
    // The most negative int64 has no positive counterpart, yet it must format like the largest one
    // with a minus sign.
    QTest::addRow("most negative numerator") << std::numeric_limits<qint64>::min() << qint64(1)
                                             << "-9.22337203685478E+18";
    QTest::addRow("largest denominator") << qint64(1) << std::numeric_limits<qint64>::max()
                                         << "1.0842021724855E-19";
    // A zero denominator gives empty text rather than a number.
    QTest::addRow("no denominator") << qint64(1) << qint64(0) << "";
}

void EvaluatorTest::formatExact()
{
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    QFETCH(QString, expected);
    QCOMPARE(FormatNumber(Rational{num, den}), expected);
}

// These checks need no application object.
QTEST_APPLESS_MAIN(EvaluatorTest)
#include "evaluator_test.moc"
