/*
 * Tests the checks behind the question entry form. They cover when a save is refused and with
 * which caption and text, and how a typed answer compares with the computed value. They also cover
 * how the question and answer boxes become stored text, how a stored fraction answer splits back
 * into its three fields, when the smart save applies, how stored rows become sheet paragraphs, and
 * how an edited question is found again after the paper changed. Each test is data-driven: the
 * _data function lists named rows, and the test function fetches one row, calls one function and
 * compares the result. None of these functions needs a widget, so the tests run without a GUI.
 */
#include "drill/question_entry.h"
#include "drill/question_sheet.h"

#include <QtTest>

// Registered so that QuestionType and AnswerVerdict can be used as test data columns.
Q_DECLARE_METATYPE(QuestionType)
Q_DECLARE_METATYPE(AnswerVerdict)

class QuestionEntryTest : public QObject {
    Q_OBJECT
private slots:
    void checkSave_data();
    void checkSave();
    void checkAnswer_data();
    void checkAnswer();
    void storedQuestion_data();
    void storedQuestion();
    void storedAnswer_data();
    void storedAnswer();
    void fractionFields_data();
    void fractionFields();
    void smartSave_data();
    void smartSave();
    void counterAndType();
    void sheetParagraphs_data();
    void sheetParagraphs();
    void questionFoundByContent_data();
    void questionFoundByContent();
};

void QuestionEntryTest::checkSave_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<QStringList>("fraction");  // whole, numerator, denominator
    QTest::addColumn<bool>("hasPaper");
    QTest::addColumn<bool>("modifying");
    QTest::addColumn<bool>("listEmpty");
    QTest::addColumn<QString>("caption");  // empty: the save may go on
    QTest::addColumn<QString>("text");

    // No fraction field is filled, for rows whose type is not Fraction.
    const QStringList none{QString(), QString(), QString()};
    const QString inputError = QStringLiteral("输入出错！");
    const QString note = QStringLiteral("说明！");
    QTest::addRow("empty question") << QString() << QuestionType::General << none << true << false
                                    << false << inputError
                                    << QStringLiteral("题目不能为空，请您重新输入！");
    QTest::addRow("blanks and line breaks only")
        << QStringLiteral(" \r\n\t ") << QuestionType::General << none << true << false << false
        << inputError << QStringLiteral("题目不能为空，请您重新输入！");
    // The empty question is checked first: its refusal wins even with no paper, modifying set and
    // an empty list.
    QTest::addRow("empty question comes before a missing paper")
        << QString() << QuestionType::General << none << false << true << true << inputError
        << QStringLiteral("题目不能为空，请您重新输入！");
    // Trimmed down to a single character, the question is refused as not being a valid formula.
    QTest::addRow("single character") << QStringLiteral(" 5\r\n") << QuestionType::General << none
                                      << true << false << false << inputError
                                      << QStringLiteral("算式输入不正确，请重新输入！");
    // Fraction answer fields that hold only blanks count as empty.
    QTest::addRow("fraction without any answer field")
        << QStringLiteral("1\r\n──\r\n2＋1\r\n──\r\n2＝") << QuestionType::Fraction
        << QStringList{QStringLiteral(" "), QString(), QStringLiteral("  ")} << true << false
        << false << note << QStringLiteral("请输入分数题的答案!");
    // For a fraction, the whole-number field alone is enough, even when it holds a decimal.
    QTest::addRow("fraction with a whole number only may go on")
        << QStringLiteral("1÷4＝") << QuestionType::Fraction
        << QStringList{QStringLiteral("0.25"), QString(), QString()} << true << false << false
        << QString() << QString();
    QTest::addRow("no paper") << QStringLiteral("1+1=") << QuestionType::General << none << false
                              << false << false << note
                              << QStringLiteral("很抱歉，现在你还没有增加试卷！\r\r"
                                                "请通过主界面中的试卷管理，先<添加>好试卷名字！");
    // Modifying with an empty list is refused under its own caption, not the input-error one.
    QTest::addRow("modifying an empty list")
        << QStringLiteral("1+1=") << QuestionType::General << none << true << true << true
        << QStringLiteral("修改出错！")
        << QStringLiteral("没有可以修改的题目，请点击<添加>按钮来添加记录！");
    // Two lines are refused only for a general question being modified; adding one is allowed (two
    // rows below), and so is modifying a letter equation.
    QTest::addRow("modifying a general question of two lines")
        << QStringLiteral("1+1=\r\n2+2=") << QuestionType::General << none << true << true
        << false << note << QStringLiteral("【一般运算题】，请将题目写在第一行！");
    // A trailing CRLF leaves a single line, so this row passes.
    QTest::addRow("modifying with a trailing line break is one line")
        << QStringLiteral("1+1=\r\n") << QuestionType::General << none << true << true << false
        << QString() << QString();
    QTest::addRow("adding a general question of two lines may go on")
        << QStringLiteral("1+1=\r\n2+2=") << QuestionType::General << none << true << false
        << false << QString() << QString();
    QTest::addRow("modifying a letter equation of two lines may go on")
        << QStringLiteral("x+3=5\r\nx=?") << QuestionType::LetterEquation << none << true << true
        << false << QString() << QString();
}

void QuestionEntryTest::checkSave()
{
    QFETCH(QString, question);
    QFETCH(QuestionType, type);
    QFETCH(QStringList, fraction);
    QFETCH(bool, hasPaper);
    QFETCH(bool, modifying);
    QFETCH(bool, listEmpty);
    QFETCH(QString, caption);
    QFETCH(QString, text);

    SaveRequest r;
    r.questionBox = question;
    r.type = type;
    r.whole = fraction.at(0);
    r.numerator = fraction.at(1);
    r.denominator = fraction.at(2);
    r.hasPaper = hasPaper;
    r.modifying = modifying;
    r.listEmpty = listEmpty;
    const std::optional<EntryRefusal> refusal = CheckSave(r);
    // An empty caption in a row means no refusal is expected; if one comes back, its text becomes
    // the failure message.
    if (caption.isEmpty()) {
        QVERIFY2(!refusal, qPrintable(refusal ? refusal->text : QString()));
    } else {
        QVERIFY(refusal);
        QCOMPARE(refusal->caption, caption);
        QCOMPARE(refusal->text, text);
    }
}

void QuestionEntryTest::checkAnswer_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<AnswerVerdict>("verdict");
    QTest::addColumn<QString>("computed");

    // FillComputed comes with an empty answer, and computed holds the value to fill in.
    QTest::addRow("empty answer takes the value") << QStringLiteral("25+17=") << QString()
                                                  << AnswerVerdict::FillComputed << QStringLiteral("42");
    QTest::addRow("blank answer counts as empty") << QStringLiteral("6×7＝") << QStringLiteral("  ")
                                                  << AnswerVerdict::FillComputed << QStringLiteral("42");
    QTest::addRow("matching answer") << QStringLiteral("25＋17＝") << QStringLiteral(" 42 ")
                                     << AnswerVerdict::Keep << QStringLiteral("42");
    // The typed 2.67 differs from the computed 8/3, so the user is asked to confirm; computed
    // shows the value to 14 decimal places.
    QTest::addRow("rounded answer is asked about")
        << QStringLiteral("8÷3＝") << QStringLiteral("2.67") << AnswerVerdict::Confirm
        << QStringLiteral("2.66666666666667");
    // Worked exactly: the pupil's 7.1 is the stored answer, not 7.09999999999999.
    QTest::addRow("decimal difference typed as it is")
        << QStringLiteral("79.8－72.7＝") << QStringLiteral("7.1") << AnswerVerdict::Keep << QStringLiteral("7.1");
    // A hyphen minus and an ASCII equals sign work like the full-width signs, and the filled value
    // is exactly 0.9.
    QTest::addRow("decimal difference takes its exact value")
        << QStringLiteral("31.1-30.2=") << QString() << AnswerVerdict::FillComputed << QStringLiteral("0.9");
    // A square is not computed: the typed answer is kept and computed stays empty.
    QTest::addRow("square keeps the typed answer") << QStringLiteral("3²＋1＝") << QStringLiteral("10")
                                                   << AnswerVerdict::Keep << QString();
    // With a square and no answer, the verdict is still FillComputed, but computed is empty, so
    // nothing is filled in.
    QTest::addRow("square with empty answer stays empty")
        << QStringLiteral("3²＋1＝") << QString() << AnswerVerdict::FillComputed << QString();
    // Square and curly brackets group like round ones: (2+3)×(4-1) is 15.
    QTest::addRow("square and curly brackets") << QStringLiteral("[2+3]×{4-1}=") << QString()
                                               << AnswerVerdict::FillComputed << QStringLiteral("15");
    // A comparison with ○ has no numeric value, so any typed answer is put to the user.
    QTest::addRow("comparison cannot be computed")
        << QStringLiteral("3○2") << QStringLiteral("＞") << AnswerVerdict::Confirm << QString();
}

void QuestionEntryTest::checkAnswer()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(AnswerVerdict, verdict);
    QFETCH(QString, computed);
    const AnswerCheck check = CheckAnswer(question, answer);
    QCOMPARE(check.verdict, verdict);
    QCOMPARE(check.computed, computed);
}

void QuestionEntryTest::storedQuestion_data()
{
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("appendEquals");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QString>("stored");

    // stored is the text kept with full-width signs; boxAfter is the box text after the call, with
    // a full-width ＝ added when one is wanted and missing.
    QTest::addRow("has an equals sign") << QuestionType::General << QStringLiteral("25+17=") << true
                                        << QStringLiteral("25+17=") << QStringLiteral("25＋17＝");
    QTest::addRow("equals sign appended in the box")
        << QuestionType::General << QStringLiteral("25+17") << true << QStringLiteral("25+17＝")
        << QStringLiteral("25＋17＝");
    QTest::addRow("no equals sign wanted") << QuestionType::General << QStringLiteral("25+17")
                                           << false << QStringLiteral("25+17")
                                           << QStringLiteral("25＋17");
    QTest::addRow("only line 1 is stored, the sign goes on line 1")
        << QuestionType::General << QStringLiteral("7*8\r\n9") << true
        << QStringLiteral("7*8＝\r\n9") << QStringLiteral("7×8＝");
    QTest::addRow("line break typed by Enter") << QuestionType::General << QStringLiteral("7*8=\r\n")
                                               << true << QStringLiteral("7*8=\r\n")
                                               << QStringLiteral("7×8＝");
    // Full-width digits are stored as ASCII digits, while the box keeps them as typed.
    QTest::addRow("full-width digits") << QuestionType::General << QStringLiteral("５÷５")
                                       << true << QStringLiteral("５÷５＝") << QStringLiteral("5÷5＝");
    // A fraction keeps all its lines and / becomes ÷; no sign is added because one is already
    // there.
    QTest::addRow("fraction keeps every line")
        << QuestionType::Fraction << QStringLiteral("1\r\n──\r\n2+1/4=") << true
        << QStringLiteral("1\r\n──\r\n2+1/4=") << QStringLiteral("1\r\n──\r\n2＋1÷4＝");
    // A letter equation never gets a sign added, even when one is asked for.
    QTest::addRow("letter equation gets no sign")
        << QuestionType::LetterEquation << QStringLiteral("x+3") << true << QStringLiteral("x+3")
        << QStringLiteral("x＋3");
}

void QuestionEntryTest::storedQuestion()
{
    QFETCH(QuestionType, type);
    QFETCH(QString, box);
    QFETCH(bool, appendEquals);
    QFETCH(QString, boxAfter);
    QFETCH(QString, stored);
    const StoredQuestion q = BuildStoredQuestion(type, box, appendEquals);
    QCOMPARE(q.questionBox, boxAfter);
    QCOMPARE(q.question, stored);
}

void QuestionEntryTest::storedAnswer_data()
{
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<QString>("answerBox");
    QTest::addColumn<QStringList>("fraction");
    QTest::addColumn<bool>("formed");
    QTest::addColumn<QString>("stored");

    // A general answer is trimmed of spaces and line breaks.
    QTest::addRow("general trimmed") << QuestionType::General << QStringLiteral(" 42 \r\n")
                                     << QStringList{QString(), QString(), QString()} << true
                                     << QStringLiteral("42");
    // For a fraction the answer box is ignored, and the fields form three lines: numerator, bar
    // and denominator, with the numbers padded by a space on each side.
    QTest::addRow("proper fraction") << QuestionType::Fraction << QStringLiteral("old")
                                     << QStringList{QString(), QStringLiteral("3"), QStringLiteral("4")}
                                     << true << QStringLiteral(" 3 \r\n──\r\n 4 \r\n");
    // In a mixed number the whole part stands in front of the bar, and the numerator and
    // denominator lines are indented by its width.
    QTest::addRow("mixed number") << QuestionType::Fraction << QString()
                                  << QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}
                                  << true << QStringLiteral("  1 \r\n2──\r\n  3 \r\n");
    // A whole number alone is stored trimmed, as a single line.
    QTest::addRow("decimal in the whole-number field")
        << QuestionType::Fraction << QString()
        << QStringList{QStringLiteral(" 0.75 "), QString(), QString()} << true
        << QStringLiteral("0.75");
    // With the numerator missing, no answer is formed, and CheckFractionFields reports a fault.
    QTest::addRow("numerator missing") << QuestionType::Fraction << QString()
                                       << QStringList{QStringLiteral("2"), QString(), QStringLiteral("3")}
                                       << false << QString();
}

void QuestionEntryTest::storedAnswer()
{
    QFETCH(QuestionType, type);
    QFETCH(QString, answerBox);
    QFETCH(QStringList, fraction);
    QFETCH(bool, formed);
    QFETCH(QString, stored);
    const std::optional<QString> answer =
        BuildStoredAnswer(type, answerBox, fraction.at(0), fraction.at(1), fraction.at(2));
    QCOMPARE(answer.has_value(), formed);
    if (formed)
        QCOMPARE(*answer, stored);
    // CheckFractionFields must find a fault exactly when a fraction's answer could not be formed;
    // in the other rows the numerator and denominator are empty or valid and must pass.
    QCOMPARE(CheckFractionFields(fraction.at(1), fraction.at(2)).has_value(),
             type == QuestionType::Fraction && !formed);
}

void QuestionEntryTest::fractionFields_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QString>("denominator");

    QTest::addRow("proper fraction") << QStringLiteral(" 3 \r\n──\r\n 4 \r\n") << QString()
                                     << QStringLiteral("3") << QStringLiteral("4");
    QTest::addRow("mixed number") << QStringLiteral("  1 \r\n2──\r\n  3 \r\n") << QStringLiteral("2")
                                  << QStringLiteral("1") << QStringLiteral("3");
    // A two-digit whole part is read in full, and the denominator's padding is trimmed away.
    QTest::addRow("long whole number") << QStringLiteral("   12 \r\n15───\r\n    5  \r\n")
                                       << QStringLiteral("15") << QStringLiteral("12")
                                       << QStringLiteral("5");
    // Bare LF line breaks split the same way as CRLF.
    QTest::addRow("lone line feeds") << QStringLiteral(" 7\n──\n9 ") << QString()
                                     << QStringLiteral("7") << QStringLiteral("9");
    // A single line is taken as the whole-number field.
    QTest::addRow("one line") << QStringLiteral(" 0.75\r\n") << QStringLiteral("0.75") << QString()
                              << QString();
}

void QuestionEntryTest::fractionFields()
{
    QFETCH(QString, answer);
    QFETCH(QString, whole);
    QFETCH(QString, numerator);
    QFETCH(QString, denominator);
    QCOMPARE(FractionFieldsFromAnswer(answer), (FractionFields{whole, numerator, denominator}));
}

void QuestionEntryTest::smartSave_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("saves");

    // Every row's box ends with the CRLF that Enter types; only adding a general question with the
    // option on saves.
    QTest::addRow("adding general") << QStringLiteral("7×8＝\r\n") << true << QuestionType::General
                                    << true << true;
    QTest::addRow("switched off") << QStringLiteral("7×8＝\r\n") << true << QuestionType::General
                                  << false << false;
    QTest::addRow("modifying") << QStringLiteral("7×8＝\r\n") << false << QuestionType::General
                               << true << false;
    QTest::addRow("fraction") << QStringLiteral("7×8＝\r\n") << true << QuestionType::Fraction
                              << true << false;
    // Two characters are too few for a smart save.
    QTest::addRow("two characters") << QStringLiteral("12\r\n") << true << QuestionType::General
                                    << true << false;
    // The line breaks between 1 and 2 are not counted as characters, so this box is as short as
    // the previous one.
    QTest::addRow("inner line breaks do not count")
        << QStringLiteral("1\r\n2\r\n") << true << QuestionType::General << true << false;
}

void QuestionEntryTest::smartSave()
{
    QFETCH(QString, box);
    QFETCH(bool, adding);
    QFETCH(QuestionType, type);
    QFETCH(bool, on);
    QFETCH(bool, saves);
    QCOMPARE(SmartSaveApplies(box, adding, type, on), saves);
}

void QuestionEntryTest::counterAndType()
{
    // The counter text takes the total first, then the current question's number.
    QCOMPARE(QuestionCounterText(0, 0), QStringLiteral("本试卷共有题目：0，当前题：0"));
    QCOMPARE(QuestionCounterText(10000, 3), QStringLiteral("本试卷共有题目：10000，当前题：3"));
    // Type codes parse as integers; text that is not a number, or empty text, gives nullopt.
    QCOMPARE(ParseQuestionType(QStringLiteral("2")), std::optional<int>(2));
    QCOMPARE(ParseQuestionType(QStringLiteral("x")), std::nullopt);
    QCOMPARE(ParseQuestionType(QString()), std::nullopt);
}

void QuestionEntryTest::sheetParagraphs_data()
{
    QTest::addColumn<QList<QuestionItem>>("rows");
    QTest::addColumn<QStringList>("paragraphs");

    // A general question prints after its number and two spaces; a fraction leaves the number's
    // paragraph ending in those spaces and gives each question line a paragraph of its own.
    QTest::addRow("general and fraction")
        << QList<QuestionItem>{{1, QStringLiteral("25＋17＝"), QStringLiteral("42"), QStringLiteral("0")},
                               {2, QStringLiteral("1\r\n──\r\n2＋1\r\n──\r\n4＝"),
                                QStringLiteral(" 3 \r\n──\r\n 4 \r\n"), QStringLiteral("1")}}
        << QStringList{QStringLiteral("<1>:  25＋17＝"), QStringLiteral("<2>:  "),
                       QStringLiteral("1"), QStringLiteral("──"), QStringLiteral("2＋1"),
                       QStringLiteral("──"), QStringLiteral("4＝")};
    // A letter equation's first line stays on its number's line, and its later lines follow as
    // separate paragraphs.
    QTest::addRow("letter equation of two lines stays after its number")
        << QList<QuestionItem>{{1, QStringLiteral("x＋3＝5\r\nx＝？"), QStringLiteral("2"),
                                QStringLiteral("2")}}
        << QStringList{QStringLiteral("<1>:  x＋3＝5"), QStringLiteral("x＝？")};
    // The type is compared as written: " 1" with a leading space is not 1, so the question prints
    // on the number's line like a general one.
    QTest::addRow("type written other than 1 prints on the number's line")
        << QList<QuestionItem>{{1, QStringLiteral("1÷2"), QString(), QStringLiteral(" 1")}}
        << QStringList{QStringLiteral("<1>:  1÷2")};
}

void QuestionEntryTest::sheetParagraphs()
{
    QFETCH(QList<QuestionItem>, rows);
    QFETCH(QStringList, paragraphs);
    QCOMPARE(SheetParagraphs(rows), paragraphs);
    QCOMPARE(SheetTitle(QStringLiteral("一年级"), QStringLiteral("上册")),
             QStringLiteral("《一年级》——上册试卷"));
}

// The paper as another copy left it; the question being changed was row `oldIndex`.
void QuestionEntryTest::questionFoundByContent_data()
{
    QTest::addColumn<QStringList>("questions");  // "question|answer|type" per row
    QTest::addColumn<int>("oldIndex");
    QTest::addColumn<int>("found");
    const QString wanted = QStringLiteral("7×8＝|56|0");
    // found is the 0-based row expected, or -1 when no row matches all three fields.
    QTest::addRow("still in place") << QStringList{"1＋1＝|2|0", wanted} << 1 << 1;
    QTest::addRow("moved up: a question before it was deleted") << QStringList{wanted, "2＋2＝|4|0"} << 1 << 0;
    // Matches are at rows 0 and 3 and the old index is 2: row 3 is one away and row 0 two away, so
    // row 3 wins.
    QTest::addRow("twice: the nearest one") << QStringList{wanted, "1＋1＝|2|0", "3＋3＝|6|0", wanted} << 2 << 3;
    // The answer and the type are compared as well as the question text.
    QTest::addRow("answer changed elsewhere") << QStringList{"1＋1＝|2|0", "7×8＝|54|0"} << 1 << -1;
    QTest::addRow("type changed elsewhere") << QStringList{"7×8＝|56|2"} << 0 << -1;
    QTest::addRow("deleted elsewhere") << QStringList{} << 0 << -1;
}

void QuestionEntryTest::questionFoundByContent()
{
    QFETCH(QStringList, questions);
    QFETCH(int, oldIndex);
    QFETCH(int, found);
    // Builds a row from the pipe-separated text; QStringList::value gives an empty string for any
    // missing field.
    auto item = [](const QString& row, int number) {
        const QStringList f = row.split(QLatin1Char('|'));
        return QuestionItem{number, f.value(0), f.value(1), f.value(2)};
    };
    QList<QuestionItem> rows;
    for (const QString& q : questions)
        rows << item(q, int(rows.size()) + 1);
    // The item searched for carries the number oldIndex + 1, the number it had before the paper
    // changed.
    QCOMPARE(FindQuestionByContent(rows, item(QStringLiteral("7×8＝|56|0"), oldIndex + 1), oldIndex), found);
}

QTEST_GUILESS_MAIN(QuestionEntryTest)
#include "question_entry_test.moc"
