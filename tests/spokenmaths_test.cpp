/*
 * Table-driven Qt tests fix how SpeakNumber and SpeakArithmetic turn digit strings and written
 * maths questions into spoken Chinese. Each *_data method builds named rows through a local row
 * lambda. The test method of the same name fetches those columns with QFETCH and compares what the
 * function returns. The rows cover plain numbers, whole questions, fractions, and hostile input
 * that must still produce readable speech.
 */
#include "text/spokenmaths.h"

#include <QtTest>

class SpokenMathsTest : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void questions_data();
    void questions();
    void fractions_data();
    void fractions();
    void neverGarbage_data();
    void neverGarbage();
};

void SpokenMathsTest::numbers_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("counting");
    QTest::addColumn<QString>("speech");
    // Counting defaults to false, which means Arithmetic. Only rows that pass true exercise the
    // counting reading, so "2" gives 二 in two_in_arithmetic but 两 in two_counting.
    const auto row = [](const char* name, const char* digits, const char* speech, bool counting = false) {
        // The row name becomes the QTest data tag, so a failure names the case. fromUtf8 is needed
        // because the expected speech holds Chinese characters.
        QTest::addRow("%s", name) << QString::fromUtf8(digits) << counting << QString::fromUtf8(speech);
    };
    row("zero", "0", "零");
    row("one_digit", "7", "七");
    row("ten", "10", "十");
    row("teen", "15", "十五");
    row("twenty_five", "25", "二十五");
    row("hundred", "100", "一百");
    row("hundred_and_one", "101", "一百零一");
    row("hundred_ten", "110", "一百一十");
    // A leading 2 stays 二 before 百 (200 gives 二百) but becomes 两 before 千, 万 and 亿 (2000 gives 两千,
    // 20000 gives 两万).
    row("two_hundred_stays_er", "200", "二百");
    row("two_thousand_is_liang", "2000", "两千");
    row("two_thousand_five", "2500", "两千五百");
    row("thousand_and_five", "1005", "一千零五");
    row("ten_thousand", "10000", "一万");
    row("twenty_thousand", "20000", "两万");
    row("twenty_two_thousand", "22000", "两万二千");
    // 10010 gives 一万零一十: one 零 covers the skipped thousands and hundreds, and 一 is kept before 十
    // after a gap, unlike the bare 十 for 10.
    row("gap_in_ten_thousands", "10010", "一万零一十");
    row("hundred_thousand", "100000", "十万");
    row("gap_after_wan", "10500", "一万零五百");
    row("hundred_million", "100000000", "一亿");
    row("two_hundred_million", "200000000", "两亿");
    row("yi_then_one", "100000001", "一亿零一");
    row("yi_then_wan", "100010000", "一亿零一万");
    row("yi_then_thousand", "100001000", "一亿零一千");
    row("leading_zeros", "007", "七");
    row("twelve_in_arithmetic", "12", "十二");
    row("decimal", "3.05", "三点零五");
    row("decimal_below_one", "0.5", "零点五");
    row("decimal_no_whole", ".5", "零点五");
    row("two_point_five", "2.5", "二点五");
    row("two_in_arithmetic", "2", "二");
    row("two_counting", "2", "两", true);
    row("twelve_counting", "12", "十二", true);
    row("two_point_five_counting", "2.5", "二点五", true);
    // Seventeen digits are read one digit at a time, with no place words.
    row("very_long_digit_by_digit", "12345678901234567", "一二三四五六七八九零一二三四五六七");
    // Malformed input yields an empty string, not a partial reading: a letter, a second point, or
    // nothing at all.
    row("not_a_number", "1a", "");
    row("two_points", "1.2.3", "");
    row("empty", "", "");
}

void SpokenMathsTest::numbers()
{
    QFETCH(QString, digits);
    QFETCH(bool, counting);
    QFETCH(QString, speech);
    // The bool column selects the NumberUse value, so one table checks both readings of the same
    // digits.
    QCOMPARE(SpeakNumber(digits, counting ? NumberUse::Counting : NumberUse::Arithmetic), speech);
}

void SpokenMathsTest::questions_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("speech");
    QTest::addColumn<bool>("complete");
    // Complete defaults to true; only the rows with characters that cannot be read pass false.
    const auto row = [](const char* name, const char* question, const char* speech, bool complete = true) {
        QTest::addRow("%s", name) << QString::fromUtf8(question) << QString::fromUtf8(speech) << complete;
    };
    // The forms teachers dictate most.
    row("addition", "25＋17＝", "二十五加十七等于几");
    row("subtraction", "100－37＝", "一百减三十七等于几");
    row("half_width_signs", "25+17=", "二十五加十七等于几");
    row("full_width_digits", "２５＋１７＝", "二十五加十七等于几");
    row("times_two_stays_er", "2×3＝", "二乘三等于几");
    row("star_times", "2*3=", "二乘三等于几");
    row("division", "42÷6＝", "四十二除以六等于几");
    row("decimal", "3.05＋1.2＝", "三点零五加一点二等于几");
    row("ten_thousand", "10000－1＝", "一万减一等于几");
    row("spaces_ignored", " 25 ＋ 17 ＝ ", "二十五加十七等于几");
    // Brackets that hold one operation are named by its result.
    row("bracket_sum", "8×（2＋3）＝", "八乘二与三的和等于几");
    row("bracket_first", "(10－4)÷2=", "十与四的差除以二等于几");
    row("bracket_product", "20－（2×3）＝", "二十减二与三的积等于几");
    row("bracket_quotient", "（8÷2）＋1＝", "八除以二的商加一等于几");
    row("two_brackets", "（3＋5）×（6－2）＝", "三与五的和乘六与二的差等于几");
    // With two operations inside, the bracket is not named by a result. It is spoken as 左括号 … 右括号
    // instead.
    row("bracket_long", "8×（2＋3－1）＝", "八乘左括号二加三减一右括号等于几");
    row("square_bracket", "[（2＋3）×4－5]÷3＝",
        "左中括号二与三的和乘四减五右中括号除以三等于几");
    row("negative_in_bracket", "5＋（－3）＝", "五加负三等于几");
    // An unbalanced bracket still gives speech. Only the bracket that is present is voiced: 左括号
    // here, 右括号 in the next row.
    row("unclosed_bracket", "8×（2＋3＝", "八乘左括号二加三等于几");
    row("stray_closing", "8×2＋3）＝", "八乘二加三右括号等于几");
    // The blank asked for.
    row("answer_bracket", "8＋5＝（）", "八加五等于几");
    row("answer_bracket_spaces", "8＋5＝（　）", "八加五等于几");
    row("blank_in_middle", "8＋（）＝15", "八加几等于十五");
    row("box_blank", "3＋□＝5", "三加几等于五");
    row("question_mark", "3+4=?", "三加四等于几");
    // The remainder form turns both blanks into 几, joined by 余.
    row("remainder", "17÷5＝（）……（）", "十七除以五等于几余几");
    row("comparison_answer", "3＋2＞（）", "三加二大于几");
    row("comparison_circle", "3＋2○6", "比较三加二和六的大小");
    // Letter equations and powers.
    row("letter_equation", "2x＋3＝11", "二艾克斯加三等于十一");
    row("capital_letter", "X＝5", "艾克斯等于五");
    row("full_width_letter", "３ｘ－ｙ＝", "三艾克斯减歪等于几");
    row("square", "x²＋1＝", "艾克斯的平方加一等于几");
    row("number_squared", "3²＝", "三的平方等于几");
    row("cube", "2³＝", "二的立方等于几");
    row("caret_power", "x^4", "艾克斯的四次方");
    row("bracket_squared", "（2＋3）²＝", "二与三的和的平方等于几");
    // Counting and money-like forms: a lone 2 is 两.
    row("two_items", "2个十是（）", "两个十是几");
    row("two_yuan", "2元5角＝（）角", "两元五角等于几角");
    row("twelve_yuan", "12元", "十二元");
    row("grade_is_er", "2年级", "二年级");
    row("metre", "1米＝（）厘米", "一米等于几厘米");
    row("unit_abbreviation", "2cm＋3cm＝", "两厘米加三厘米等于几");
    row("kilogram", "2kg", "两千克");
    row("wan_after_digit", "2万＋3万＝", "两万加三万等于几");
    // Other signs.
    row("percent", "50%＝", "百分之五十等于几");
    row("ratio", "2∶3", "二比三");
    row("colon_after_words", "计算：25＋17＝", "计算，二十五加十七等于几");
    row("negative_start", "－3＋5＝", "负三加五等于几");
    row("greater_equal", "x≥3", "艾克斯大于或等于三");
    row("root", "√9＝", "根号九等于几");
    row("equals_then_more", "25＋17＝42", "二十五加十七等于四十二");
    // A CRLF line break between two questions is spoken as the Chinese comma, and each line gets
    // its own 等于几.
    row("two_lines", "25＋17＝\r\n32－5＝", "二十五加十七等于几，三十二减五等于几");
    row("word_problem", "小明有25个苹果，吃了7个，还剩几个？", "小明有二十五个苹果，吃了七个，还剩几个");
    row("letters_commute", "a＋b＝b＋a", "诶加必等于必加诶");
    // Something that cannot be read is left out, and the pupil has to see the text.
    row("star_left_out", "★25＋17＝", "二十五加十七等于几", false);
    // An unreadable leading character is dropped, not spoken, so speech starts at 加 and complete
    // is false.
    row("emoji_left_out", "🍎＋17＝", "加十七等于几", false);
}

void SpokenMathsTest::questions()
{
    QFETCH(QString, question);
    QFETCH(QString, speech);
    QFETCH(bool, complete);
    // The return value carries both the speech and a complete flag that records whether anything
    // was left out.
    const SpokenText spoken = SpeakArithmetic(question);
    QCOMPARE(spoken.speech, speech);
    QCOMPARE(spoken.complete, complete);
}

void SpokenMathsTest::fractions_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("speech");
    const auto row = [](const char* name, const char* question, const char* speech) {
        QTest::addRow("%s", name) << QString::fromUtf8(question) << QString::fromUtf8(speech);
    };
    row("proper", "3/4", "四分之三");
    row("full_width_slash", "3／4", "四分之三");
    row("mixed", "2又3/4", "二又四分之三");
    row("sum", "1/2＋1/4＝", "二分之一加四分之一等于几");
    row("bracket_of_fractions", "（1/2＋1/4）×4＝", "二分之一与四分之一的和乘四等于几");
    row("negative", "－3/4", "负四分之三");
    row("decimal_numerator", "1.5/3", "三分之一点五");
    // A slash that does not sit between two numbers is read as division (除以), not as a fraction.
    row("slash_not_between_numbers", "（1＋2）/3", "一与二的和除以三");
    // The one-line forms of drawn fraction-line questions.
    row("mixed_sum", "2又3/4＋1/4＝", "二又四分之三加四分之一等于几");
    row("times_whole_number", "2/3×6＝", "三分之二乘六等于几");
    row("divided_by_mixed", "12/25÷1又7/10＝", "二十五分之十二除以一又十分之七等于几");
    // A bracketed instruction after ＝ is moved behind 等于几 and set off with a comma.
    row("result_as_a_decimal", "3/4＝（化成小数）", "四分之三等于几，化成小数");
}

void SpokenMathsTest::fractions()
{
    QFETCH(QString, question);
    QFETCH(QString, speech);
    const SpokenText spoken = SpeakArithmetic(question);
    QCOMPARE(spoken.speech, speech);
    // Every fraction row must read fully; none of them may drop a character.
    QVERIFY(spoken.complete);
}

void SpokenMathsTest::neverGarbage_data()
{
    QTest::addColumn<QString>("question");
    // A null string, whitespace only, symbols only, a lone high surrogate, 400 characters, 140
    // nested brackets, bare signs and rare ideographs all must still give speech.
    QTest::addRow("empty") << QString();
    QTest::addRow("blanks") << QStringLiteral("   \r\n ");
    QTest::addRow("symbols_only") << QStringLiteral("★※♪");
    QTest::addRow("lone_surrogate") << QString(QChar(0xD83C));
    QTest::addRow("too_long") << QStringLiteral("1＋").repeated(200);
    QTest::addRow("deep_brackets") << QStringLiteral("(").repeated(140) + QStringLiteral("1")
                                          + QStringLiteral(")").repeated(140);
    QTest::addRow("only_signs") << QStringLiteral("＋－×÷");
    QTest::addRow("rare_characters") << QStringLiteral("䗋㐀＋1");
}

// Whatever the text, the answer is said in Chinese characters and punctuation only.
void SpokenMathsTest::neverGarbage()
{
    QFETCH(QString, question);
    const SpokenText spoken = SpeakArithmetic(question);
    // Even empty input must give non-empty speech, so some fallback text has to come back.
    QVERIFY(!spoken.speech.isEmpty());
    for (QChar c : spoken.speech) {
        // 0x4E00 to 0x9FFF is the CJK Unified Ideographs block, and 0x3007 is the ideographic zero
        // 〇. No Latin letters, digits or ASCII punctuation may appear.
        const bool cjk = (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || c == QChar(0x3007);
        // Apart from ideographs, only the full-width comma is allowed. The whole speech is printed
        // on failure to show the offending character.
        QVERIFY2(cjk || c == u'，', qPrintable(spoken.speech));
    }
    // Returning the unreadable fallback must be flagged as incomplete. Other speech may still be
    // complete or not.
    if (spoken.speech == kUnreadableSpeech)
        QVERIFY(!spoken.complete);
}

// No QApplication is created. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_APPLESS_MAIN(SpokenMathsTest)
#include "spokenmaths_test.moc"
