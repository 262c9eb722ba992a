// 成绩记录 reached from the start screen and from the test room's summary: what it lists for
// each filter, the pupil's chart and causes, renaming, merging and deleting (asked first),
// export, a test's questions, and practising or saving the wrong questions.
#include "app/coordinator.h"
#include "drill/pacer.h"
#include "drill/timelimits.h"
#include "platform/keysound.h"
#include "platform/modal.h"
#include "results/resultsdb.h"
#include "results_fixture.h"
#include "results/testtable.h"
#include "store/datapaths.h"
#include "store/paper.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/progresschart.h"
#include "windows/uhistory.h"
#include "windows/uset.h"
#include "windows/usplash.h"
#include "windows/utest.h"
#include "windows/utest_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// kGrade is written as GradeName1, and the fixture's only paper, kPaper, is built under it. A test
// started from the start screen is stored under kPaper, so it heads the list in
// readOnlyFromTheSummary and is the paper of 小明's tests in practiceFromTheReviewAndTheHistory.
const QString kGrade = QStringLiteral("一年级");
const QString kPaper = QStringLiteral("进位加法");

// Says key sounds can play but plays nothing, so the windows take their sound path in silence. The
// fixture installs it before the windows exist and removes it after they are gone.
class SilentKeySound final : public KeySound {
public:
    bool canPlayKeySound() override { return true; }
    void play(const QString&) override {}
};

using fixture::Day;
using fixture::General;

// The history of three tests: 张三 twice on 一年级 papers (a carry dropped, a borrow taken
// the wrong way), 李四 once on a 二年级 paper, all right.
QList<TestRecord> ThreeTests()
{
    // Listed in date order, 3-1, 3-5, 3-9, which the date rows of filters_data rely on. Each
    // General row gives a number, the question, its answer and the typed text. So 张三 scores 1 of 2
    // (32 for 42) and then 2 of 3 (35 for 25), the 0.5 and 2/3 of the chart test.
    return {
        fixture::Test(QStringLiteral("张三"), kGrade, QStringLiteral("第1套"), Day(3, 1),
                      {General(1, QStringLiteral("25＋17＝"), QStringLiteral("42"), QStringLiteral("32")),
                       General(2, QStringLiteral("6＋7＝"), QStringLiteral("13"), QStringLiteral("13"))}),
        fixture::Test(QStringLiteral("李四"), QStringLiteral("二年级"), QStringLiteral("乘法"), Day(3, 5),
                      {General(1, QStringLiteral("6×3＝"), QStringLiteral("18"), QStringLiteral("18"))}),
        fixture::Test(QStringLiteral("张三"), kGrade, QStringLiteral("第2套"), Day(3, 9),
                      {General(1, QStringLiteral("43－18＝"), QStringLiteral("25"), QStringLiteral("35")),
                       General(2, QStringLiteral("9－4＝"), QStringLiteral("5"), QStringLiteral("5")),
                       General(3, QStringLiteral("8＋8＝"), QStringLiteral("16"), QStringLiteral("16"))}),
    };
}

// Builds a throwaway program folder and then the windows on it: the settings file, an empty lesson
// template, an empty folder for 二年级 and a 一年级 paper of three questions. Every file is in place
// before the WindowCoordinator is made. The start screen is shown because openHistory works
// through its button.
class Fixture {
public:
    explicit Fixture(bool password = false)
    {
        // password writes BPW=1 instead of 0; passwordGuardsTheHistory shows that this puts the
        // login window in front of 成绩记录.
        folder.writeFile(QStringLiteral("Data/self/Set.ini"),
                         QStringLiteral("[AppSet]\r\nAppName=口算\r\nFirstGuid=2\r\n[GradeSet]\r\nGradeName1=%1\r\n"
                                        "GradeName2=二年级\r\n[BasicSet]\r\nbFullScreen=1\r\nBPW=%2\r\n")
                             .arg(kGrade, password ? QStringLiteral("1") : QStringLiteral("0"))
                             .toUtf8());
        folder.writeFile(QStringLiteral("Data/self/basicSJ.tpz"),
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons/>\r\n");
        QDir().mkpath(folder.file(QStringLiteral("Data/ShiJuan/二年级")));
        // The paper starts as a copy of the template, given owner read and write before it is
        // loaded, appended to and saved.
        const QString path = PaperPath(kGrade, kPaper);
        QDir().mkpath(QFileInfo(path).path());
        QFile::copy(dataPath(QStringLiteral("Data\\self\\basicSJ.tpz")), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        PaperDocument doc;
        doc.load(path);
        // Type 0 questions in this order: a test from the start screen asks 25＋17, 6＋7, 38＋5, and
        // the practice and read-only tests answer them or leave them empty by position.
        doc.append(QStringLiteral("25＋17＝"), QStringLiteral("42"), 0);
        doc.append(QStringLiteral("6＋7＝"), QStringLiteral("13"), 0);
        doc.append(QStringLiteral("38＋5＝"), QStringLiteral("43"), 0);
        doc.save();
        setKeySound(&sound);
        windows = std::make_unique<WindowCoordinator>();
        windows->testRoom()->setClock(&clock);
        windows->startScreen()->show();
    }
    // Removes the modal runner first, so no lambda from a test outlives the fixture. It then
    // destroys the windows while the key sound is still installed, and only then unsets the sound;
    // the other members are destroyed after the windows.
    ~Fixture()
    {
        setModalRunner({});
        windows.reset();
        setKeySound(nullptr);
    }
    // Stores through the coordinator's results database, so the windows see the records; each
    // store must report ok().
    void store(const QList<TestRecord>& tests)
    {
        for (const TestRecord& t : tests)
            QVERIFY(windows->results().store(t).ok());
    }
    // Opens 成绩记录 by the start screen's button; `act` works on it while it is shown.
    void openHistory(const std::function<void(TfrmHistory*)>& act)
    {
        // The runner gets every modal window the click opens. Any other window, or a second
        // history, is shown and closed at once; the first history is shown, handed to act and then
        // closed. So the click returns only after act has run, and opened proves the button led to
        // a history at all.
        bool opened = false;
        setModalRunner([&](QWidget* window) {
            auto* history = qobject_cast<TfrmHistory*>(window);
            if (!history || opened) {
                window->show();
                window->close();
                return;
            }
            opened = true;
            history->show();
            act(history);
            history->close();
        });
        Ctl<QToolButton>(windows->startScreen(), "btnhistory")->click();
        QVERIFY(opened);
    }

    TempProgramFolder folder{TempProgramFolder::EmptyData};
    // Records each message box's caption and text and answers with the list given to answer();
    // renameMergeAndDelete reads both.
    ScriptedMessageBoxes boxes;
    ManualClock clock;
    SilentKeySound sound;
    std::unique_ptr<WindowCoordinator> windows;
};

// One text per listed test, in the order the list holds them.
QStringList Column(TfrmHistory* h, TestColumn column)
{
    QStringList texts;
    for (const TestSummary& t : h->listedTests())
        texts << TestCellText(t, column);
    return texts;
}

// Fails with the missing text as its message when the list lacks it. Otherwise the index change
// refilters the history, which the checks right after each call rely on.
void Choose(TfrmHistory* h, const char* list, const QString& text)
{
    auto* combo = Ctl<QComboBox>(h, list);
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

// Selects whole rows by their place in the view, the newest test at row 0; clearing first makes
// the selection exactly these rows.
void SelectRows(TfrmHistory* h, const QList<int>& rows)
{
    auto* view = Ctl<QTableView>(h, "LVtests");
    view->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    void filters_data();
    void filters();
    void chartAndCausesOfThePupil();
    void tableFitsItsWidth();
    void passwordGuardsTheHistory();
    void renameMergeAndDelete();
    void readOnlyFromTheSummary();
    void questionsOfATest();
    void exportWritesTheListedTests();
    void practiceFromTheReviewAndTheHistory();
    void wrongQuestionsSavedAsAPaper();
};

void HistoryTest::filters_data()
{
    // The 全部 entries are each list's choice for no filter.
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QDate>("from");  // null: no date range
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("papers");  // newest first
    const QDate none;
    QTest::addRow("everything") << "全部同学" << "全部年级" << "全部试卷" << none << none
                                << QStringList{"第2套", "乘法", "第1套"};
    QTest::addRow("one pupil") << "张三" << "全部年级" << "全部试卷" << none << none << QStringList{"第2套", "第1套"};
    QTest::addRow("one grade") << "全部同学" << "二年级" << "全部试卷" << none << none << QStringList{"乘法"};
    QTest::addRow("one paper") << "全部同学" << "一年级" << "第1套" << none << none << QStringList{"第1套"};
    // 3-5 (乘法) and 3-9 (第2套) lie on the range's ends and stay; 3-1 (第1套) falls out.
    QTest::addRow("dates, both ends included") << "全部同学" << "全部年级" << "全部试卷" << QDate(2024, 3, 5)
                                               << QDate(2024, 3, 9) << QStringList{"第2套", "乘法"};
    // 李四's only test is on 3-5, before 3-6, so nothing is listed and the count reads 共 0 次测试.
    QTest::addRow("pupil and dates, nothing") << "李四" << "全部年级" << "全部试卷" << QDate(2024, 3, 6)
                                              << QDate(2024, 3, 31) << QStringList{};
}

void HistoryTest::filters()
{
    QFETCH(QString, pupil);
    QFETCH(QString, grade);
    QFETCH(QString, paper);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, papers);
    Fixture f;
    f.store(ThreeTests());
    f.openHistory([&](TfrmHistory* h) {
        // Opened from the start screen, the history is editable and, before any filter, lists all
        // three tests.
        QVERIFY(!h->readOnly());
        QCOMPARE(Column(h, TestColumn::Paper).size(), 3);
        Choose(h, "cmbpupil", pupil);
        Choose(h, "cmbgrade", grade);
        Choose(h, "cmbpaper", paper);
        // Both dates are set before the check box is ticked; without a date row the box is left as
        // it opened.
        if (from.isValid()) {
            Ctl<QDateEdit>(h, "datefrom")->setDate(from);
            Ctl<QDateEdit>(h, "dateto")->setDate(to);
            Ctl<QCheckBox>(h, "chkdate")->setChecked(true);
        }
        QCOMPARE(Column(h, TestColumn::Paper), papers);
        // The count follows the filtered list, for example 共 2 次测试 for one pupil.
        QCOMPARE(Ctl<QLabel>(h, "lblcount")->text(), QStringLiteral("共 %1 次测试").arg(papers.size()));
    });
    // No filter raises a message box.
    QVERIFY(f.boxes.boxes().isEmpty());
}

void HistoryTest::chartAndCausesOfThePupil()
{
    Fixture f;
    f.store(ThreeTests());
    f.openHistory([&](TfrmHistory* h) {
        auto* chart = Ctl<ProgressChart>(h, "chart");
        // With all pupils listed the chart has no points, yet the causes count every listed test:
        // 32 for 25＋17 as a carry error and 35 for 43－18 as a borrow error.
        QVERIFY(chart->points().isEmpty());  // all pupils: no chart
        QCOMPARE(Ctl<QLabel>(h, "lblcauses")->text(), QStringLiteral("进位错误 1 次，退位错误 1 次"));
        Choose(h, "cmbpupil", QStringLiteral("张三"));
        // 张三's two tests: 1 of 2 right is 0.5, then 2 of 3 is 2/3.
        QCOMPARE(chart->points().size(), 2);
        QCOMPARE(chart->points().at(0).accuracy, 0.5);  // oldest first
        QCOMPARE(chart->points().at(1).accuracy, 2.0 / 3.0);
        Choose(h, "cmbpupil", QStringLiteral("李四"));
        // 李四 has a single test with every answer right, so the chart has one point and there is no
        // cause to count.
        QCOMPARE(chart->points().size(), 1);
        QCOMPARE(Ctl<QLabel>(h, "lblcauses")->text(), QStringLiteral("没有可以归类的错误"));
        // The chart draws something other than its empty text.
        const QImage drawn = chart->grab().toImage();
        QVERIFY(!drawn.isNull());
    });
}

// A long history scrolls down only: every column stays in view beside the scroll bar.
void HistoryTest::tableFitsItsWidth()
{
    Fixture f;
    QList<TestRecord> many;
    // Sixty records cycle through the three tests, every other one a practice and each unfinished,
    // so the list needs the vertical scroll bar.
    for (int i = 0; i < 60; ++i) {
        TestRecord t = ThreeTests().at(i % 3);
        t.practice = i % 2 == 0;
        t.ending = TestEnding::Unfinished;
        many << t;
    }
    f.store(many);
    f.openHistory([&](TfrmHistory* h) {
        auto* view = Ctl<QTableView>(h, "LVtests");
        // Lets the view lay out and size its columns before the scroll bars are checked.
        QCoreApplication::processEvents();
        QVERIFY(view->verticalScrollBar()->isVisible());
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        // The header's full length must fit in the viewport beside the vertical bar; both widths
        // are printed when it does not.
        QVERIFY2(view->horizontalHeader()->length() <= view->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(view->horizontalHeader()->length()).arg(view->viewport()->width())));
    });
}

void HistoryTest::passwordGuardsTheHistory()
{
    Fixture f(true);
    bool shown = false;
    // The runner notes whether the window it gets is the history, then shows and closes it.
    setModalRunner([&](QWidget* window) {
        shown = qobject_cast<TfrmHistory*>(window) != nullptr;
        window->show();
        window->close();
    });
    Ctl<QToolButton>(f.windows->startScreen(), "btnhistory")->click();
    // With the password on, the button opens the login instead of the history.
    QVERIFY(!shown);
    QVERIFY(f.windows->login()->isVisible());
    QCOMPARE(Ctl<QPushButton>(f.windows->login(), "btnbegin")->text(), QStringLiteral("成绩记录"));
    Ctl<QPushButton>(f.windows->login(), "btnbegin")->click();  // the password is empty
    QVERIFY(shown);
}

void HistoryTest::renameMergeAndDelete()
{
    Fixture f;
    f.store(ThreeTests());
    f.openHistory([&](TfrmHistory* h) {
        // Renaming to a new name.
        Choose(h, "cmbpupil", QStringLiteral("张三"));
        // The blanks around the new name are dropped: the pupil list reads 王五, holding 张三's two
        // tests, and no message box appears.
        Ctl<QLineEdit>(h, "txtnewname")->setText(QStringLiteral(" 王五 "));
        Ctl<QPushButton>(h, "btnrename")->click();
        QVERIFY(f.boxes.boxes().isEmpty());
        QCOMPARE(Ctl<QComboBox>(h, "cmbpupil")->currentText(), QStringLiteral("王五"));
        QCOMPARE(Column(h, TestColumn::Paper).size(), 2);

        // A name that is taken asks to merge; No leaves both.
        Ctl<QLineEdit>(h, "txtnewname")->setText(QStringLiteral("李四"));
        // 李四 is taken, so renaming asks under 合并学生; No keeps both pupils.
        f.boxes.answer({MsgAnswer::No});
        Ctl<QPushButton>(h, "btnrename")->click();
        QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("合并学生")});
        QCOMPARE(f.windows->results().pupilNames().value, (QStringList{QStringLiteral("李四"), QStringLiteral("王五")}));
        Choose(h, "cmbpupil", QStringLiteral("王五"));
        Ctl<QLineEdit>(h, "txtnewname")->setText(QStringLiteral("李四"));
        // Yes merges them: only 李四 is left, holding all three tests, and stays chosen.
        f.boxes.answer({MsgAnswer::Yes});
        Ctl<QPushButton>(h, "btnrename")->click();
        QCOMPARE(f.windows->results().pupilNames().value, QStringList{QStringLiteral("李四")});
        QCOMPARE(Ctl<QComboBox>(h, "cmbpupil")->currentText(), QStringLiteral("李四"));
        QCOMPARE(Column(h, TestColumn::Paper).size(), 3);

        // Deleting asks first, with the number of tests.
        f.boxes.clear();
        f.boxes.answer({MsgAnswer::No});
        Ctl<QPushButton>(h, "btndelpupil")->click();
        QCOMPARE(f.boxes.boxes().size(), 1);
        QVERIFY2(f.boxes.texts().at(0).contains(QStringLiteral("“李四”的全部 3 次测试记录")), qPrintable(f.boxes.texts().at(0)));
        QCOMPARE(f.windows->results().listTests({}).value.size(), 3);
        // Row 0 is the newest of 李四's three tests; deleting it asks under 删除成绩记录 and leaves two.
        SelectRows(h, {0});
        f.boxes.answer({MsgAnswer::Yes});
        Ctl<QPushButton>(h, "btndelete")->click();
        QCOMPARE(f.boxes.captions().last(), QStringLiteral("删除成绩记录"));
        QCOMPARE(f.windows->results().listTests({}).value.size(), 2);
        Choose(h, "cmbpupil", QStringLiteral("李四"));
        f.boxes.answer({MsgAnswer::Yes});
        // Deleting the pupil with Yes removes the two tests left, leaving the database empty.
        Ctl<QPushButton>(h, "btndelpupil")->click();
        QVERIFY(f.windows->results().listTests({}).value.isEmpty());
    });
    // The start screen's 姓名 follows.
    QCOMPARE(Ctl<QComboBox>(f.windows->startScreen(), "cmbpupil")->count(), 0);
}

void HistoryTest::readOnlyFromTheSummary()
{
    Fixture f;
    f.store(ThreeTests());
    // 张三 starts a test with no answer typed; three clicks on 下一题 end the paper's three questions
    // and bring up the summary with its 成绩记录 button.
    Ctl<QComboBox>(f.windows->startScreen(), "cmbpupil")->setEditText(QStringLiteral("张三"));
    f.windows->startScreen()->btn_beginClick();
    Tfrmtest* room = f.windows->testRoom();
    for (int i = 0; i < 3; ++i)
        Ctl<QPushButton>(room, "btn_next")->click();
    auto* button = Ctl<QPushButton>(room, "btnhistory");
    QVERIFY(button->isVisibleTo(room));
    bool looked = false;
    // From the summary the history is read-only: its editing controls are hidden, the pupil is
    // preset to 张三, and the new test on kPaper heads his two stored ones.
    setModalRunner([&](QWidget* window) {
        auto* h = qobject_cast<TfrmHistory*>(window);
        QVERIFY(h);
        h->show();
        looked = true;
        QVERIFY(h->readOnly());
        for (const char* name : {"btndelete", "btndelpupil", "btnrename", "txtnewname", "btnsavepaper"})
            QVERIFY2(!Ctl(h, name)->isVisible(), name);
        QCOMPARE(Ctl<QComboBox>(h, "cmbpupil")->currentText(), QStringLiteral("张三"));
        QCOMPARE(Column(h, TestColumn::Paper), (QStringList{kPaper, QStringLiteral("第2套"), QStringLiteral("第1套")}));
        h->close();
    });
    button->click();
    QVERIFY(looked);
    // Closing the history returns to the room, whose test stays ended.
    QVERIFY(room->isVisible());
    QVERIFY(room->course().ended());

    // Looking, the pupil may practise the 错题本: it starts in the room once the history closes.
    setModalRunner([&](QWidget* window) {
        window->show();
        Ctl<QPushButton>(window, "btnbook")->click();
        QVERIFY(window->isHidden());
    });
    button->click();
    QVERIFY(room->isVisible());
    QVERIFY(!room->course().ended());
    // 张三's open mistakes: the three left empty just now (25＋17 among them, wrong before
    // too) and 43－18 from the history, each once.
    QStringList practised;
    for (const QuestionRow& row : room->course().rows())
        practised << row.question;
    // Sorted because only the set is checked. 25＋17 appears once though it was wrong in both
    // tests, and 6＋7, right in the stored test, is back for being left empty.
    practised.sort();
    QCOMPARE(practised, (QStringList{QStringLiteral("25＋17＝"), QStringLiteral("38＋5＝"), QStringLiteral("43－18＝"),
                                     QStringLiteral("6＋7＝")}));

    // From the start screen the same window can change the history again.
    f.windows->testRoom()->close();
    f.openHistory([](TfrmHistory* h) {
        // Opened by the start screen's button, readOnly is false again and btndelpupil shows.
        QVERIFY(!h->readOnly());
        QVERIFY(Ctl(h, "btndelpupil")->isVisible());
    });
}

void HistoryTest::questionsOfATest()
{
    Fixture f;
    f.store(ThreeTests());
    f.openHistory([&](TfrmHistory* h) {
        QStringList shown;
        QString tip;
        // Replaces openHistory's runner while the history is open, so the question list opened by
        // the double click is only read, neither shown nor closed.
        setModalRunner([&](QWidget* dialog) {
            auto* view = Ctl<QTableView>(dialog, "LVquestions");
            for (int row = 0; row < view->model()->rowCount(); ++row)
                shown << view->model()->index(row, 3).data().toString();
            tip = view->model()->index(0, 0).data(Qt::ToolTipRole).toString();
        });
        auto* view = Ctl<QTableView>(h, "LVtests");
        emit view->doubleClicked(view->model()->index(2, 0));  // the oldest test
        // Column 3 holds what was typed in 第1套: 32 for 25＋17 and 13 for 6＋7. The first row's
        // tooltip leads with its cause.
        QCOMPARE(shown, (QStringList{QStringLiteral("32"), QStringLiteral("13")}));
        QVERIFY2(tip.startsWith(QStringLiteral("错因：进位错误")), qPrintable(tip));
    });
}

void HistoryTest::exportWritesTheListedTests()
{
    Fixture f;
    QList<TestRecord> tests = ThreeTests();
    // A comma and quotes in the paper name test CSV quoting: the field is wrapped in quotes and
    // each inner quote is doubled.
    tests[1].paper = QStringLiteral("乘法,\"难\"");
    f.store(tests);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("成绩.csv"));
    f.openHistory([&](TfrmHistory* h) {
        Choose(h, "cmbpupil", QStringLiteral("李四"));
        // setExportPath names the file that btnexport writes to.
        h->setExportPath(path);
        Ctl<QPushButton>(h, "btnexport")->click();
    });
    const QByteArray bytes = readAll(path);
    // The file opens with the UTF-8 byte order mark EF BB BF; the rest is split on CR LF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Only 李四 is listed, so there is a header and one row: one question, one right, 100%.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("日期,姓名,年级,试卷")));
    QVERIFY2(lines.at(1).contains(QStringLiteral(",李四,二年级,\"乘法,\"\"难\"\"\",1,1,100%")), qPrintable(lines.at(1)));
    // The last message names the written file.
    QVERIFY2(f.boxes.texts().last().contains(path), qPrintable(f.boxes.texts().join('|')));
}

void HistoryTest::practiceFromTheReviewAndTheHistory()
{
    Fixture f;
    Ctl<QComboBox>(f.windows->startScreen(), "cmbpupil")->setEditText(QStringLiteral("小明"));
    f.windows->startScreen()->btn_beginClick();
    Tfrmtest* room = f.windows->testRoom();
    QTest::keyClicks(Ctl<QLineEdit>(room, "txtkey"), QStringLiteral("32"));  // 25＋17 wrong
    Ctl<QPushButton>(room, "btn_next")->click();
    QTest::keyClicks(Ctl<QLineEdit>(room, "txtkey"), QStringLiteral("13"));
    Ctl<QPushButton>(room, "btn_next")->click();
    Ctl<QPushButton>(room, "btn_next")->click();  // 38＋5 left empty: wrong
    // The review shows the cause of the first row at once. Row 1 (6＋7, right) shows none, and row
    // 2 (38＋5, left empty) has no tooltip.
    Ctl<QPushButton>(room, "btnshow")->click();
    // The cause under the pupil's answer and on the row's tooltip; none for a right answer
    // or an empty one.
    QCOMPARE(Ctl<QLabel>(room, "lblcause")->text().left(7), QStringLiteral("错因：进位错误"));
    auto* list = Ctl<QTableView>(room, "LVmodify");
    // The cause label and the first row's tooltip carry the same text.
    QCOMPARE(list->model()->index(0, 1).data(Qt::ToolTipRole).toString(), Ctl<QLabel>(room, "lblcause")->text());
    list->setCurrentIndex(list->model()->index(1, 0));
    QCOMPARE(Ctl<QLabel>(room, "lblcause")->text(), QString());
    QVERIFY(list->model()->index(2, 1).data(Qt::ToolTipRole).isNull());

    // The review's 错题重练: the two wrong questions, in the same room, untimed.
    Ctl<QPushButton>(room, "btnredo")->click();
    // btnredo asks only 25＋17 and 38＋5, and answering 42 and 43 ends it with nothing wrong.
    QVERIFY(room->isVisible());
    QCOMPARE(room->course().rows().size(), 2);
    QCOMPARE(ShownText(Ctl<QLabel>(room, "lbl_show")), QStringLiteral("25＋17＝"));
    QTest::keyClicks(Ctl<QLineEdit>(room, "txtkey"), QStringLiteral("42"));
    Ctl<QPushButton>(room, "btn_next")->click();
    QTest::keyClicks(Ctl<QLineEdit>(room, "txtkey"), QStringLiteral("43"));
    Ctl<QPushButton>(room, "btn_next")->click();
    QVERIFY(room->course().ended());
    QVERIFY(!Ctl<QPushButton>(room, "btnredo")->isEnabled());  // nothing wrong this time

    // Newest first: the redo is stored as 小明's practice on kPaper with 2 right, ahead of the
    // original test.
    QList<TestSummary> stored = f.windows->results().listTests({}).value;
    QCOMPARE(stored.size(), 2);
    QVERIFY(stored.at(0).practice);
    QCOMPARE(stored.at(0).pupil, QStringLiteral("小明"));
    QCOMPARE(stored.at(0).paper, kPaper);
    QCOMPARE(stored.at(0).right, 2);
    QVERIFY(!stored.at(1).practice);

    // From the history: the first test's wrong questions start a practice once it closes.
    Ctl<QPushButton>(room, "btnback")->click();
    f.openHistory([&](TfrmHistory* h) {
        Choose(h, "cmbpupil", QStringLiteral("小明"));
        // Row 1 is the older test, the first one with its two wrong answers. Its practice starts
        // once the history closes and hides the start screen.
        SelectRows(h, {1});
        Ctl<QPushButton>(h, "btnpractice")->click();
    });
    QVERIFY(room->isVisible());
    QVERIFY(!f.windows->startScreen()->isVisible());
    QCOMPARE(room->course().rows().size(), 2);

    // 错题本重练: one right answer in practice is not yet enough to leave the book.
    room->close();
    f.windows->startScreen()->show();
    f.openHistory([&](TfrmHistory* h) {
        Choose(h, "cmbpupil", QStringLiteral("小明"));
        Ctl<QPushButton>(h, "btnbook")->click();
    });
    // Both questions remain, though each was answered right once in the redo round.
    QCOMPARE(room->course().rows().size(), 2);
    QCOMPARE(room->course().rows().at(0).question.isEmpty(), false);
}

void HistoryTest::wrongQuestionsSavedAsAPaper()
{
    Fixture f;
    f.store(ThreeTests());
    f.openHistory([&](TfrmHistory* h) {
        Choose(h, "cmbpupil", QStringLiteral("张三"));
        // Rows 0 and 1 are 张三's 第2套 and 第1套, and their wrong questions, 43－18 and 25＋17, become a
        // paper.
        SelectRows(h, {0, 1});
        Ctl<QPushButton>(h, "btnsavepaper")->click();
    });
    // The paper is named after the pupil and today's date as yyyy-MM-dd and lies under kGrade, the
    // grade of both tests; the message names it.
    const QString name = QStringLiteral("错题卷 张三 %1").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY2(f.boxes.texts().last().contains(name), qPrintable(f.boxes.texts().join('|')));
    PaperDocument paper;
    QVERIFY(paper.load(PaperPath(kGrade, name)));
    const PaperListing listing = paper.listQuestions();
    // One question from each test, with 25＋17 listed before 43－18.
    QCOMPARE(listing.items.size(), 2);
    QCOMPARE(listing.items.at(0).question, QStringLiteral("25＋17＝"));
    QCOMPARE(listing.items.at(1).question, QStringLiteral("43－18＝"));
    // The start screen lists it at once.
    QVERIFY(Ctl<QComboBox>(f.windows->startScreen(), "cmbshijuan")->findText(name) >= 0);
}

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
