/*
 * Tests ElideLongText, which keeps at most the limit's count of UTF-16 units of a text and appends
 * one U+2026 ellipsis when it cuts. The data rows pin the edges. A text exactly at the limit is
 * kept whole, and a limit of 0 leaves only the ellipsis. A cut never splits a surrogate pair or a
 * CR LF pair; it steps back one unit instead. megabytes checks the same rule on a text of millions
 * of characters with kShownLabelChars.
 */
#include "drill/showntext.h"

#include <QtTest>

class ShownTextTest : public QObject {
    Q_OBJECT
private slots:
    void elide_data();
    void elide();
    void megabytes();
};

void ShownTextTest::elide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");

    const QString dots(QChar(0x2026));
    QTest::addRow("short") << QStringLiteral("3＋4＝") << 10 << QStringLiteral("3＋4＝");
    QTest::addRow("exactly_the_limit") << QStringLiteral("12345") << 5 << QStringLiteral("12345");
    QTest::addRow("one_over") << QStringLiteral("123456") << 5 << QStringLiteral("12345") + dots;
    QTest::addRow("empty") << QString() << 0 << QString();
    QTest::addRow("nothing_left") << QStringLiteral("12") << 0 << dots;
    // U+1D7D9 (mathematical double-struck one) is a surrogate pair: never half of it.
    QTest::addRow("surrogate_pair_at_cut")
        << QStringLiteral("1") + QString::fromUcs4(U"\U0001D7D9") + QStringLiteral("2") << 2
        << QStringLiteral("1") + dots;
    // Keeping two units would end between the CR and the LF, so the cut falls back to before the
    // CR.
    QTest::addRow("cr_lf_at_cut") << QStringLiteral("1\r\n──\r\n2") << 2 << QStringLiteral("1") + dots;
    // A CR with no LF after it is an ordinary unit and is kept.
    QTest::addRow("lone_cr_at_cut") << QStringLiteral("1\r2") << 2 << QStringLiteral("1\r") + dots;
}

void ShownTextTest::elide()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    QCOMPARE(ElideLongText(text, limit), shown);
}

void ShownTextTest::megabytes()
{
    const QString huge = QStringLiteral("12×34＋56＝").repeated(1000000);
    const QString shown = ElideLongText(huge, kShownLabelChars);
    // The shown text is one longer than the limit, because of the ellipsis. Everything before the
    // ellipsis is the start of the original.
    QCOMPARE(shown.size(), kShownLabelChars + 1);
    QVERIFY(huge.startsWith(shown.chopped(1)));
}

QTEST_APPLESS_MAIN(ShownTextTest)
#include "showntext_test.moc"
