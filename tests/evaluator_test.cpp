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
    QTest::addRow("beyond integer range") << "99999999999*10" << 999999999990.0;
}

void EvaluatorTest::values()
{
    QFETCH(QString, expression);
    QFETCH(double, expected);
    const auto value = EvaluateExpression(expression);
    QVERIFY2(value.has_value(), qPrintable(expression));
    QCOMPARE(*value, expected);
}

void EvaluatorTest::rejected_data()
{
    QTest::addColumn<QString>("expression");

    QTest::addRow("empty") << "";
    QTest::addRow("only spaces") << "   ";
    QTest::addRow("letter") << "2*x";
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
    QTest::addRow("division by zero") << "1/0";
    QTest::addRow("zero by zero") << "0/(2-2)";
    QTest::addRow("overflow") << "1" + QString(200, u'0') + "*1" + QString(200, u'0');
    QTest::addRow("number beyond double") << QString(400, u'9');
    QTest::addRow("full-width digit") << "１+1";
}

void EvaluatorTest::rejected()
{
    QFETCH(QString, expression);
    QVERIFY(!EvaluateExpression(expression).has_value());
}

void EvaluatorTest::bracketDepth_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("accepted");

    QTest::addRow("at the bound") << kMaxBracketDepth << true;
    QTest::addRow("one beyond the bound") << kMaxBracketDepth + 1 << false;
    QTest::addRow("far beyond the bound") << 100'000 << false;
}

void EvaluatorTest::bracketDepth()
{
    QFETCH(int, depth);
    QFETCH(bool, accepted);
    const QString expression = QString(depth, u'(') + "1+-2" + QString(depth, u')');
    const auto value = EvaluateExpression(expression);
    QCOMPARE(value.has_value(), accepted);
    if (accepted) QCOMPARE(*value, -1.0);
}

void EvaluatorTest::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::addRow("whole") << 42.0 << "42";
    QTest::addRow("zero") << 0.0 << "0";
    QTest::addRow("negative zero") << -0.0 << "0";
    QTest::addRow("negative whole") << -7.0 << "-7";
    QTest::addRow("half") << 1.5 << "1.5";
    QTest::addRow("negative fraction") << -0.25 << "-0.25";
    QTest::addRow("third") << 10.0 / 3 << "3.33333333333333";
    QTest::addRow("rounded up") << 8.0 / 3 << "2.66666666666667";
    QTest::addRow("binary noise") << 0.1 + 0.2 << "0.3";
    QTest::addRow("noise below a whole") << 0.7 * 3 * 10 << "21";
    QTest::addRow("largest written out") << 999999999999999.0 << "999999999999999";
    QTest::addRow("rounds up to the exponent form") << 9999999999999999.0 << "1E+16";
    QTest::addRow("fifteen digits then exponent") << 1234567890123456789.0
                                                  << "1.23456789012346E+18";
    QTest::addRow("large power of ten") << 1e20 << "1E+20";
    QTest::addRow("negative large") << -2.5e100 << "-2.5E+100";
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

QTEST_APPLESS_MAIN(EvaluatorTest)
#include "evaluator_test.moc"
