/*
 * Drives the paper editor form through its widgets and handlers and checks both the widgets and
 * the paper file as read back from disk. Each test builds a throwaway program folder that holds a
 * grade list and paper files, opens one editor on it, then types, selects rows and presses
 * buttons. Scripted message boxes record every box the form raises, and they return queued
 * answers, so a test can compare captions, texts and icons in the order they appeared. Data-driven
 * cases pair each `_data` function with its test of the same name. The screenshot test runs only
 * when an environment variable asks for it.
 */
#include "drill/showntext.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "store/encoding.h"
#include "store/paper.h"
#include "store/settings.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/render.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/ubasicset.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Grade and paper names used as the default target of the fixture, of `StoredQuestions` and of
// `paperBytes`.
const QString kGrade = QStringLiteral("一年级");
const QString kPaper = QStringLiteral("上册");
// A paper with an empty `lessons` root, written with CRLF line ends like the files `Paper` builds.
const QByteArray kEmptyPaper = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons/>\r\n";

// Builds one `lesson` element: `Timu` holds the question, `Daan` the answer and `Tixing` the type
// number, with both texts passed through `EncodeText` first. `toLatin1` expects the encoded text
// to be Latin-1, and any other character would not survive the conversion.
QByteArray Lesson(const QString& question, const QString& answer, int type)
{
    return "<lesson Timu=\"" + EncodeText(question).toLatin1() + "\" Daan=\""
        + EncodeText(answer).toLatin1() + "\" Tixing=\"" + QByteArray::number(type) + "\"/>";
}

// Wraps the given lesson elements, in order, in the XML header and a `lessons` root. An empty list
// gives a self-closed-free `<lessons></lessons>`, which differs byte for byte from `kEmptyPaper`.
QByteArray Paper(const QList<QByteArray>& lessons)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons>";
    for (const QByteArray& l : lessons)
        xml += l;
    return xml + "</lessons>\r\n";
}

// "question|answer|type" per stored question, read back through the paper document.
QStringList StoredQuestions(const QString& grade = kGrade, const QString& paper = kPaper)
{
    // A fresh document reads the file from disk, so tests check what was really written and not
    // what the editor shows. A load failure returns the single marker entry, which the
    // deleted-paper case expects.
    PaperDocument doc;
    if (!doc.load(PaperPath(grade, paper)))
        return {QStringLiteral("<not loaded>")};
    QStringList out;
    for (const QuestionItem& item : doc.listQuestions().items)
        out << item.question + QLatin1Char('|') + item.answer + QLatin1Char('|') + item.type;
    return out;
}

// A program folder with the grades given and one paper file per (grade, paper, content).
struct EditorFixture {
    // Members are destroyed in reverse order: the editor first, then the settings store it was
    // built on, and the folder last. An editor therefore never outlives the store or the files it
    // refers to.
    TempProgramFolder folder{TempProgramFolder::EmptyData};
    ScriptedMessageBoxes boxes;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<TfrmBasicSet> editor;

    // Grades become `GradeName1`..`GradeNameN` in one `[GradeSet]` section, numbered from 1. For
    // `{"A","B"}` that gives `GradeName1=A` and `GradeName2=B`. The file is written before the
    // store is pointed at its path.
    explicit EditorFixture(const QStringList& grades = {kGrade})
    {
        QByteArray ini = "[GradeSet]\r\n";
        for (int i = 0; i < grades.size(); ++i)
            ini += "GradeName" + QByteArray::number(i + 1) + "=" + grades.at(i).toUtf8() + "\r\n";
        folder.writeFile(QStringLiteral("Data/self/Set.ini"), ini);
        store = std::make_unique<SettingsStore>(folder.file(QStringLiteral("Data/self/Set.ini")));
    }

    // Writes `Data/ShiJuan/<grade>/<name>.tpz`. Calling it again for the same grade and name
    // overwrites the file, which several tests do while the editor stays open.
    void paper(const QString& grade, const QString& name, const QByteArray& content)
    {
        folder.writeFile(QStringLiteral("Data/ShiJuan/") + grade + QLatin1Char('/') + name
                             + QStringLiteral(".tpz"),
                         content);
    }
    // Always reads the default grade and paper, so tests use it only on that paper to prove a
    // refused action left the file byte for byte unchanged.
    QByteArray paperBytes() const
    {
        return folder.readFile(QStringLiteral("Data/ShiJuan/") + kGrade + QLatin1Char('/') + kPaper
                               + QStringLiteral(".tpz"));
    }

    // Replaces any earlier editor with a new one on the shared store. `FormShow` is what fills the
    // grade and paper lists and selects the first question.
    TfrmBasicSet& open()
    {
        editor = std::make_unique<TfrmBasicSet>(*store);
        editor->FormShow();
        return *editor;
    }

    // Types a question in the adding mode, as a teacher does.
    void type(const QString& question, const QString& answer = QString(), int type = 0)
    {
        // Clicks the adding button first so the boxes are in the adding mode. The type handler is
        // then called directly after the index change so the type-dependent controls follow it
        // before the boxes are filled.
        Ctl<QAbstractButton>(editor, "btnadd")->click();
        Ctl<QComboBox>(editor, "cmbtype")->setCurrentIndex(type);
        editor->cmbtypeChange();
        TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(editor, "txttimu"), question);
        TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(editor, "txtdaan"), answer);
    }
    // Whole part, numerator and denominator, in that order. Empty strings stand for parts left
    // blank.
    void fraction(const QString& whole, const QString& numerator, const QString& denominator)
    {
        Ctl<QLineEdit>(editor, "txtfac1")->setText(whole);
        Ctl<QLineEdit>(editor, "txtfac2")->setText(numerator);
        Ctl<QLineEdit>(editor, "txtfac3")->setText(denominator);
    }
};

} // namespace

// Each private slot is a Qt Test function. The `_data` slots feed rows to the slot of the same
// name without the suffix.
class EditorTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test.
    void initTestCase() { InstallFontSubstitutions(); }
    // A test may install its own modal runner, as the preview tests do. Resetting it after each
    // test keeps one test's runner from catching another test's dialogs.
    void cleanup() { setModalRunner({}); }

    void openingSelectsFirstGradePaperAndQuestion();
    void addingGeneralQuestions_data();
    void addingGeneralQuestions();
    void modifyingKeepsOneLineAndReselects();
    void fractionQuestionsBothModes_data();
    void fractionQuestionsBothModes();
    void fractionRoundTripAndLetterEquation();
    void enterSavesOnlyWithSmartSave_data();
    void enterSavesOnlyWithSmartSave();
    void deleting_data();
    void deleting();
    void refusalsWithoutPaper();
    void brokenPaperIsReported();
    void failedSavesAreReported();
    void anotherCopyChangedThePaper_data();
    void anotherCopyChangedThePaper();
    void answerBoxClick();
    void gridAndPasteGoToTheFocusedBox();
    void previewShownOnlyForAPaperWithQuestions();
    void questionTooLongToEditIsShownCutAndLocked_data();
    void questionTooLongToEditIsShownCutAndLocked();
    void screenshot();
};

// Grade A has two papers and grade B none, so one test can walk from a full paper to an empty one
// and then to a grade without papers.
void EditorTest::openingSelectsFirstGradePaperAndQuestion()
{
    EditorFixture f({QStringLiteral("A"), QStringLiteral("B")});
    f.paper(QStringLiteral("A"), QStringLiteral("上册"),
            Paper({Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0),
                   Lesson(QStringLiteral("2＋2＝"), QStringLiteral("4"), 0),
                   Lesson(QStringLiteral("x＋1＝3"), QStringLiteral("2"), 2)}));
    f.paper(QStringLiteral("A"), QStringLiteral("下册"), kEmptyPaper);
    TfrmBasicSet& e = f.open();

    QCOMPARE(Ctl<QComboBox>(&e, "cmbgrade")->count(), 2);
    QCOMPARE(Ctl<QComboBox>(&e, "cmbgrade")->currentText(), QStringLiteral("A"));
    QCOMPARE(Ctl<QComboBox>(&e, "cmbshijuan")->count(), 2);
    // Row indices are 0-based, while the counter label shows the total and then the 1-based
    // current position, so row 0 shows current 1.
    QCOMPARE(e.rowCount(), 3);
    QCOMPARE(e.selectedRow(), 0);
    QCOMPARE(Ctl<QLabel>(&e, "lbltal")->text(), QStringLiteral("本试卷共有题目：3，当前题：1"));
    QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txttimu")), QStringLiteral("1＋1＝"));
    QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txtdaan")), QStringLiteral("2"));
    QVERIFY(Ctl<QPushButton>(&e, "btnmodify")->isChecked());

    // Picking row 3 in the adding mode switches back to modifying and loads the row.
    Ctl<QAbstractButton>(&e, "btnadd")->click();
    QVERIFY(Ctl<QAbstractButton>(&e, "btnadd")->isChecked());
    // Row 2 is the third question, the letter equation of type 2. Its type hides the smart-save
    // box, its label, the equals box and the fraction panel.
    e.selectRow(2);
    QVERIFY(Ctl<QPushButton>(&e, "btnmodify")->isChecked());
    QCOMPARE(Ctl<QLabel>(&e, "lbltal")->text(), QStringLiteral("本试卷共有题目：3，当前题：3"));
    QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txttimu")), QStringLiteral("x＋1＝3"));
    QCOMPARE(Ctl<QComboBox>(&e, "cmbtype")->currentIndex(), 2);
    QVERIFY(Ctl<QCheckBox>(&e, "chkauto")->isHidden() && Ctl<QLabel>(&e, "lblauto")->isHidden() && Ctl<QCheckBox>(&e, "chkdenghao")->isHidden());
    QVERIFY(Ctl<QFrame>(&e, "pnlfac")->isHidden());

    // An empty paper: no rows, counter at zero.
    Ctl<QComboBox>(&e, "cmbshijuan")->setCurrentIndex(Ctl<QComboBox>(&e, "cmbshijuan")->findText(QStringLiteral("下册")));
    // The handler is called after the index change so the paper is reloaded right away. The empty
    // paper gives zero rows and a counter of 0 and 0.
    e.cmbshijuanChange();
    QCOMPARE(e.rowCount(), 0);
    QCOMPARE(Ctl<QLabel>(&e, "lbltal")->text(), QStringLiteral("本试卷共有题目：0，当前题：0"));

    // A grade without papers clears the boxes and the counter.
    TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("typed"));
    // Grade B has no paper files: the paper list, the rows, the question box and the counter label
    // all end up empty, and no message box is raised.
    Ctl<QComboBox>(&e, "cmbgrade")->setCurrentIndex(1);
    e.cmbgradeChange();
    QCOMPARE(Ctl<QComboBox>(&e, "cmbshijuan")->count(), 0);
    QCOMPARE(e.rowCount(), 0);
    QVERIFY(Ctl<QPlainTextEdit>(&e, "txttimu")->toPlainText().isEmpty());
    QVERIFY(Ctl<QLabel>(&e, "lbltal")->text().isEmpty());
    QVERIFY(f.boxes.boxes().isEmpty());
}

void EditorTest::addingGeneralQuestions_data()
{
    // `stored` lists what should follow the seeded `1＋1＝` in the file. An empty list means the
    // save is refused and the boxes keep their input.
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("equalsBox");
    QTest::addColumn<bool>("confirmYes");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("stored");  // empty: nothing saved, boxes kept

    const QString confirm = QStringLiteral("确定要保存您的结果吗？");
    // ASCII operators are stored as full-width ones and an empty answer is computed: `25+17=` is
    // stored as `25＋17＝` with the answer 42.
    QTest::addRow("empty answer computed") << QStringLiteral("25+17=") << QString() << true << true
                                           << QStringList{} << QStringList{QStringLiteral("25＋17＝|42|0")};
    QTest::addRow("equals sign appended") << QStringLiteral("25+17") << QString() << true << true
                                          << QStringList{} << QStringList{QStringLiteral("25＋17＝|42|0")};
    // With the equals box off, no `＝` is appended, so the stored question ends with `17`.
    QTest::addRow("equals box off") << QStringLiteral("25+17") << QString() << false << true
                                    << QStringList{} << QStringList{QStringLiteral("25＋17|42|0")};
    // The typed 2.67 differs from 8÷3 = 2.666…, so a confirmation is asked. Answering No stores
    // nothing.
    QTest::addRow("rounded answer declined") << QStringLiteral("8÷3＝") << QStringLiteral("2.67")
                                             << true << false << QStringList{confirm} << QStringList{};
    QTest::addRow("rounded answer confirmed") << QStringLiteral("8÷3＝") << QStringLiteral("2.67")
                                              << true << true << QStringList{confirm}
                                              << QStringList{QStringLiteral("8÷3＝|2.67|0")};
    // 79.8 − 72.7 is 7.1 exactly, so the typed answer matches and no box is raised. The next row
    // computes 31.1 − 30.2 and expects exactly 0.9 to be stored.
    QTest::addRow("decimal answer typed, nothing asked")
        << QStringLiteral("79.8-72.7=") << QStringLiteral("7.1") << true << true << QStringList{}
        << QStringList{QStringLiteral("79.8－72.7＝|7.1|0")};
    QTest::addRow("decimal answer computed exactly")
        << QStringLiteral("31.1-30.2=") << QString() << true << true << QStringList{}
        << QStringList{QStringLiteral("31.1－30.2＝|0.9|0")};
    QTest::addRow("square with typed answer") << QStringLiteral("3²＋1＝") << QStringLiteral("10")
                                              << true << true << QStringList{}
                                              << QStringList{QStringLiteral("3²＋1＝|10|0")};
    // A question with a square keeps a typed answer, but an empty answer is stored empty rather
    // than computed.
    QTest::addRow("square with empty answer") << QStringLiteral("3²＋1＝") << QString() << true
                                              << true << QStringList{}
                                              << QStringList{QStringLiteral("3²＋1＝||0")};
    // Only the first line of the question is stored, with `*` turned into `×`. A confirmation box
    // is still expected for this row.
    QTest::addRow("two lines: line 1 only") << QStringLiteral("7*8=\r\n9") << QStringLiteral("56")
                                            << true << true << QStringList{confirm}
                                            << QStringList{QStringLiteral("7×8＝|56|0")};
}

void EditorTest::addingGeneralQuestions()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(bool, equalsBox);
    QFETCH(bool, confirmYes);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, stored);

    EditorFixture f;
    f.paper(kGrade, kPaper, Paper({Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0)}));
    TfrmBasicSet& e = f.open();
    f.type(question, answer);
    Ctl<QCheckBox>(&e, "chkdenghao")->setChecked(equalsBox);
    // Queues one answer for the next box that asks. Rows that raise no box leave it unused.
    f.boxes.answer({confirmYes ? MsgAnswer::Yes : MsgAnswer::No});
    e.btnokClick();

    QCOMPARE(f.boxes.captions(), captions);
    // For the two 8÷3 rows, the message text starts with the computed value at 15 significant
    // digits, 2.66666666666667, followed by two carriage returns.
    if (captions.contains(QStringLiteral("确定要保存您的结果吗？")) && question.startsWith(u'8'))
        QVERIFY(f.boxes.texts().first().startsWith(
            QStringLiteral("软件计算结果为：2.66666666666667，您的计算结果正确吗？\r\r")));
    QCOMPARE(StoredQuestions(), QStringList{QStringLiteral("1＋1＝|2|0")} + stored);
    // A refused save keeps both boxes as typed and stays in the adding mode, so nothing the
    // teacher typed is lost.
    if (stored.isEmpty()) {
        QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txttimu")), question);
        QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txtdaan")), answer);
        QVERIFY(Ctl<QAbstractButton>(&e, "btnadd")->isChecked());
        return;
    }
    // Ready for the next question; the list shows the new one last, the first selected.
    QVERIFY(Ctl<QPlainTextEdit>(&e, "txttimu")->toPlainText().isEmpty());
    QVERIFY(Ctl<QPlainTextEdit>(&e, "txtdaan")->toPlainText().isEmpty());
    QVERIFY(Ctl<QAbstractButton>(&e, "btnadd")->isChecked());
    QCOMPARE(Ctl<QComboBox>(&e, "cmbtype")->currentIndex(), 0);
    QCOMPARE(e.rowCount(), 2);
    QCOMPARE(e.selectedRow(), 0);
    QCOMPARE(Ctl<QLabel>(&e, "lbltal")->text(), QStringLiteral("本试卷共有题目：2，当前题：1"));
}

void EditorTest::modifyingKeepsOneLineAndReselects()
{
    EditorFixture f;
    f.paper(kGrade, kPaper,
            Paper({Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0),
                   Lesson(QStringLiteral("2＋2＝"), QStringLiteral("4"), 0)}));
    TfrmBasicSet& e = f.open();
    // Row 1 is loaded in the modifying mode. The file bytes taken next are the reference for the
    // refused save that follows.
    e.selectRow(1);
    const QByteArray before = f.paperBytes();

    // A general question spanning two lines is refused in the modifying mode. Only the message
    // about writing it on the first line appears, and the file is unchanged.
    TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("3+3=\r\n4+4="));
    e.btnokClick();
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("【一般运算题】，请将题目写在第一行！")});
    QCOMPARE(f.paperBytes(), before);

    // A changed question with the old answer is asked about; Yes stores it as typed.
    f.boxes.clear();
    // `3*3` with the old answer 4 raises one confirmation. Yes stores it normalised to `3×3＝`
    // while keeping the wrong answer 4.
    TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("3*3"));
    f.boxes.answer({MsgAnswer::Yes});
    e.btnokClick();
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("确定要保存您的结果吗？")});
    QCOMPARE(StoredQuestions(),
             (QStringList{QStringLiteral("1＋1＝|2|0"), QStringLiteral("3×3＝|4|0")}));
    // The edited row is selected again and shows the stored, normalised question.
    QCOMPARE(e.selectedRow(), 1);
    QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txttimu")), QStringLiteral("3×3＝"));
    QCOMPARE(Ctl<QLabel>(&e, "lbltal")->text(), QStringLiteral("本试卷共有题目：2，当前题：2"));

    // An empty answer is computed when modifying too.
    f.boxes.clear();
    // With the answer box emptied, saving computes 3×3 = 9 and stores it without any box.
    Ctl<QPlainTextEdit>(&e, "txtdaan")->clear();
    e.btnokClick();
    QVERIFY(f.boxes.boxes().isEmpty());
    QCOMPARE(StoredQuestions().last(), QStringLiteral("3×3＝|9|0"));
}

void EditorTest::fractionQuestionsBothModes_data()
{
    // Runs the same fraction check once in the modifying mode and once in the adding mode.
    QTest::addColumn<bool>("adding");
    QTest::addRow("modifying") << false;
    QTest::addRow("adding") << true;
}

void EditorTest::fractionQuestionsBothModes()
{
    QFETCH(bool, adding);
    EditorFixture f;
    f.paper(kGrade, kPaper, Paper({Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0)}));
    TfrmBasicSet& e = f.open();
    if (adding)
        Ctl<QAbstractButton>(&e, "btnadd")->click();
    // Type 1 shows the fraction panel and hides the smart-save box.
    Ctl<QComboBox>(&e, "cmbtype")->setCurrentIndex(1);
    e.cmbtypeChange();
    QVERIFY(!Ctl<QFrame>(&e, "pnlfac")->isHidden());
    QVERIFY(Ctl<QCheckBox>(&e, "chkauto")->isHidden());
    TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("1\r\n──\r\n3\r\n＋\r\n1\r\n──\r\n3"));
    // A whole part 2 and a denominator 3 without a numerator do not form a valid fraction. The
    // save is refused with an Information box, the file is untouched, the fields keep their values
    // and the mode does not change.
    f.fraction(QStringLiteral("2"), QString(), QStringLiteral("3"));
    const QByteArray before = f.paperBytes();
    e.btnokClick();

    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("说明！")});
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("分数输入有问题，请检查!")});
    QCOMPARE(f.boxes.boxes().first().icon, MsgIcon::Information);
    QCOMPARE(f.paperBytes(), before);
    QCOMPARE(Ctl<QLineEdit>(&e, "txtfac1")->text(), QStringLiteral("2"));
    QCOMPARE(Ctl<QLineEdit>(&e, "txtfac3")->text(), QStringLiteral("3"));
    QCOMPARE(Ctl<QAbstractButton>(&e, "btnadd")->isChecked(), adding);
}

void EditorTest::fractionRoundTripAndLetterEquation()
{
    EditorFixture f;
    // Starts from an empty paper so the four saved questions are the whole file, in the order they
    // are added.
    f.paper(kGrade, kPaper, kEmptyPaper);
    TfrmBasicSet& e = f.open();

    // A two-line general question in the adding mode: line 1 only.
    f.type(QStringLiteral("12+30=\r\n"), QString());
    e.btnokClick();
    f.type(QStringLiteral("1\r\n──\r\n2\r\n＋\r\n1\r\n──\r\n4＝"), QString(), 1);
    // Numerator 3 over denominator 4 with no whole part is stored as a three-line layout: ` 3 `, a
    // bar, ` 4 `, each line ending in CRLF.
    f.fraction(QString(), QStringLiteral("3"), QStringLiteral("4"));
    e.btnokClick();
    f.type(QStringLiteral("1\r\n──\r\n3\r\n×\r\n6＝"), QString(), 1);
    // A whole part alone, 2, is stored as the plain answer `2`.
    f.fraction(QStringLiteral("2"), QString(), QString());
    e.btnokClick();
    // A letter equation stores its answer trimmed, so ` 2 ` becomes `2`, and `x+3=5` gets
    // full-width operators.
    f.type(QStringLiteral("x+3=5"), QStringLiteral(" 2 "), 2);
    e.btnokClick();
    // On failure, the texts of any unexpected boxes are printed, joined by `/`.
    QVERIFY2(f.boxes.boxes().isEmpty(), qPrintable(f.boxes.texts().join(u'/')));
    QCOMPARE(StoredQuestions(),
             (QStringList{QStringLiteral("12＋30＝|42|0"),
                          QStringLiteral("1\r\n──\r\n2\r\n＋\r\n1\r\n──\r\n4＝| 3 \r\n──\r\n 4 \r\n|1"),
                          QStringLiteral("1\r\n──\r\n3\r\n×\r\n6＝|2|1"),
                          QStringLiteral("x＋3＝5|2|2")}));

    // Loading them back fills the fraction fields from the stored layout.
    e.selectRow(1);
    // Row 1 parses the stored three-line answer back into the fields: the whole part is empty,
    // with numerator 3 and denominator 4.
    QVERIFY(!Ctl<QFrame>(&e, "pnlfac")->isHidden());
    QCOMPARE(Ctl<QLineEdit>(&e, "txtfac1")->text(), QString());
    QCOMPARE(Ctl<QLineEdit>(&e, "txtfac2")->text(), QStringLiteral("3"));
    QCOMPARE(Ctl<QLineEdit>(&e, "txtfac3")->text(), QStringLiteral("4"));
    e.selectRow(2);
    QCOMPARE(Ctl<QLineEdit>(&e, "txtfac1")->text(), QStringLiteral("2"));
    QVERIFY(Ctl<QLineEdit>(&e, "txtfac2")->text().isEmpty() && Ctl<QLineEdit>(&e, "txtfac3")->text().isEmpty());

    // A two-line fraction question may be modified: the whole box is stored.
    TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("2\r\n──\r\n3\r\n×\r\n6="));
    e.btnokClick();
    QCOMPARE(StoredQuestions().at(2), QStringLiteral("2\r\n──\r\n3\r\n×\r\n6＝|2|1"));
    QCOMPARE(e.selectedRow(), 2);

    // The letter equation hides the fraction panel and both check boxes. The general question in
    // row 0 shows both check boxes again.
    e.selectRow(3);
    QVERIFY(Ctl<QFrame>(&e, "pnlfac")->isHidden());
    QVERIFY(Ctl<QCheckBox>(&e, "chkauto")->isHidden() && Ctl<QCheckBox>(&e, "chkdenghao")->isHidden());
    e.selectRow(0);
    QVERIFY(!Ctl<QCheckBox>(&e, "chkauto")->isHidden() && !Ctl<QCheckBox>(&e, "chkdenghao")->isHidden());
    QVERIFY(f.boxes.boxes().isEmpty());
}

void EditorTest::enterSavesOnlyWithSmartSave_data()
{
    QTest::addColumn<bool>("smartSave");
    QTest::addRow("on") << true;
    QTest::addRow("off") << false;
}

void EditorTest::enterSavesOnlyWithSmartSave()
{
    QFETCH(bool, smartSave);
    EditorFixture f;
    f.paper(kGrade, kPaper, kEmptyPaper);
    TfrmBasicSet& e = f.open();
    // Smart save decides what Return does in the question box. Typing through `keyClicks` and
    // `keyClick` sends real key events, so the form's key handling runs.
    Ctl<QCheckBox>(&e, "chkauto")->setChecked(smartSave);
    Ctl<QAbstractButton>(&e, "btnadd")->click();
    QTest::keyClicks(Ctl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("7*8="));
    QTest::keyClick(Ctl<QPlainTextEdit>(&e, "txttimu"), Qt::Key_Return);

    // With smart save on, Return saves `7×8＝` with the computed 56 and clears the box for the next
    // question. With it off, Return only inserts a line break; `toPlainText` reports it as `\n`.
    if (smartSave) {
        QCOMPARE(StoredQuestions(), QStringList{QStringLiteral("7×8＝|56|0")});
        QVERIFY(Ctl<QPlainTextEdit>(&e, "txttimu")->toPlainText().isEmpty());
        QVERIFY(Ctl<QAbstractButton>(&e, "btnadd")->isChecked());
    } else {
        QCOMPARE(StoredQuestions(), QStringList{});
        QCOMPARE(Ctl<QPlainTextEdit>(&e, "txttimu")->toPlainText(), QStringLiteral("7*8=\n"));
    }
    QVERIFY(f.boxes.boxes().isEmpty());
}

void EditorTest::deleting_data()
{
    // `questions` seeds rows `i＋i＝` with the answer 2i for i from 1. For 3 that gives answers 2, 4
    // and 6. `selected` is the 0-based row to delete.
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("counter");

    QTest::addRow("the only question") << 1 << 0 << true << QStringList{}
                                       << QStringLiteral("本试卷共有题目：0，当前题：0");
    QTest::addRow("middle question renumbers") << 3 << 1 << true
                                               << QStringList{QStringLiteral("1＋1＝|2|0"),
                                                              QStringLiteral("3＋3＝|6|0")}
                                               << QStringLiteral("本试卷共有题目：2，当前题：1");
    // Answering No keeps all three rows, yet the selection still returns to row 0 and the counter
    // shows 3 and 1.
    QTest::addRow("answered No") << 3 << 2 << false
                                 << QStringList{QStringLiteral("1＋1＝|2|0"), QStringLiteral("2＋2＝|4|0"),
                                                QStringLiteral("3＋3＝|6|0")}
                                 << QStringLiteral("本试卷共有题目：3，当前题：1");
}

void EditorTest::deleting()
{
    QFETCH(int, questions);
    QFETCH(int, selected);
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    QFETCH(QString, counter);

    EditorFixture f;
    QList<QByteArray> lessons;
    for (int i = 1; i <= questions; ++i)
        lessons << Lesson(QStringLiteral("%1＋%1＝").arg(i), QString::number(2 * i), 0);
    f.paper(kGrade, kPaper, Paper(lessons));
    TfrmBasicSet& e = f.open();
    e.selectRow(selected);
    f.boxes.answer({yes ? MsgAnswer::Yes : MsgAnswer::No});
    e.btndeleteClick();

    // Every case raises exactly one yes/no box with the Question icon before any deletion, whether
    // or not it is confirmed.
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("您确定要删除选中的题目吗？")});
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("本操作将删除当前题目，删除后将不再恢复！")});
    QCOMPARE(f.boxes.boxes().first().icon, MsgIcon::Question);
    QVERIFY(f.boxes.boxes().first().yesNo);
    QCOMPARE(StoredQuestions(), left);
    QCOMPARE(e.rowCount(), left.size());
    // An empty list leaves nothing selected (-1). Otherwise row 0 is selected after the delete.
    QCOMPARE(e.selectedRow(), left.isEmpty() ? -1 : 0);
    QCOMPARE(Ctl<QLabel>(&e, "lbltal")->text(), counter);

    // Deleting from the now empty or still full list.
    f.boxes.clear();
    // Only the emptied paper is tried again: deleting from it raises the delete error box without
    // asking for confirmation.
    if (left.isEmpty()) {
        e.btndeleteClick();
        QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("删除出错！")});
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("没有要删除的题目，当前试卷为空！")});
    }
}

void EditorTest::refusalsWithoutPaper()
{
    // The default fixture writes a grade but no paper files, so every save and delete has no paper
    // to act on.
    EditorFixture f;  // a grade without papers
    TfrmBasicSet& e = f.open();
    f.type(QStringLiteral("1+1="));
    e.btnokClick();
    f.type(QString());
    e.btnokClick();
    f.type(QStringLiteral("1"));
    e.btnokClick();
    Ctl<QPushButton>(&e, "btnmodify")->click();
    TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("1+1="));
    e.btnokClick();
    e.btndeleteClick();
    // Five actions give five boxes in order: adding with no paper, an empty question, `1` as an
    // invalid formula, modifying with no paper, and deleting. All five use the Information icon.
    QCOMPARE(f.boxes.captions(),
             (QStringList{QStringLiteral("说明！"), QStringLiteral("输入出错！"),
                          QStringLiteral("输入出错！"), QStringLiteral("说明！"),
                          QStringLiteral("删除出错！")}));
    QCOMPARE(f.boxes.texts().at(1), QStringLiteral("题目不能为空，请您重新输入！"));
    QCOMPARE(f.boxes.texts().at(2), QStringLiteral("算式输入不正确，请重新输入！"));
    QVERIFY(f.boxes.texts().at(3).startsWith(QStringLiteral("很抱歉，现在你还没有增加试卷！")));
    for (const auto& box : f.boxes.boxes())
        QCOMPARE(box.icon, MsgIcon::Information);
}

void EditorTest::brokenPaperIsReported()
{
    EditorFixture f;
    // Truncated XML: opening reports the paper as missing or damaged with the Error icon and lists
    // no rows.
    f.paper(kGrade, kPaper, "<lessons><lesson Timu=");
    TfrmBasicSet& e = f.open();
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("试卷文件丢失或损坏")});
    QCOMPARE(f.boxes.texts(),
             QStringList{QStringLiteral("没有找到您选择的试卷（或者是您的试卷结构已经损坏）！\r\r"
                                        "请重新安装软件，或与客服联系。")});
    QCOMPARE(f.boxes.boxes().first().icon, MsgIcon::Error);
    QCOMPARE(e.rowCount(), 0);

    // Modifying is refused; the broken file is not touched.
    f.boxes.clear();
    TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("1+1="));
    // Modifying the broken paper is refused with its own caption, and the truncated bytes stay
    // exactly as written.
    e.btnokClick();
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("修改出错！")});
    QCOMPARE(f.paperBytes(), QByteArray("<lessons><lesson Timu="));

    // A question element without its type: the questions before it are listed, the error
    // goes to the general report, and nothing is selected.
    f.boxes.clear();
    // The middle lesson lacks `Daan` and `Tixing`. Only the row before it is listed, one box with
    // the general report caption appears, and no row is selected.
    f.paper(kGrade, kPaper,
            Paper({Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0),
                   "<lesson Timu=\"" + EncodeText(QStringLiteral("2＋2＝")).toLatin1() + "\"/>",
                   Lesson(QStringLiteral("3＋3＝"), QStringLiteral("6"), 0)}));
    e.cmbshijuanChange();
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("Zentaro")});
    QCOMPARE(e.rowCount(), 1);
    QCOMPARE(e.selectedRow(), -1);

    // A row whose type is not a number: selecting it fills the question box and stops.
    f.boxes.clear();
    // `Tixing="x"` is no number: the row is listed, and selecting it fills only the question box
    // and updates the counter, without raising a box.
    f.paper(kGrade, kPaper,
            Paper({Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0),
                   "<lesson Timu=\"" + EncodeText(QStringLiteral("2＋2＝")).toLatin1()
                       + "\" Daan=\"\" Tixing=\"x\"/>"}));
    e.cmbshijuanChange();
    e.selectRow(1);
    QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txttimu")), QStringLiteral("2＋2＝"));
    QCOMPARE(Ctl<QLabel>(&e, "lbltal")->text(), QStringLiteral("本试卷共有题目：2，当前题：2"));
    QVERIFY(f.boxes.boxes().isEmpty());

    // A full-width space before the digit is no blank: the type is no number here either,
    // as in the test room.
    f.paper(kGrade, kPaper,
            Paper({Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0),
                   "<lesson Timu=\"" + EncodeText(QStringLiteral("3＋3＝")).toLatin1()
                       + "\" Daan=\"" + EncodeText(QStringLiteral("6")).toLatin1() + "\" Tixing=\"\u30001\"/>"}));
    e.cmbshijuanChange();
    e.selectRow(1);
    QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txttimu")), QStringLiteral("3＋3＝"));
    QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txtdaan")), QString());
    QVERIFY(f.boxes.boxes().isEmpty());
}

void EditorTest::failedSavesAreReported()
{
    EditorFixture f;
    // A paper larger than the full disk below takes.
    QList<QByteArray> lessons;
    // Forty seeded rows make a file that, per the comment above, the 1024-byte limit below cannot
    // hold.
    for (int i = 1; i <= 40; ++i)
        lessons << Lesson(QStringLiteral("%1＋%1＝").arg(i), QString::number(2 * i), 0);
    f.paper(kGrade, kPaper, Paper(lessons));
    TfrmBasicSet& e = f.open();
    const QString file = PaperPath(kGrade, kPaper);
    const QByteArray before = f.paperBytes();

    f.type(QStringLiteral("6*7="), QString());
    {
        // The scope limits the simulated full disk to this one save. The guard is gone before the
        // file is read back.
        DiskFull full(1024);
        e.btnokClick();
    }
    // `value` returns an empty string for a missing index, so a missing box fails the compare
    // instead of reading past the list. The expected text names the full paper path.
    QCOMPARE(f.boxes.captions().value(0), QStringLiteral("说明！"));
    QCOMPARE(f.boxes.texts().value(0), QStringLiteral("保存题目出错!\r\r无法保存试卷文件“%1”：文件超过了允许的大小（File too large）")
                                           .arg(file));
    QCOMPARE(f.paperBytes(), before);
    // What was typed stays, ready to be saved again once there is room.
    QVERIFY(Ctl<QAbstractButton>(&e, "btnadd")->isChecked());
    QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txttimu")), QStringLiteral("6*7="));

    e.selectRow(0);
    {
        DiskFull full(1024);
        e.btndeleteClick();
    }
    // Boxes are not cleared between the two steps, so index 2 is the third box recorded since the
    // failed save. The paper is still unchanged after the failed delete.
    QCOMPARE(f.boxes.texts().value(2), QStringLiteral("删除题目出错!"));
    QCOMPARE(f.paperBytes(), before);
}

// What the second editor does to the shared paper, and what this editor then tries.
// `Q_DECLARE_METATYPE` lets both enums be used as test data columns.
enum class Elsewhere { AddsQuestion, DeletesFirst, DeletesSecond, DeletesPaper };
enum class Here { Adds, EditsSecond, DeletesSecond };
Q_DECLARE_METATYPE(Elsewhere)
Q_DECLARE_METATYPE(Here)

// Two copies of the editor on one paper, each with its own list loaded before the other
// saved: nothing one of them saved may be lost by the other's save.
void EditorTest::anotherCopyChangedThePaper_data()
{
    // `caption` is the caption of the last box raised by the refused action. `afterRetry` is the
    // file after the same action is tried once more, on the list the refusal reloaded.
    QTest::addColumn<Elsewhere>("elsewhere");
    QTest::addColumn<Here>("here");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("afterRefusal");  // the paper file; nothing of this copy
    QTest::addColumn<QStringList>("afterRetry");    // after " 保  存" once more

    const QString changed = QStringLiteral("试卷已被修改！");
    const QString one = QStringLiteral("1＋1＝|2|0");
    const QString seven = QStringLiteral("7×8＝|56|0");
    const QString three = QStringLiteral("3＋3＝|6|0");
    // The other copy adds `3+3`, stored as `3＋3＝` with 6. This copy's save is refused first and
    // then appended after it on retry, so neither question is lost.
    QTest::addRow("both add a question") << Elsewhere::AddsQuestion << Here::Adds << changed
                                         << QStringList{one, seven, three}
                                         << QStringList{one, seven, three, QStringLiteral("25＋17＝|42|0")};
    // The other copy deletes row 0, so 7×8 moves to row 0. The retried edit lands on 7×8, which is
    // replaced by `7×9＝|63|0`.
    QTest::addRow("edit after the rows moved") << Elsewhere::DeletesFirst << Here::EditsSecond << changed
                                               << QStringList{seven} << QStringList{QStringLiteral("7×9＝|63|0")};
    // 7×8 is deleted elsewhere, so the retried edit finds nothing to change and only `1＋1＝`
    // remains.
    QTest::addRow("edit of a question deleted elsewhere") << Elsewhere::DeletesSecond << Here::EditsSecond << changed
                                                          << QStringList{one} << QStringList{one};
    // Deleted once chosen again: 7×8 is the first row now.
    QTest::addRow("delete after the rows moved") << Elsewhere::DeletesFirst << Here::DeletesSecond << changed
                                                 << QStringList{seven} << QStringList{};
    // With the file removed, neither attempt creates it again: both reads give the not-loaded
    // marker.
    QTest::addRow("paper deleted elsewhere") << Elsewhere::DeletesPaper << Here::Adds
                                             << QStringLiteral("试卷已不存在！") << QStringList{QStringLiteral("<not loaded>")}
                                             << QStringList{QStringLiteral("<not loaded>")};
}

void EditorTest::anotherCopyChangedThePaper()
{
    QFETCH(Elsewhere, elsewhere);
    QFETCH(Here, here);
    QFETCH(QString, caption);
    QFETCH(QStringList, afterRefusal);
    QFETCH(QStringList, afterRetry);

    EditorFixture f;
    f.paper(kGrade, kPaper, Paper({Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0),
                                   Lesson(QStringLiteral("7×8＝"), QStringLiteral("56"), 0)}));
    TfrmBasicSet& e = f.open();
    // A second editor on the same store loads the same two rows before either copy saves. Each
    // copy then works from its own list, now stale for one of them.
    TfrmBasicSet other(*f.store);
    other.FormShow();

    // This copy's teacher is typing ...
    QString typed;
    // In the adding case the typed text is kept to check that it survives the refusal. The editing
    // case selects row 1, 7×8, and types over it.
    if (here == Here::Adds) {
        f.type(QStringLiteral("25+17"));
        typed = QStringLiteral("25+17");
    } else {
        e.selectRow(1);
        if (here == Here::EditsSecond) {
            TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("7×9＝"));
            TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(&e, "txtdaan"), QStringLiteral("63"));
            typed = QStringLiteral("7×9＝");
        }
    }
    // ... when the other copy saves.
    switch (elsewhere) {
    case Elsewhere::AddsQuestion:
        // The handler is called directly on the second copy instead of clicking its button.
        other.btnaddClick();
        TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(&other, "txttimu"), QStringLiteral("3+3"));
        other.btnokClick();
        break;
    case Elsewhere::DeletesFirst:
    case Elsewhere::DeletesSecond:
        other.selectRow(elsewhere == Elsewhere::DeletesFirst ? 0 : 1);
        other.btndeleteClick();
        break;
    case Elsewhere::DeletesPaper:
        QVERIFY(QFile::remove(PaperPath(kGrade, kPaper)));
        break;
    }
    f.boxes.clear();
    if (here == Here::DeletesSecond)
        e.btndeleteClick();
    else
        e.btnokClick();

    // `size() - 1` picks the last box. If no box was raised, `value(-1)` gives an empty string and
    // the compare fails.
    QCOMPARE(f.boxes.captions().value(f.boxes.boxes().size() - 1), caption);
    QCOMPARE(StoredQuestions(), afterRefusal);
    if (!typed.isEmpty())
        QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txttimu")), typed);
    // After the refusal the selection follows 7×8 to its new row, or becomes -1 when it was
    // deleted, which matches `indexOf` on the refreshed file.
    if (here == Here::EditsSecond)
        QCOMPARE(e.selectedRow(), afterRefusal.indexOf(QStringLiteral("7×8＝|56|0")));

    // The second attempt runs on the list the refusal reloaded, so it acts on the rows as they now
    // are.
    f.boxes.clear();
    if (here == Here::DeletesSecond)
        e.btndeleteClick();
    else
        e.btnokClick();
    QCOMPARE(StoredQuestions(), afterRetry);
}

void EditorTest::answerBoxClick()
{
    EditorFixture f;
    // The stored answer 7 is wrong for 2×3. This shows that clicking the answer box in the
    // modifying mode does not recompute a filled answer.
    f.paper(kGrade, kPaper, Paper({Lesson(QStringLiteral("2×3＝"), QStringLiteral("7"), 0)}));
    TfrmBasicSet& e = f.open();
    // Modifying: a filled answer box is left alone, an empty one is filled.
    e.txtdaanClick();
    QCOMPARE(Ctl<QPlainTextEdit>(&e, "txtdaan")->toPlainText(), QStringLiteral("7"));
    Ctl<QPlainTextEdit>(&e, "txtdaan")->clear();
    e.txtdaanClick();
    QCOMPARE(Ctl<QPlainTextEdit>(&e, "txtdaan")->toPlainText(), QStringLiteral("6"));
    // Adding: the computed answer replaces what was typed, even an empty one.
    f.type(QStringLiteral("(2+3)×4="), QStringLiteral("99"));
    e.txtdaanClick();
    QCOMPARE(Ctl<QPlainTextEdit>(&e, "txtdaan")->toPlainText(), QStringLiteral("20"));
    // A comparison question with `○` gives no computed value, so the click clears the typed `＞` to
    // empty.
    f.type(QStringLiteral("3○2"), QStringLiteral("＞"));
    e.txtdaanClick();
    QCOMPARE(Ctl<QPlainTextEdit>(&e, "txtdaan")->toPlainText(), QString());
    // Letter equations are never computed.
    f.type(QStringLiteral("x+1=3"), QString(), 2);
    e.txtdaanClick();
    QCOMPARE(Ctl<QPlainTextEdit>(&e, "txtdaan")->toPlainText(), QString());
}

void EditorTest::gridAndPasteGoToTheFocusedBox()
{
    EditorFixture f;
    f.paper(kGrade, kPaper, kEmptyPaper);
    TfrmBasicSet& e = f.open();
    // The window is shown and activated so focus moves for real. The grid inserts into whichever
    // box last had focus.
    e.show();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    f.type(QStringLiteral("3"));
    Ctl<QPlainTextEdit>(&e, "txttimu")->setFocus();
    Ctl<QPlainTextEdit>(&e, "txttimu")->moveCursor(QTextCursor::End);
    // Cells are given as row, column. (0,9), (0,0) and then the real mouse click on (0,7) append
    // `²`, `＋` and `＝` in turn, giving `3²＋＝`. The mouse click goes through the table view rather
    // than the handler.
    e.GridCharSelectCell(0, 9);  // 平方
    e.GridCharSelectCell(0, 0);
    QTest::mouseClick(Ctl<QTableWidget>(&e, "GridChar")->viewport(), Qt::LeftButton, {},
                      Ctl<QTableWidget>(&e, "GridChar")->visualRect(Ctl<QTableWidget>(&e, "GridChar")->model()->index(0, 7)).center());
    QCOMPARE(Ctl<QPlainTextEdit>(&e, "txttimu")->toPlainText(), QStringLiteral("3²＋＝"));
    QVERIFY(Ctl<QPlainTextEdit>(&e, "txttimu")->hasFocus());

    Ctl<QPlainTextEdit>(&e, "txtdaan")->setFocus();
    // With focus on the answer box, these three steps together give `(──)` there, while the
    // question box keeps `3²＋＝`.
    e.GridCharSelectCell(1, 8);
    e.SpeedButton2Click();
    e.GridCharSelectCell(1, 9);
    QCOMPARE(Ctl<QPlainTextEdit>(&e, "txtdaan")->toPlainText(), QStringLiteral("(──)"));
    QVERIFY(Ctl<QPlainTextEdit>(&e, "txtdaan")->hasFocus());
    QCOMPARE(Ctl<QPlainTextEdit>(&e, "txttimu")->toPlainText(), QStringLiteral("3²＋＝"));

    // Each paste button replaces its whole box with the clipboard text: the question box takes
    // `5+6=` and gets focus, and the answer box takes `11`.
    QGuiApplication::clipboard()->setText(QStringLiteral("5+6="));
    e.btnsetClick();
    QCOMPARE(Ctl<QPlainTextEdit>(&e, "txttimu")->toPlainText(), QStringLiteral("5+6="));
    QVERIFY(Ctl<QPlainTextEdit>(&e, "txttimu")->hasFocus());
    QGuiApplication::clipboard()->setText(QStringLiteral("11"));
    e.CnSpeedButton1Click();
    QCOMPARE(Ctl<QPlainTextEdit>(&e, "txtdaan")->toPlainText(), QStringLiteral("11"));
    // Both boxes ask the input method for Latin-only input.
    QVERIFY(Ctl<QPlainTextEdit>(&e, "txttimu")->inputMethodHints().testFlag(Qt::ImhLatinOnly));
    QVERIFY(Ctl<QPlainTextEdit>(&e, "txtdaan")->inputMethodHints().testFlag(Qt::ImhLatinOnly));
    e.hide();
}

void EditorTest::previewShownOnlyForAPaperWithQuestions()
{
    EditorFixture f;
    f.paper(kGrade, QStringLiteral("空"), kEmptyPaper);
    f.paper(kGrade, kPaper, Paper({Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0)}));
    TfrmBasicSet& e = f.open();
    QStringList shown;
    // The runner is called for modal widgets instead of running them. Here it records the title of
    // each print preview and checks that the preview has its save-to-PDF action.
    setModalRunner([&](QWidget* w) {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w)) {
            shown << preview->windowTitle();
            QVERIFY(preview->findChild<QAction*>(QStringLiteral("savePdfAction")));
        }
    });
    Ctl<QComboBox>(&e, "cmbshijuan")->setCurrentIndex(Ctl<QComboBox>(&e, "cmbshijuan")->findText(kPaper));
    e.cmbshijuanChange();
    e.btnprintClick();
    // The paper with one question opens one preview. Printing the empty paper adds none, and no
    // message box explains why.
    QCOMPARE(shown.size(), 1);
    Ctl<QComboBox>(&e, "cmbshijuan")->setCurrentIndex(Ctl<QComboBox>(&e, "cmbshijuan")->findText(QStringLiteral("空")));
    e.cmbshijuanChange();
    e.btnprintClick();
    QCOMPARE(shown.size(), 1);
    QVERIFY(f.boxes.boxes().isEmpty());
}

void EditorTest::questionTooLongToEditIsShownCutAndLocked_data()
{
    QTest::addColumn<bool>("longQuestion");
    QTest::addColumn<bool>("longAnswer");
    QTest::addRow("question") << true << false;
    QTest::addRow("answer") << false << true;
}

// A pasted page of text as one question: shown cut and locked, never saved cut, and it
// can still be deleted. Questions of a normal size load whole and unlocked again.
void EditorTest::questionTooLongToEditIsShownCutAndLocked()
{
    QFETCH(bool, longQuestion);
    QFETCH(bool, longAnswer);
    // The repeated text is 9 characters long, so repeating it kEditableChars/8 + 1 times always
    // gives more than kEditableChars. For example, 80 becomes 11 copies, or 99 characters.
    const QString longText = QStringLiteral("12×34＋56＝").repeated(kEditableChars / 8 + 1);
    const QString question = longQuestion ? longText : QStringLiteral("3＋4＝");
    const QString answer = longAnswer ? longText : QStringLiteral("7");
    EditorFixture f;
    f.paper(kGrade, kPaper,
            Paper({Lesson(question, answer, 0), Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0)}));
    TfrmBasicSet& e = f.open();
    const QByteArray before = f.paperBytes();

    QCOMPARE(e.selectedRow(), 0);
    QPlainTextEdit* cutBox = longQuestion ? Ctl<QPlainTextEdit>(&e, "txttimu") : Ctl<QPlainTextEdit>(&e, "txtdaan");
    QPlainTextEdit* wholeBox = longQuestion ? Ctl<QPlainTextEdit>(&e, "txtdaan") : Ctl<QPlainTextEdit>(&e, "txttimu");
    const QString shown = TfrmBasicSet::BoxText(cutBox);
    // The box shows kShownLabelChars characters of the text plus one U+2026 ellipsis. Without that
    // last character, what is shown is a prefix of the stored text.
    QCOMPARE(shown.size(), kShownLabelChars + 1);
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(longText.startsWith(shown.chopped(1)));
    // Only the box holding the long text is locked. The other box shows its text whole and stays
    // editable.
    QVERIFY(cutBox->isReadOnly());
    QVERIFY(!wholeBox->isReadOnly());
    QCOMPARE(TfrmBasicSet::BoxText(wholeBox), longQuestion ? answer : question);
    // Column 1 holds the question and column 2 the answer. The long one's cell is cut to
    // kShownCellChars plus the ellipsis.
    const QString cell = Ctl<QTableView>(&e, "LVmodify")->model()->index(0, longQuestion ? 1 : 2).data().toString();
    QCOMPARE(cell.size(), kShownCellChars + 1);

    // Saving the cut text over the whole one is refused, also after typing in the other box.
    TfrmBasicSet::SetBoxText(wholeBox, longQuestion ? QStringLiteral("8") : QStringLiteral("4＋4＝"));
    e.btnokClick();
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("说明！")});
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("这道题目太长，不能在这里修改！\r\r可以删除这道题目，再重新输入。")});
    QCOMPARE(f.paperBytes(), before);
    // Grid and button input do not reach the locked box: it still shows exactly the cut text.
    e.GridCharSelectCell(0, 0);
    e.SpeedButton2Click();
    QCOMPARE(TfrmBasicSet::BoxText(cutBox), shown);

    // The next question loads whole and can be edited.
    e.selectRow(1);
    QVERIFY(!Ctl<QPlainTextEdit>(&e, "txttimu")->isReadOnly());
    QVERIFY(!Ctl<QPlainTextEdit>(&e, "txtdaan")->isReadOnly());
    QCOMPARE(TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(&e, "txttimu")), QStringLiteral("1＋1＝"));

    // Deleting the long one works; the adding mode starts unlocked.
    e.selectRow(0);
    f.boxes.clear();
    f.boxes.answer({MsgAnswer::Yes});
    e.btndeleteClick();
    QCOMPARE(StoredQuestions(), QStringList{QStringLiteral("1＋1＝|2|0")});
    Ctl<QAbstractButton>(&e, "btnadd")->click();
    QVERIFY(!Ctl<QPlainTextEdit>(&e, "txttimu")->isReadOnly());
    QVERIFY(!Ctl<QPlainTextEdit>(&e, "txtdaan")->isReadOnly());
}

void EditorTest::screenshot()
{
    // Without the environment variable the test is skipped, so normal runs write no image files.
    if (qEnvironmentVariableIsEmpty("ZENTARO_SHOTS"))
        QSKIP("set ZENTARO_SHOTS to write screenshots");
    EditorFixture f;
    // One question of each kind: general, fraction, letter equation, and a fraction answer with a
    // whole part of 2 laid out as ` 1 `, `2──`, ` 3 `.
    f.paper(kGrade, kPaper,
            Paper({Lesson(QStringLiteral("25＋17＝"), QStringLiteral("42"), 0),
                   Lesson(QStringLiteral("1\r\n──\r\n2\r\n＋\r\n1\r\n──\r\n4＝"),
                          QStringLiteral(" 3 \r\n──\r\n 4 \r\n"), 1),
                   Lesson(QStringLiteral("x＋3＝15"), QStringLiteral("12"), 2),
                   Lesson(QStringLiteral("1\r\n──\r\n3\r\n×\r\n7＝"), QStringLiteral("  1 \r\n2──\r\n  3 \r\n"), 1)}));
    TfrmBasicSet& e = f.open();
    // Images are taken in the order general, fraction, mixed and letter, selecting rows 1, 3 and 2
    // between them.
    RenderToPng(&e, QStringLiteral("editor-general"));
    e.selectRow(1);
    RenderToPng(&e, QStringLiteral("editor-fraction"));
    e.selectRow(3);
    RenderToPng(&e, QStringLiteral("editor-mixed"));
    e.selectRow(2);
    RenderToPng(&e, QStringLiteral("editor-letter"));

    // The runner shows the preview, waits until it is exposed and flushes events so it is painted
    // before the capture, then hides it.
    setModalRunner([](QWidget* w) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        RenderToPng(w, QStringLiteral("preview"));
        w->hide();
    });
    e.btnprintClick();
}

// `QTEST_MAIN` supplies `main` for the test class. The moc include is needed because the
// `Q_OBJECT` class is declared in this `.cpp` file.
QTEST_MAIN(EditorTest)
#include "editor_test.moc"
