// Every window reached the way a user reaches it from the start screen, and looked at
// while it is shown: each of its controls must be on the screen with its text, and the
// window must show more than a background.
#include "app/application.h"
#include "app/coordinator.h"
#include "drill/timelimits.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "platform/print.h"
#include "store/paper.h"
#include "store/encoding.h"
#include "support/accessible.h"
#include "support/controls.h"
#include "support/offscreen.h"
#include "support/render.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/splashart.h"
#include "results/testtable.h"
#include "windows/progresschart.h"
#include "windows/ubasicset.h"
#include "windows/ugenerate.h"
#include "windows/uhistory.h"
#include "windows/upassword.h"
#include "windows/uset.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"
#include "windows/utest.h"
#include "windows/utest_look.h"
#include "windows/utestset.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The grade and paper written into the program folder. The start screen and editor must show them
// as their first choices.
const QString kGrade = QStringLiteral("一年级");
const QString kPaper = QStringLiteral("上册");
const QString kTitle = QStringLiteral("口算小能手");
// A drawn fraction question, 1/2＋1/4 written over three CRLF lines, with its answer 3/4 in the
// same layout.
const QString kFractionQuestion = QStringLiteral(" 1     1\r\n──＋──＝\r\n 2     4");
const QString kFractionAnswer = QStringLiteral(" 3\r\n──\r\n 4");
// A window that shows fewer distinct colours than this in its grab counts as showing little more
// than a background.
constexpr int kFewDozenColours = 40;

// A control and the text it must show; no text for pictures, lists and empty boxes.
struct Control {
    QString name;
    std::optional<QString> text;
};
using Controls = QList<Control>;

// The ways a window is reached from the start screen. The two editor routes open the same window,
// one with the password switch off and one through the login.
enum class Route {
    StartScreen,
    EditorDirect,
    EditorThroughLogin,
    SystemSettings,
    PaperManagement,
    QuestionGenerator,
    Login,
    Password,
    TestRoomGeneral,
    TestRoomFraction,
    TestRoomSummary,
    TestRoomReview,
    History,
};

// One lesson element of a paper file. Question and answer go through EncodeText and are stored as
// Latin-1 attribute bytes, with the question type as a number.
QByteArray Lesson(const QString& question, const QString& answer, int type)
{
    return "<lesson Timu=\"" + EncodeText(question).toLatin1() + "\" Daan=\"" + EncodeText(answer).toLatin1()
        + "\" Tixing=\"" + QByteArray::number(type) + "\"/>";
}

// Writes a minimal program folder: the settings with the title, one grade and the password switch;
// one paper holding a general question and a fraction question; and an empty basicSJ.tpz.
void WriteProgramFolder(const TempProgramFolder& folder, bool passwordSwitch)
{
    folder.writeFile(QStringLiteral("Data/self/Set.ini"),
                     QStringLiteral("[AppSet]\r\nAppName=%1\r\nFirstGuid=2\r\n[GradeSet]\r\nGradeName1=%2\r\n"
                                    "[BasicSet]\r\nbFullScreen=1\r\nBPW=%3\r\n")
                         .arg(kTitle, kGrade, passwordSwitch ? QStringLiteral("1") : QStringLiteral("0"))
                         .toUtf8());
    folder.writeFile(QStringLiteral("Data/ShiJuan/%1/%2.tpz").arg(kGrade, kPaper),
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons>"
                         + Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0)
                         + Lesson(kFractionQuestion, kFractionAnswer, 1) + "</lessons>\r\n");
    folder.writeFile(QStringLiteral("Data/self/basicSJ.tpz"),
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons/>\r\n");
}

// Reads the shown text of the control kinds the checks cover. Any other kind gives a marker, so a
// control listed with text whose kind is not covered fails.
QString TextOf(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return ShownText(label);
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (auto* box = qobject_cast<const QPlainTextEdit*>(w))
        return box->toPlainText();
    if (auto* title = qobject_cast<const TitleText*>(w))
        return title->text();
    return QStringLiteral("<no text>");
}

// Counts distinct colours, stopping after the first row that reaches enough. A busy image can
// therefore return more than enough, and only a return below enough means few colours.
int CountColours(const QImage& image, int enough)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height() && colours.size() < enough; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(line[x]);
    }
    return int(colours.size());
}

// What is wrong with the shown window, as lines for the failure message.
QStringList Problems(QWidget* window, const Controls& controls, const QString& shot)
{
    QStringList problems;
    // A window that is hidden or never exposed yields only that one problem, because the checks
    // below depend on a shown window.
    if (!window->isVisible() || !QTest::qWaitForWindowExposed(window))
        return {QStringLiteral("window not shown")};
    // Pending events are handled first, so layouts and text set during showing are in place before
    // geometry is read.
    QCoreApplication::processEvents();
    for (const Control& c : controls) {
        const auto* w = window->findChild<QWidget*>(c.name);
        if (!w) {
            problems << c.name + QStringLiteral(": missing");
            continue;
        }
        if (!w->isVisible())
            problems << c.name + QStringLiteral(": not visible");
        // The control's rectangle is mapped into window coordinates. An empty one, or one sticking
        // out of the window, is reported with its place. Otherwise an empty visible region means a
        // parent panel hides it.
        const QRect place(w->mapTo(window, QPoint(0, 0)), w->size());
        if (place.isEmpty() || !window->rect().contains(place))
            problems << c.name + QStringLiteral(": geometry %1,%2 %3×%4 not inside the window")
                                     .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
        else if (w->visibleRegion().isEmpty())
            problems << c.name + QStringLiteral(": cut off by its panel");
        if (c.text && TextOf(w) != *c.text)
            problems << c.name + QStringLiteral(": text “%1”, expected “%2”").arg(TextOf(w), *c.text);
    }
    // Every control a screen reader can announce, in Chinese.
    problems << UnannouncedControls(window);
    // The grab is also saved as a named picture for each route, so a failing window can be looked
    // at afterwards.
    const QImage grab = window->grab().toImage();
    RenderToPng(window, shot);
    const int colours = CountColours(grab, kFewDozenColours);
    if (colours < kFewDozenColours)
        problems << QStringLiteral("the window shows only %1 colours").arg(colours);
    return problems;
}

} // namespace

Q_DECLARE_METATYPE(Controls)
Q_DECLARE_METATYPE(Route)

class WindowWalkTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void cleanup() { setModalRunner({}); }

    void shownWindowShowsItsControls_data();
    void shownWindowShowsItsControls();
    void listsFitTheirWidth_data();
    void listsFitTheirWidth();
    void longTitleAndNamesFitTheStartScreen();
    void teacherGeneratesTakesAndPrintsAPaper();
    void pupilTakesTwoTestsAndPractisesTheWrongOnes();
};

void WindowWalkTest::shownWindowShowsItsControls_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<Controls>("controls");
    // Wraps a UTF-8 literal as an expected text. "none" leaves the text unchecked, as for
    // pictures, lists and spin boxes.
    auto t = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    const std::optional<QString> none;

    QTest::addRow("start screen") << Route::StartScreen << Controls{
        {"imgbg", none}, {"txt_name", kTitle}, {"btnhistory", t("成绩记录")}, {"btnsystem", t("系统设置")}, {"btnset", t("试卷管理")},
        {"btntestmodify", t("试卷输入")}, {"btnmimi", t("最小化")}, {"btnexit", t("关闭")},
        {"lblgrade", t("年级选择：")}, {"cmbgrade", kGrade}, {"lblshijuan", t("试卷选择：")},
        {"cmbshijuan", kPaper}, {"lbltime", t("测试时间：")}, {"cmbtime", t("1分钟")},
        {"btn_begin", t(" 计时开始")}, {"lblstate", t("使用帮助")}, {"pnloptions", none},
        {"cmbpupil", t("")}};

    // Both editor routes expect the same controls. The count label reads two questions, the
    // general question is chosen first, and the type box shows the general type.
    const Controls editor{
        {"Label3", t("年级：")}, {"cmbgrade", kGrade}, {"Label1", t("试卷：")}, {"cmbshijuan", kPaper},
        {"btnprint", t("预览试卷（也可打印）")}, {"lbltal", t("本试卷共有题目：2，当前题：1")},
        {"LVmodify", none}, {"btnmodify", t(" 修  改")}, {"btnadd", t(" 添    加")}, {"btnok", t(" 保  存")},
        {"btndelete", t(" 删  除")}, {"Label5", t("题型：")}, {"cmbtype", t("一般运算题")},
        {"chkdenghao", t("【一般运算题】，保存时，自动添加“＝”号")},
        {"chkauto", t("添加题目时，开启“智能保存”功能！")},
        {"lblauto", t("仅对【一般运算题】有效，按回车键会自动完成添加！")}, {"Label2", t("题目：")},
        {"btnset", t("粘贴")}, {"txttimu", t("1＋1＝")}, {"Label4", t("答案：")},
        {"CnSpeedButton1", t("粘贴")}, {"txtdaan", t("2")},
        {"Label6", t("对“一般运算题”，输入题目后，在答案处点击会出现答案。")},
        {"Label7", t("此种题型，如不输入答案，也可点击保存，会自动生成答案。")}, {"GridChar", none},
        {"pnlfenshu", none}, {"SpeedButton2", t("插入分数线")}};
    QTest::addRow("paper editor, by its button") << Route::EditorDirect << editor;
    QTest::addRow("paper editor, through the login") << Route::EditorThroughLogin << editor;

    QTest::addRow("system settings") << Route::SystemSettings << Controls{
        {"Label1", t("启动标题：")}, {"txt_AppName", kTitle}, {"btnappmodify", t(" 修改启动标题")},
        {"chkfull", t("启动软件时全屏")}, {"Label2", t("年级管理：")}, {"lb_grade", none},
        {"Label3", t("添加年级请在下方:")}, {"txt_grade_add", t("")}, {"btnadd", t(" 增加年级")},
        {"Label6", t("修改年级请在下方：")}, {"txt_grade_cur", t("")}, {"btnsave", t(" 保存修改")},
        {"btndelete", t(" 删除年级")},
        {"chkpass", t("管理年级和题库时，使用密码！本功能启用后，打开设置和试卷管理时，会要求输入密码（默认密码为空）。")}};

    QTest::addRow("paper management") << Route::PaperManagement << Controls{
        {"Label1", t("年级选项：")}, {"cmbgrade", kGrade}, {"Label4", t("选择年级后，通过“增加试卷”进行试卷添加！")},
        {"Label2", t("试卷列表：")}, {"lb_shijuan", none}, {"Label3", t("添加试卷请在下方：")},
        {"txt_test_add", t("")}, {"btnadd", t(" 增加试卷")}, {"Label6", t("修改名称请在下方：")},
        {"txt_test_cur", t("")}, {"btnsave", t(" 保存试卷")}, {"btndelete", t(" 删除试卷")},
        {"btngenerate", t(" 自动出题")}};

    QTest::addRow("question generator") << Route::QuestionGenerator << Controls{
        {"lblgrade", t("年级：")}, {"cmbgrade", kGrade}, {"lblpaper", t("加到试卷：")}, {"cmbpaper", kPaper},
        {"lblnewpaper", t("或新试卷名：")}, {"txtnewpaper", t("")}, {"lblpresets", t("出题方案（双击使用）：")},
        {"lstpresets", none}, {"txtpresetname", t("")}, {"btnusepreset", t("使用这个方案")},
        {"btnsavepreset", t("保存为我的方案")}, {"btnrenamepreset", t("方案改名")}, {"btndeletepreset", t("删除方案")},
        {"lblsections", t("题目（每一部分一行）：")}, {"tblsections", none}, {"btnaddsection", t("增加一部分")},
        {"btnremovesection", t("删除这一部分")}, {"lblkind", t("题型：")}, {"cmbkind", none}, {"lblcount", t("题数：")},
        {"spncount", none}, {"lblfirst", t("第一个数：")}, {"spnlow1", none}, {"spnhigh1", none},
        {"lblsecond", t("第二个数：")}, {"spnlow2", none}, {"spnhigh2", none}, {"chkresult", t("得数：")},
        {"spnrlow", none}, {"spnrhigh", none}, {"lblcarry", t("进位/退位：")}, {"cmbcarry", t("不限")},
        {"chkexact", t("只出整除")}, {"chktrivial", t("允许＋0、×1等简单题")}, {"lblseed", t("种子：")},
        {"txtseed", none}, {"btnregenerate", t("重新生成")}, {"tblpreview", none}, {"lblsummary", t("共20道题。")},
        {"lblvariant", t("变式卷，照着试卷：")}, {"cmbsource", kPaper}, {"btnvariant", t("做变式卷")},
        {"btnappend", t("添加到试卷")}, {"btnsavenew", t("保存为新试卷")}, {"btnclose", t("关  闭")}};

    QTest::addRow("login") << Route::Login << Controls{
        {"imgclosedef", none}, {"Label1", t("请输入管理密码：")}, {"txtword", t("")}, {"Image1", none},
        {"BitBtn2", t("修改密码")}, {"btnbegin", t("系统设置")}};

    QTest::addRow("password change") << Route::Password << Controls{
        {"imgclosedef", none}, {"lblold", t("请输入原密码：")}, {"txtword", t("")},
        {"Label2", t("请输入新密码：")}, {"txtnew1", t("")}, {"Label3", t("请确认新密码：")},
        {"txtnew2", t("")}, {"btnnotfull", t("确定修改")}, {"BitBtn1", t("返  回")}};

    // The four controls every test room view shares are prepended to each of its four views.
    const Controls roomTop{{"imgbg", none}, {"btnquit", t("返回")}, {"btnface", t("换肤")}, {"btnexit", t("退出")}};
    // The first question of the two-question paper, with an empty answer box.
    QTest::addRow("test room, general question") << Route::TestRoomGeneral << roomTop + Controls{
        {"lblstate", t("题目:1/2")}, {"lbl_show", t("1＋1＝")}, {"txtkey", t("")},
        {"btn_next", t("下 一 题")}, {"pro_time", none}};
    // After the first question is answered, the fraction question shows with its numerator and
    // denominator boxes.
    QTest::addRow("test room, fraction question") << Route::TestRoomFraction << roomTop + Controls{
        {"lblstate", t("题目:2/2")}, {"lbl_show", kFractionQuestion}, {"edit1", t("")}, {"edit2", t("")},
        {"shpfac", none}, {"btn_next", t("下 一 题")}, {"pro_time", none}};
    // Both questions answered correctly give two answered and two right in the summary.
    QTest::addRow("test room, summary") << Route::TestRoomSummary << roomTop + Controls{
        {"lbl_show", t("答题：2道，对题：2道；用时：0秒")}, {"btnshow", t("做题情况")},
        {"btnback", t("返   回")}, {"btnhistory", t("成绩记录")}};
    QTest::addRow("test room, review") << Route::TestRoomReview << roomTop + Controls{
        {"Panel8Caption", t("  做题情况")}, {"lblclose", t("×")}, {"LVmodify", none},
        {"Label3", t("题目：")}, {"lbltimu", t("1＋1＝")}, {"Label1", t("正确答案：")},
        {"lbldaan", t("2")}, {"lblfind", t("我的答案：")}, {"lblmykey", t("2")}, {"btnredo", t("错题重练")},
        {"lblcause", t("")}};
    QTest::addRow("results history") << Route::History << Controls{
        {"lblpupil", t("姓名：")}, {"cmbpupil", t("全部同学")}, {"lblgrade", t("年级：")},
        {"cmbgrade", t("全部年级")}, {"lblpaper", t("试卷：")}, {"cmbpaper", t("全部试卷")},
        {"chkdate", t("日期：")}, {"datefrom", none}, {"lblto", t("至")}, {"dateto", none},
        {"lblcount", t("共 1 次测试")}, {"LVtests", none}, {"chart", none}, {"lblcausetitle", t("错因统计：")},
        {"lblcauses", t("没有可以归类的错误")}, {"lblrename", t("改名或合并到：")}, {"txtnewname", t("")},
        {"btnrename", t("改  名")}, {"btndelpupil", t("删除该同学")}, {"btnpractice", t("错题重练")},
        {"btnbook", t("错题本重练")}, {"btnsavepaper", t("保存为错题卷")}, {"btnexport", t("导出 CSV")},
        {"btnprint", t("打印 / PDF")}, {"btndelete", t("删除记录")}, {"btnclose", t("关  闭")}, {"lblhint", none}};
}

void WindowWalkTest::shownWindowShowsItsControls()
{
    QFETCH(Route, route);
    QFETCH(Controls, controls);

    // The password switch is on only for routes that must pass the login window; the others open
    // their windows directly.
    const bool throughLogin = route == Route::EditorThroughLogin || route == Route::Login || route == Route::Password;
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteProgramFolder(folder, throughLogin);
    ScriptedMessageBoxes boxes;
    auto windows = std::make_unique<WindowCoordinator>();
    const WindowCoordinator& w = *windows;
    // Each route's picture file is named from its data row tag.
    const QString shot = QStringLiteral("walk-%1").arg(QString::fromUtf8(QTest::currentDataTag()));

    // Modal windows are looked at while their runner holds them up.
    QStringList problems;
    QWidget* inspected = nullptr;
    // Modal windows are shown and inspected inside the runner, while they are still open.
    setModalRunner([&](QWidget* window) {
        window->show();
        if (route == Route::QuestionGenerator && window == w.paperManagement()) {
            // The generator is reached from paper management, over it.
            Ctl<QToolButton>(window, "btngenerate")->click();
            window->close();
            return;
        }
        // Recording the window lets each route check that the expected window was the one
        // inspected.
        inspected = window;
        problems = Problems(window, controls, shot);
        window->close();
    });

    w.startScreen()->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.startScreen()));
    switch (route) {
    case Route::StartScreen:
        // The start screen, login and password windows are not run modally, so they are inspected
        // directly after the clicks that show them.
        inspected = w.startScreen();
        problems = Problems(w.startScreen(), controls, shot);
        break;
    case Route::EditorDirect:
        Ctl<QToolButton>(w.startScreen(), "btntestmodify")->click();
        QCOMPARE(inspected, static_cast<QWidget*>(w.paperEditor()));
        break;
    case Route::EditorThroughLogin:
        Ctl<QToolButton>(w.startScreen(), "btntestmodify")->click();
        QVERIFY(w.login()->isVisible());
        Ctl<QPushButton>(w.login(), "btnbegin")->click();
        QCOMPARE(inspected, static_cast<QWidget*>(w.paperEditor()));
        break;
    case Route::SystemSettings:
        Ctl<QToolButton>(w.startScreen(), "btnsystem")->click();
        QCOMPARE(inspected, static_cast<QWidget*>(w.systemSettings()));
        break;
    case Route::PaperManagement:
        Ctl<QToolButton>(w.startScreen(), "btnset")->click();
        QCOMPARE(inspected, static_cast<QWidget*>(w.paperManagement()));
        break;
    case Route::QuestionGenerator:
        Ctl<QToolButton>(w.startScreen(), "btnset")->click();
        QCOMPARE(inspected, static_cast<QWidget*>(w.generator()));
        break;
    case Route::Login:
        Ctl<QToolButton>(w.startScreen(), "btnsystem")->click();
        inspected = w.login();
        problems = Problems(w.login(), controls, shot);
        break;
    case Route::Password:
        Ctl<QToolButton>(w.startScreen(), "btnset")->click();
        Ctl<QPushButton>(w.login(), "BitBtn2")->click();
        inspected = w.passwordChange();
        problems = Problems(w.passwordChange(), controls, shot);
        break;
    case Route::TestRoomGeneral:
    case Route::TestRoomFraction:
    case Route::TestRoomSummary:
    case Route::TestRoomReview: {
        Ctl<QPushButton>(w.startScreen(), "btn_begin")->click();
        Tfrmtest* room = w.testRoom();
        QVERIFY(QTest::qWaitForWindowExposed(room));
        if (route != Route::TestRoomGeneral) {
            // Typing 2 and Return answers 1＋1 and moves on to the fraction question. Only the
            // general route stops before this.
            QTest::keyClicks(Ctl<QLineEdit>(room, "txtkey"), QStringLiteral("2"));
            QTest::keyClick(Ctl<QLineEdit>(room, "txtkey"), Qt::Key_Return);
        }
        if (route == Route::TestRoomSummary || route == Route::TestRoomReview) {
            // Entering 3 over 4 and pressing next answers the fraction and ends the two-question
            // test on its summary.
            QTest::keyClicks(Ctl<QLineEdit>(room, "edit1"), QStringLiteral("3"));
            QTest::keyClicks(Ctl<QLineEdit>(room, "edit2"), QStringLiteral("4"));
            Ctl<QPushButton>(room, "btn_next")->click();
        }
        if (route == Route::TestRoomReview)
            Ctl<QPushButton>(room, "btnshow")->click();
        inspected = room;
        problems = Problems(room, controls, shot);
        break;
    }
    case Route::History: {
        // One test taken first, so the table has a line.
        Ctl<QPushButton>(w.startScreen(), "btn_begin")->click();
        QTest::keyClicks(Ctl<QLineEdit>(w.testRoom(), "txtkey"), QStringLiteral("2"));
        QTest::keyClick(Ctl<QLineEdit>(w.testRoom(), "txtkey"), Qt::Key_Return);
        QTest::keyClicks(Ctl<QLineEdit>(w.testRoom(), "edit1"), QStringLiteral("3"));
        QTest::keyClicks(Ctl<QLineEdit>(w.testRoom(), "edit2"), QStringLiteral("4"));
        Ctl<QPushButton>(w.testRoom(), "btn_next")->click();
        Ctl<QPushButton>(w.testRoom(), "btnback")->click();
        Ctl<QToolButton>(w.startScreen(), "btnhistory")->click();
        QCOMPARE(inspected, static_cast<QWidget*>(w.history()));
        break;
    }
    }
    // Fails when a route never reached a window to inspect.
    QVERIFY(inspected);
    windows.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// The editor's question list and the review list: their columns fit beside the vertical
// scroll bar, so no horizontal one appears, and End goes to the last question.
void WindowWalkTest::listsFitTheirWidth_data()
{
    QTest::addColumn<bool>("review");
    QTest::addColumn<int>("questions");
    QTest::addRow("paper editor, 3 questions") << false << 3;
    QTest::addRow("paper editor, 100 questions") << false << 100;
    QTest::addRow("review, 3 questions") << true << 3;
    QTest::addRow("review, 100 questions") << true << 100;
}

void WindowWalkTest::listsFitTheirWidth()
{
    QFETCH(bool, review);
    QFETCH(int, questions);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteProgramFolder(folder, false);
    QByteArray lessons;
    QString lastQuestion;
    for (int i = 1; i <= questions; ++i) {
        // Every seventh question is the drawn fraction; the others are long multiplication texts
        // to test the column widths. For i=100 that is "1234500×1234500÷1＝", which is also the
        // last question.
        lastQuestion = i % 7 == 0 ? kFractionQuestion : QStringLiteral("%1×%1÷1＝").arg(i * 12345);
        lessons += Lesson(lastQuestion, i % 7 == 0 ? kFractionAnswer : QString::number(i), i % 7 == 0 ? 1 : 0);
    }
    folder.writeFile(QStringLiteral("Data/ShiJuan/%1/%2.tpz").arg(kGrade, kPaper),
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons>" + lessons + "</lessons>\r\n");
    ScriptedMessageBoxes boxes;
    auto windows = std::make_unique<WindowCoordinator>();
    const WindowCoordinator& w = *windows;
    w.startScreen()->show();

    QStringList problems;
    // Shows the window, then checks that the list needs no horizontal scroll bar and its columns
    // fit the viewport. It presses End and expects the last row selected, no sideways scroll, and
    // the last question shown in the window's own question text.
    auto look = [&](QTableView* list, QWidget* window, const std::function<QString()>& shownQuestion) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            problems << QStringLiteral("not shown");
        QCoreApplication::processEvents();
        if (list->horizontalScrollBar()->isVisible())
            problems << QStringLiteral("horizontal scroll bar shown");
        if (list->horizontalHeader()->length() > list->viewport()->width())
            problems << QStringLiteral("columns %1 wide in a list of %2")
                            .arg(list->horizontalHeader()->length())
                            .arg(list->viewport()->width());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        if (list->currentIndex().row() != questions - 1)
            problems << QStringLiteral("End went to row %1").arg(list->currentIndex().row());
        if (list->horizontalScrollBar()->value() != 0)
            problems << QStringLiteral("End scrolled sideways");
        if (shownQuestion() != lastQuestion)
            problems << QStringLiteral("shows “%1” instead of the last question").arg(shownQuestion());
    };
    // The test is started without a time limit. Each of the questions is skipped with next, which
    // ends the test, and the review list is opened.
    if (review) {
        Ctl<QComboBox>(w.startScreen(), "cmbtime")->setCurrentIndex(kNoTimeLimitIndex);
        Ctl<QPushButton>(w.startScreen(), "btn_begin")->click();
        Tfrmtest* room = w.testRoom();
        for (int i = 0; i < questions; ++i)
            Ctl<QPushButton>(room, "btn_next")->click();
        Ctl<QPushButton>(room, "btnshow")->click();
        look(Ctl<QTableView>(room, "LVmodify"), room, [room] { return ShownText(Ctl<QLabel>(room, "lbltimu")); });
        RenderToPng(room, QStringLiteral("review-%1").arg(questions));
    } else {
        setModalRunner([&](QWidget* window) {
            auto* editor = static_cast<TfrmBasicSet*>(window);
            editor->show();  // its controls are made as it is first shown
            look(Ctl<QTableView>(editor, "LVmodify"), editor, [editor] { return TfrmBasicSet::BoxText(Ctl<QPlainTextEdit>(editor, "txttimu")); });
            // The editor must also report the last row as selected, showing End loaded that
            // question into the editor.
            if (editor->selectedRow() != questions - 1)
                problems << QStringLiteral("the editor did not load the last question");
            RenderToPng(editor, QStringLiteral("editor-list-%1").arg(questions));
            window->close();
        });
        Ctl<QToolButton>(w.startScreen(), "btntestmodify")->click();
    }
    windows.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// A start title of 24 characters is set smaller to fit the screen; a grade name of 85
// characters opens a list no wider than the screen.
void WindowWalkTest::longTitleAndNamesFitTheStartScreen()
{
    // A 24-character title and an 85-character grade name; the settings carry no password key.
    const QString title = QStringLiteral("小学数学口算天天练习系统第二版加强版本经典小学数").left(24);
    const QString grade = QStringLiteral("一二三四五六七八九十").repeated(9).left(85);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    folder.writeFile(QStringLiteral("Data/self/Set.ini"),
                     QStringLiteral("[AppSet]\r\nAppName=%1\r\nFirstGuid=2\r\n[GradeSet]\r\nGradeName1=%2\r\n"
                                    "[BasicSet]\r\nbFullScreen=1\r\n")
                         .arg(title, grade)
                         .toUtf8());
    ScriptedMessageBoxes boxes;
    auto windows = std::make_unique<WindowCoordinator>();
    Tfrmsplash* splash = windows->startScreen();
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QCOMPARE(Ctl<TitleText>(splash, "txt_name")->text(), title);
    // The fitted font must be smaller than the label's own font and small enough for the title to
    // fit the label's width.
    QVERIFY(QFontMetrics(Ctl<TitleText>(splash, "txt_name")->fittedFont()).horizontalAdvance(title) <= Ctl<TitleText>(splash, "txt_name")->width());
    QVERIFY(Ctl<TitleText>(splash, "txt_name")->fittedFont().pixelSize() < Ctl<TitleText>(splash, "txt_name")->font().pixelSize());

    Ctl<QComboBox>(splash, "cmbgrade")->showPopup();
    // The open list is measured through its popup window, which must be no wider than the screen's
    // available width.
    QWidget* popup = Ctl<QComboBox>(splash, "cmbgrade")->view()->window();
    QVERIFY(popup->isVisible());
    QVERIFY2(popup->width() <= splash->screen()->availableGeometry().width(), qPrintable(QString::number(popup->width())));
    Ctl<QComboBox>(splash, "cmbgrade")->hidePopup();
    RenderToPng(splash, QStringLiteral("start-long-title"));
    windows.reset();
}

// 试卷管理 (through the login) → 自动出题: a new paper of 20 questions of 20以内进位加法, then
// 30 of 表内乘法 added to it; the test taken by typing the stored answers gives 50/50; the
// editor's preview prints an A卷 and a B卷, each with its answer page, as a PDF.
void WindowWalkTest::teacherGeneratesTakesAndPrintsAPaper()
{
    const QString paper = QStringLiteral("期中练习");
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteProgramFolder(folder, true);
    ScriptedMessageBoxes boxes;
    auto windows = std::make_unique<WindowCoordinator>();
    const WindowCoordinator& w = *windows;
    w.startScreen()->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.startScreen()));

    // Picks the preset whose stored name (not its shown text) matches, fails if none does, and
    // applies it.
    const auto usePreset = [](GeneratorWindow* g, const QString& name) {
        auto* list = Ctl<QListWidget>(g, "lstpresets");
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toString() == name)
                list->setCurrentRow(i);
        }
        QCOMPARE(list->currentItem()->data(Qt::UserRole).toString(), name);
        g->choosePreset();
    };
    bool generated = false;
    // Paper management opens the generator through the same runner. Once that nested call returns,
    // the new paper must be in the paper list.
    setModalRunner([&](QWidget* window) {
        window->show();
        if (window == w.paperManagement()) {
            Ctl<QToolButton>(window, "btngenerate")->click();
            QVERIFY(!Ctl<QListWidget>(window, "lb_shijuan")->findItems(paper, Qt::MatchExactly).isEmpty());
        } else if (auto* g = qobject_cast<GeneratorWindow*>(window)) {
            usePreset(g, QStringLiteral("20以内进位加法"));
            Ctl<QLineEdit>(g, "txtnewpaper")->setText(paper);
            // The first preset is saved as a new paper, then the second, set to 30 questions, is
            // added to it. The paper box must already point at the new paper.
            g->saveAsNewPaper();
            usePreset(g, QStringLiteral("表内乘法"));
            Ctl<QSpinBox>(g, "spncount")->setValue(30);
            QCOMPARE(Ctl<QComboBox>(g, "cmbpaper")->currentText(), paper);
            g->appendToPaper();
            RenderToPng(g, QStringLiteral("generator-done"));
            generated = true;
        }
        window->close();
    });
    Ctl<QToolButton>(w.startScreen(), "btnset")->click();
    QVERIFY(w.login()->isVisible());
    Ctl<QPushButton>(w.login(), "btnbegin")->click();
    QVERIFY(generated);
    // Exactly two message boxes, the first reporting a new paper of 20 questions and the second 30
    // questions added to it.
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("已经做成新试卷【期中练习】，共20道题！"),
                                         QStringLiteral("已经把30道题加在试卷【期中练习】的最后！")}));

    PaperDocument stored;
    QVERIFY(stored.load(PaperPath(kGrade, paper)));
    const QList<QuestionItem> rows = stored.listQuestions().items;
    QCOMPARE(rows.size(), 50);
    // The room's question order may differ from the file, so answers are looked up by the shown
    // question text.
    QHash<QString, QString> answerOf;
    for (const QuestionItem& row : rows)
        answerOf.insert(row.question, row.answer);

    // The test, typing the stored answers.
    auto* paperBox = Ctl<QComboBox>(w.startScreen(), "cmbshijuan");
    paperBox->setCurrentIndex(paperBox->findText(paper));
    QCOMPARE(paperBox->currentText(), paper);
    Ctl<QComboBox>(w.startScreen(), "cmbtime")->setCurrentIndex(kNoTimeLimitIndex);
    Ctl<QPushButton>(w.startScreen(), "btn_begin")->click();
    Tfrmtest* room = w.testRoom();
    for (int i = 0; i < 50; ++i) {
        const QString shown = ShownText(Ctl<QLabel>(room, "lbl_show"));
        QVERIFY2(answerOf.contains(shown), qPrintable(shown));
        QTest::keyClicks(Ctl<QLineEdit>(room, "txtkey"), answerOf.value(shown));
        QTest::keyClick(Ctl<QLineEdit>(room, "txtkey"), Qt::Key_Return);
    }
    const QString summary = ShownText(Ctl<QLabel>(room, "lbl_show"));
    QVERIFY2(summary.startsWith(QStringLiteral("答题：50道，对题：50道")), qPrintable(summary));
    Ctl<QPushButton>(room, "btnback")->click();

    // The A卷 and the B卷 with their answer pages, from the editor's preview.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ab.pdf"));
    // The save dialog is bypassed by returning a fixed path in a temporary folder.
    setPdfPathAsker([&](QWidget*, const QString&) { return pdf; });
    bool previewed = false;
    setModalRunner([&](QWidget* window) {
        if (auto* editor = qobject_cast<TfrmBasicSet*>(window)) {
            editor->show();
            auto* papers = Ctl<QComboBox>(editor, "cmbshijuan");
            papers->setCurrentIndex(papers->findText(paper));
            // The change handler is called explicitly so the editor loads the new paper before the
            // preview opens.
            editor->cmbshijuanChange();
            editor->btnprintClick();
            editor->close();
        } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(window)) {
            preview->show();
            Ctl<QCheckBox>(preview, "chkanswers")->setChecked(true);
            Ctl<QSpinBox>(preview, "spnversions")->setValue(2);
            QCoreApplication::processEvents();
            RenderToPng(preview, QStringLiteral("preview-ab"));
            preview->findChild<QAction*>(QStringLiteral("savePdfAction"))->trigger();
            previewed = true;
            preview->close();
        }
    });
    Ctl<QToolButton>(w.startScreen(), "btntestmodify")->click();
    Ctl<QPushButton>(w.login(), "btnbegin")->click();
    setPdfPathAsker({});
    QVERIFY(previewed);

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to sixty seconds for the text dump of the PDF.
    QVERIFY(text.waitForFinished(60000));
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    const QString title = QStringLiteral("《%1》——%2试卷").arg(kGrade, paper);
    QStringList titles;
    QList<QStringList> answerPages;
    // A page without a title goes on with the part before it.
    bool inAnswers = false;
    // An answer page entry is a number in angle brackets, a colon and the answer. Only the answer
    // is kept.
    const QRegularExpression entry(QStringLiteral("<(\\d+)>:\\s+(\\S+)"));
    // Pages are split on form feeds. A page whose first line begins with the paper title starts a
    // new part, and a title ending in 答案 starts a new answer page list.
    for (const QString& page : all.split(QLatin1Char('\f'))) {
        const QString first = page.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
        if (first.startsWith(title)) {
            titles << first;
            inAnswers = first.endsWith(QStringLiteral("答案"));
            if (inAnswers)
                answerPages << QStringList();
        }
        if (inAnswers) {
            for (auto m = entry.globalMatch(page); m.hasNext();)
                answerPages.last() << m.next().captured(2);
        }
    }
    QCOMPARE(titles, (QStringList{title + QStringLiteral("（A卷）"), title + QStringLiteral("（A卷）答案"),
                                  title + QStringLiteral("（B卷）"), title + QStringLiteral("（B卷）答案")}));
    QCOMPARE(answerPages.size(), 2);
    QStringList inPaperOrder;
    for (const QuestionItem& row : rows)
        inPaperOrder << row.answer;
    // The B version must hold the same answers as the paper in a different order.
    QCOMPARE(answerPages[0], inPaperOrder);  // A卷 keeps the paper's order
    QStringList sortedB = answerPages[1], sortedA = inPaperOrder;
    sortedB.sort();
    sortedA.sort();
    QCOMPARE(sortedB, sortedA);
    QVERIFY(answerPages[1] != inPaperOrder);
}

// A pupil picks a name, takes two tests, sees both in 成绩记录 with a chart, practises only
// the questions answered wrong, and finds it all again after the program starts anew; the
// table exported for a spreadsheet keeps the Chinese.
void WindowWalkTest::pupilTakesTwoTestsAndPractisesTheWrongOnes()
{
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteProgramFolder(folder, false);
    ScriptedMessageBoxes boxes;
    auto windows = std::make_unique<WindowCoordinator>();
    Tfrmsplash* splash = windows->startScreen();
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    // Starts a test and answers 1＋1 with the general answer, then the fraction with the given
    // numerator over 4.
    auto takeTest = [&](const QString& general, const QString& numerator) {
        Ctl<QPushButton>(splash, "btn_begin")->click();
        Tfrmtest* room = windows->testRoom();
        QTest::keyClicks(Ctl<QLineEdit>(room, "txtkey"), general);
        QTest::keyClick(Ctl<QLineEdit>(room, "txtkey"), Qt::Key_Return);
        QTest::keyClicks(Ctl<QLineEdit>(room, "edit1"), numerator);
        QTest::keyClicks(Ctl<QLineEdit>(room, "edit2"), QStringLiteral("4"));
        Ctl<QPushButton>(room, "btn_next")->click();
    };
    // Text is inserted into the editable name box, as an input method would, rather than typed key
    // by key.
    Ctl<QComboBox>(splash, "cmbpupil")->lineEdit()->insert(QStringLiteral("王小丫"));  // typed by an input method
    takeTest(QStringLiteral("2"), QStringLiteral("3"));
    Ctl<QPushButton>(windows->testRoom(), "btnback")->click();
    QCOMPARE(Ctl<QComboBox>(splash, "cmbpupil")->currentText(), QStringLiteral("王小丫"));
    // The first test had both answers right; this one gets 1＋1 wrong.
    takeTest(QStringLiteral("3"), QStringLiteral("3"));  // 1＋1 answered 3

    // The second test's review practises its one wrong question, as practice.
    Tfrmtest* room = windows->testRoom();
    Ctl<QPushButton>(room, "btnshow")->click();
    Ctl<QPushButton>(room, "btnredo")->click();
    // Redo builds a course of just the one wrong question. Answering it right ends that practice
    // run, and no message box with the record window's caption appears.
    QCOMPARE(room->course().rows().size(), 1);
    QCOMPARE(ShownText(Ctl<QLabel>(room, "lbl_show")), QStringLiteral("1＋1＝"));
    QTest::keyClicks(Ctl<QLineEdit>(room, "txtkey"), QStringLiteral("2"));
    QTest::keyClick(Ctl<QLineEdit>(room, "txtkey"), Qt::Key_Return);
    QVERIFY(room->course().ended());
    Ctl<QPushButton>(room, "btnback")->click();
    QVERIFY(boxes.captions().filter(QStringLiteral("成绩记录")).isEmpty());

    // A new start of the program finds the three tests; 成绩记录 shows them with a chart.
    windows.reset();
    // A new coordinator on the same folder must find the three stored tests.
    windows = std::make_unique<WindowCoordinator>();
    splash = windows->startScreen();
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("成绩.csv"));
    QStringList papers;
    int points = 0;
    // In the history window, the pupil's tests are listed with practice runs marked. The practice
    // run, taken last, must be listed first. The chart must plot three points, and the table is
    // exported to a fixed CSV path.
    setModalRunner([&](QWidget* window) {
        auto* history = qobject_cast<TfrmHistory*>(window);
        QVERIFY(history);
        history->show();
        auto* pupils = Ctl<QComboBox>(history, "cmbpupil");
        pupils->setCurrentIndex(pupils->findText(QStringLiteral("王小丫")));
        for (const TestSummary& t : history->listedTests())
            papers << t.paper + (t.practice ? QStringLiteral("（练习）") : QString());
        points = int(Ctl<ProgressChart>(history, "chart")->points().size());
        RenderToPng(history, QStringLiteral("history-after-two-tests"));
        history->setExportPath(csv);
        Ctl<QPushButton>(history, "btnexport")->click();
        history->close();
    });
    Ctl<QToolButton>(splash, "btnhistory")->click();
    QCOMPARE(papers, (QStringList{kPaper + QStringLiteral("（练习）"), kPaper, kPaper}));
    QCOMPARE(points, 3);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file must start with the UTF-8 byte order mark. The rest is decoded as UTF-8 and must
    // hold three rows for this pupil, grade and paper, and the practice label.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    QCOMPARE(text.count(QStringLiteral(",王小丫,一年级,上册,")), 3);
    QVERIFY(text.contains(QStringLiteral("错题重练")));
    windows.reset();
}

int main(int argc, char** argv)
{
    // Sets up a 1366×768 offscreen screen for the size and visibility checks, before the
    // application object is created.
    UseOffscreenScreen(1366, 768);
    ZentaroApplication app(argc, argv);
    WindowWalkTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "windowwalk_test.moc"
