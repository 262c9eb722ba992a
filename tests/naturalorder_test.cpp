/*
 * Checks NaturalCompare and NaturalLess, the order in which names are listed. A table of pairs
 * checks single results in both directions: digit runs compare by value whether ASCII or
 * full-width, letters compare without case, and ties between equal values still break. A
 * brute-force pass over every pair and triple of kNames checks that the order is strict and total,
 * and a sort check shows that the listing order does not change the result.
 */
#include "store/naturalorder.h"

#include <QtTest>

#include <algorithm>

namespace {
// NaturalCompare promises only a sign, so results are reduced to -1, 0 or 1 before comparing:
// sign(-7) is 0 - 1 = -1.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Names a folder may hold: ASCII and full-width digits, leading zeros, letters in both
// cases, signs below and above the digits.
const QStringList kNames = {
    "第1套", "第１套", "第2套", "第２套", "第10套", "第１０套", "第s0套", "第S0套", "第01套", "第０１套",
    "第套", "第 1套", "第-1套", "第~套", "第a套", "第A套", "a", "A", "a1", "a01", "a1b", "a١", "a١b",
    "１", "1", "", "x2y10", "x2y9", "x２y９", "Ω", "ω", "第1.5套", "第1．5套",
};
} // namespace

class NaturalOrderTest : public QObject {
    Q_OBJECT
private slots:
    void orders_data();
    void orders();
    void isAStrictTotalOrder();
    void sortDoesNotDependOnListingOrder();
};

// expected is the sign of NaturalCompare(a, b); orders() also checks the reversed pair against its
// negation.
void NaturalOrderTest::orders_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::addRow("numbers by value") << "第2套" << "第10套" << -1;
    QTest::addRow("full-width numbers by value") << "第２套" << "第１０套" << -1;
    QTest::addRow("full-width against ASCII by value") << "第１套" << "第2套" << -1;
    QTest::addRow("ASCII against full-width by value") << "第10套" << "第９套" << 1;
    // The circle the fuzzer found: 第１套 < 第2套 < 第s0套 must give 第１套 < 第s0套.
    QTest::addRow("full-width digit before a letter") << "第１套" << "第s0套" << -1;
    QTest::addRow("digit before a letter") << "第2套" << "第s0套" << -1;
    // A blank sorts before any digit.
    QTest::addRow("digit after a blank") << "第 1套" << "第１套" << -1;
    QTest::addRow("letters without case") << "b" << "A" << 1;
    // Equal values are not equal names: the ASCII form comes first, so only identical strings
    // compare 0.
    QTest::addRow("same value, different digits") << "第1套" << "第１套" << -1;
    // With equal values, a leading zero sorts first: "a01" before "a1".
    QTest::addRow("leading zero") << "a01" << "a1" << -1;
    QTest::addRow("equal") << "第１套" << "第１套" << 0;
    QTest::addRow("prefix first") << "第1" << "第1套" << -1;
}

void NaturalOrderTest::orders()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(sign(NaturalCompare(a, b)), expected);
    QCOMPARE(sign(NaturalCompare(b, a)), -expected);
}

// Of the 33 names, every pair is checked for antisymmetry and for giving 0 only when the strings
// are equal, and every a < b < c is checked for transitivity.
void NaturalOrderTest::isAStrictTotalOrder()
{
    for (const QString& a : kNames) {
        QCOMPARE(NaturalCompare(a, a), 0);
        for (const QString& b : kNames) {
            const int ab = sign(NaturalCompare(a, b));
            QVERIFY2(ab == -sign(NaturalCompare(b, a)), qPrintable(a + " / " + b));
            QVERIFY2((ab == 0) == (a == b), qPrintable(a + " / " + b));
            // Transitivity is tested only from a < b; antisymmetry already covers the mirrored
            // cases.
            if (ab >= 0)
                continue;
            for (const QString& c : kNames) {
                if (NaturalCompare(b, c) < 0)
                    QVERIFY2(NaturalCompare(a, c) < 0, qPrintable(a + " < " + b + " < " + c));
            }
        }
    }
}

// stable_sort keeps tied names in input order, so if two distinct names compared equal, the three
// differently ordered lists would sort differently.
void NaturalOrderTest::sortDoesNotDependOnListingOrder()
{
    QStringList forward = kNames;
    QStringList backward(kNames.rbegin(), kNames.rend());
    // Moves the first 11 names to the end, a rotation neither forward nor backward.
    QStringList rotated = kNames.mid(11) + kNames.mid(0, 11);
    for (QStringList* list : {&forward, &backward, &rotated})
        std::stable_sort(list->begin(), list->end(), NaturalLess);
    QCOMPARE(backward, forward);
    QCOMPARE(rotated, forward);
}

QTEST_GUILESS_MAIN(NaturalOrderTest)
#include "naturalorder_test.moc"
