/*
 * Tests the start screen of a practice program with Qt Test. Each test builds a temporary program
 * folder holding a settings file and paper files. It then creates a fresh WindowCoordinator,
 * drives the screen's lists, buttons and timers, and checks the named child controls it fetches
 * through Ctl. Message boxes are captured by ScriptedMessageBoxes instead of being shown. Modal
 * windows and the browser are redirected through setModalRunner and setBrowserOpener, and cleanup
 * resets both hooks after every test. Layout arithmetic is checked without a window through
 * ComputeSplashLayout; the other tests cover starting a test, administration buttons, the
 * first-use guide, broken settings, the background and its cache, help and rendering.
 */
#include "app/coordinator.h"
#include "drill/splashlayout.h"
#include "drill/timelimits.h"
#include "platform/browser.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "support/controls.h"
#include "support/render.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/optionsstrip.h"
#include "windows/splashart.h"
#include "windows/ubasicset.h"
#include "windows/uset.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"
#include "windows/utest.h"
#include "windows/utestset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QAbstractItemView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Grade names written into the settings file and also used as folder names under Data/ShiJuan, so
// a list entry and its paper folder always match.
const QString kGrade1 = QStringLiteral("一年级");
const QString kGrade2 = QStringLiteral("二年级");

// "1+1=" with the answer "2", one general question.
const QByteArray kPaper =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<shijuan><lesson Timu=\"MSsxPQ==\" Daan=\"Mg==\" Tixing=\"0\"/></shijuan>\r\n";

// Builds the settings file as CRLF text. The optional extra lines go inside [AppSet], right after
// AppName, which is where firstUseGuide puts its FirstGuid line. The grades use keys GradeName1
// and GradeName3 with no GradeName2; pickingGradeSelectsFirstPaperAndKeepsTime expects both grades
// listed, so the gap in numbering must not end the grade list.
QByteArray SettingsFile(const QString& extra = {})
{
    const QString text = QStringLiteral("[AppSet]\r\nAppName=口算小能手\r\n%1"
                                        "[GradeSet]\r\nGradeName1=%2\r\nGradeName3=%3\r\n"
                                        "[BasicSet]\r\nbFullScreen=1\r\n")
                             .arg(extra, kGrade1, kGrade2);
    // The file is written as bytes, so the non-ASCII names are encoded as UTF-8 here.
    return text.toUtf8();
}

QString PaperFile(const QString& grade, const QString& paper)
{
    // Relative path of one paper; folder.file turns it into the absolute path where a test
    // compares paths.
    return QStringLiteral("Data/ShiJuan/%1/%2.tpz").arg(grade, paper);
}

// A program folder with two grades; the first has three papers, the second two.
void WriteTwoGrades(const TempProgramFolder& folder, const QString& appSetExtra = {})
{
    // Settings come first; appSetExtra is passed through to SettingsFile, so callers can add
    // [AppSet] keys such as the first-use marker.
    folder.writeFile(QStringLiteral("Data/self/Set.ini"), SettingsFile(appSetExtra));
    // Written in the order 10, 2, 1. The expected list order 第1套, 第2套, 第10套 is neither the write
    // order nor plain text order, which would put 第10套 before 第1套, so the screen must sort by the
    // number in the name.
    for (const QString& p : {QStringLiteral("第10套"), QStringLiteral("第2套"), QStringLiteral("第1套")})
        folder.writeFile(PaperFile(kGrade1, p), kPaper);
    for (const QString& p : {QStringLiteral("乘法"), QStringLiteral("加法")})
        folder.writeFile(PaperFile(kGrade2, p), kPaper);
}

// Returns every entry's text in list order, or an empty list for an empty box, so whole lists can
// be compared in one QCOMPARE.
QStringList Items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Keeps a fresh window set alive for one test.
struct WindowSetGuard {
    // Constructed when the guard is constructed, which is when the windows read the program
    // folder. Tests therefore write their files before creating the guard and see later disk
    // changes only where the screen re-reads them.
    WindowCoordinator windows;
    // The start screen belongs to the coordinator; the pointer is valid only while the guard is
    // alive.
    Tfrmsplash* splash() const { return windows.startScreen(); }
};

// Counts case-insensitive matches over the whole file, with ^ and $ working per line. For example,
// "^firstguid=" on a file that holds one FirstGuid line gives 1, however the key is cased.
int CountLines(const QByteArray& file, const QString& pattern)
{
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::MultilineOption);
    int n = 0;
    // next() only moves past the match that hasNext() reported, so each match adds one to the
    // count.
    for (auto it = re.globalMatch(QString::fromUtf8(file)); it.hasNext(); it.next())
        ++n;
    return n;
}

} // namespace

// Qt Test runs the private slots in declaration order; each *_data slot fills the rows its
// namesake test is run with.
class SplashTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests, so every window is created after the font substitutions are in
    // place.
    void initTestCase();
    // Runs after every test, including ones that fail part way.
    void cleanup();

    void layoutForWindowSize_data();
    void layoutForWindowSize();
    void optionsStripTakesNamesAndWraps();
    void windowTakesScreenSizeAndLaysOut_data();
    void windowTakesScreenSizeAndLaysOut();

    void startWithoutPaperShowsNotice_data();
    void startWithoutPaperShowsNotice();
    void pickingGradeSelectsFirstPaperAndKeepsTime();
    void timeLimitArmsTestRoom_data();
    void timeLimitArmsTestRoom();
    void brokenPaperStaysOnStartScreen_data();
    void brokenPaperStaysOnStartScreen();
    void returnFromTestKeepsSelections();

    void administrationButtons_data();
    void administrationButtons();
    void passwordSwitchIsReadAtEveryPress();

    void firstUseGuide_data();
    void firstUseGuide();
    void firstUseGuideShownOnlyOnce();
    void unusableSettingsAreReported_data();
    void unusableSettingsAreReported();
    void refillAfterEveryGradeWasDeleted();
    void background_data();
    void background();
    // Reuses the three rows of background_data, so the cache test covers the same picture,
    // missing-file and non-picture cases.
    void backgroundKeptInCache_data() { background_data(); }
    void backgroundKeptInCache();
    void helpLabelOpensLocalPage();

    void renderStartScreen_data();
    void renderStartScreen();
};

void SplashTest::initTestCase()
{
    InstallFontSubstitutions();
}

void SplashTest::cleanup()
{
    // Tests install lambdas that capture their own locals by reference; clearing the hooks keeps a
    // later test from calling into a finished test's stack.
    setModalRunner({});
    setBrowserOpener({});
}

void SplashTest::layoutForWindowSize_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("gradeRow");
    QTest::addColumn<int>("paperRow");
    QTest::addColumn<int>("timeRow");
    QTest::addColumn<int>("button");
    // Worked numbers: the title top is (window height − 89) / 2 − 120, so 768 gives 679 / 2 − 120
    // = 219. The rows sit 129, 207 and 285 below the title and the button 380 below it, giving
    // 348, 426, 504 and 599.
    QTest::addRow("1366x768") << QSize(1366, 768) << 768 << 219 << 348 << 426 << 504 << 599;
    // (1080 − 89) / 2 − 120 = 495 − 120 = 375, and each row follows at the same offsets as above.
    QTest::addRow("1920x1080") << QSize(1920, 1080) << 1080 << 375 << 504 << 582 << 660 << 755;
    // Windowed: the title is centred on the whole window, the notice sits on the inside.
    QTest::addRow("1366x728_framed") << QSize(1366, 728) << 698 << 199 << 328 << 406 << 484 << 579;
    // Halving rounds toward zero, also for a window lower than the title.
    QTest::addRow("tiny") << QSize(300, 50) << 50 << -139 << -10 << 68 << 146 << 241;
}

// Checks the pure layout function for each row: title, the three label/list rows, the start
// button, the help notice, the tool buttons and the options band.
void SplashTest::layoutForWindowSize()
{
    QFETCH(QSize, window);
    QFETCH(int, clientHeight);
    QFETCH(int, title);
    QFETCH(int, gradeRow);
    QFETCH(int, paperRow);
    QFETCH(int, timeRow);
    QFETCH(int, button);
    const int w = window.width();
    // The function takes the full window height for the title and rows, and the client height for
    // the notice at the bottom. The framed row shows the difference: 728 positions the title, 698
    // positions the notice.
    const SplashLayout l = ComputeSplashLayout(w, window.height(), clientHeight);

    // The title spans the full window width at a fixed height of 89, so the text is centred by the
    // control, not by its rectangle.
    QCOMPARE(l.txt_name, QRect(0, title, w, 89));
    // Each label and its list share one top and meet at mid-width; at 1366 every list starts at x
    // = 683 and every label ends at x = 682.
    for (const auto& [label, list, top] : {std::tuple{l.lblgrade, l.cmbgrade, gradeRow},
                                           std::tuple{l.lblshijuan, l.cmbshijuan, paperRow},
                                           std::tuple{l.lbltime, l.cmbtime, timeRow}}) {
        QCOMPARE(label.top(), top);
        QCOMPARE(list.top(), top);
        QCOMPARE(list.left(), w / 2);
        QCOMPARE(label.right() + 1, list.left());  // each label ends where its list begins
    }
    QCOMPARE(l.btn_begin.top(), button);
    // The button is centred as a 265-wide control: (1366 − 265) / 2 = 550.
    QCOMPARE(l.btn_begin.left(), (w - 265) / 2);
    // The notice is 478 by 25 at the right edge and 10 above the client bottom: for client height
    // 768 its top is 768 − 35 = 733.
    QCOMPARE(l.lblstate, QRect(w - 478, clientHeight - 25 - 10, 478, 25));

    // Tool buttons from the right: 15 from the edge, 20 between them, all at the top.
    QCOMPARE(l.btnexit.right() + 1, w - 15);
    // Listed from left to right, so each next button must start 20 pixels after the previous one
    // ends.
    const QList<QRect> tools = {l.btnsystem, l.btnset, l.btntestmodify, l.btnmimi, l.btnexit};
    for (int i = 0; i + 1 < tools.size(); ++i)
        QCOMPARE(tools[i + 1].left() - (tools[i].right() + 1), 20);
    for (const QRect& r : tools)
        QCOMPARE(r.top(), 8);
    // Only the first and fourth buttons have their sizes pinned here; the other sizes are left to
    // the layout.
    QCOMPARE(l.btnsystem.size(), QSize(56, 44));
    QCOMPARE(l.btnmimi.size(), QSize(48, 44));

    // The options band: under the start button, centred, and its first row clear of the
    // help notice (beside it when the window is too low to pass under it).
    if (window.width() >= 1024) {
        // Only the first row is checked against the notice, because the strip may wrap into a
        // second row (see optionsStripTakesNamesAndWraps).
        const QRect firstRow(l.optionsBand.topLeft(), QSize(l.optionsBand.width(), SplashSize::kOptionsRow));
        QVERIFY(l.optionsBand.top() > l.btn_begin.bottom());
        // left + right + 1 == w means equal margins on both sides; for example, left 100 and width
        // 1166 give right 1265, and 100 + 1265 + 1 = 1366.
        QCOMPARE(l.optionsBand.left() + l.optionsBand.right() + 1, w);
        // On failure, the message prints the first row's position and size.
        QVERIFY2(!firstRow.intersects(l.lblstate), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(firstRow.x()).arg(firstRow.y()).arg(firstRow.width()).arg(firstRow.height())));
        QVERIFY(l.optionsBand.width() >= SplashSize::kOptionsMinWidth);
    }
}

// Checks the pupil name box on the start screen and how the options strip places its children in
// wide and narrow bands.
void SplashTest::optionsStripTakesNamesAndWraps()
{
    // The copy of the installed data is used, so the screen has real grades and its options strip
    // is filled as installed.
    TempProgramFolder folder(TempProgramFolder::CopyOfData);
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    auto* names = Ctl<QComboBox>(s, "cmbpupil");
    QVERIFY(names->isEditable());
    // An editable box without a visible label needs an accessible name for screen readers.
    QVERIFY(!names->accessibleName().isEmpty());

    // The latest name is chosen; the names are offered in the list.
    s->setPupilNames({QStringLiteral("小明"), QStringLiteral("小红"), QString()}, QStringLiteral("小红"));
    // Three names were given, but the empty one is dropped, so only two entries remain.
    QCOMPARE(names->count(), 2);
    QCOMPARE(s->startOptions().pupil, QStringLiteral("小红"));
    // A typed name counts, trimmed; nothing typed is 未署名, shown greyed in the empty box.
    names->setEditText(QStringLiteral("  王小 二 "));
    // Only the outer spaces are trimmed; the space inside the name is kept.
    QCOMPARE(s->startOptions().pupil, QStringLiteral("王小 二"));
    // Calling setPupilNames again replaces the list; with no latest name the edit text is left
    // empty, so pupil comes back as an empty string rather than the placeholder text.
    s->setPupilNames({QStringLiteral("小明")}, QString());
    QCOMPARE(s->startOptions().pupil, QString());
    QCOMPARE(names->lineEdit()->placeholderText(), QStringLiteral("未署名"));

    // The options flow into a second row when the band is narrow, inside the band.
    auto* strip = Ctl<OptionsStrip>(s, "pnloptions");
    // A 1166-wide band fits every option in one row. The strip is centred on the band: QRect(100,
    // 700, 1166, 40).center().x() is (100 + 1265) / 2 = 682.
    strip->placeIn(QRect(100, 700, 1166, 40));
    QCOMPARE(strip->height(), OptionsStrip::kRowHeight);
    QCOMPARE(strip->geometry().center().x(), QRect(100, 700, 1166, 40).center().x());
    // A 380-wide band is too narrow, so the options wrap into exactly two rows.
    strip->placeIn(QRect(500, 700, 380, 40));
    QCOMPARE(strip->height(), 2 * OptionsStrip::kRowHeight);
    // Every direct child must lie inside the strip, and no two children may overlap. The pairwise
    // loop skips only a child compared with itself.
    for (QWidget* child : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(strip->rect().contains(child->geometry()), qPrintable(child->objectName()));
        for (QWidget* other : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY(child == other || !child->geometry().intersects(other->geometry()));
    }
}

// Full-screen uses the whole screen rectangle, and windowed uses the work area without the task
// bar. That is why the windowed titles and buttons sit 20 higher: half of the 40-pixel task bar.
void SplashTest::windowTakesScreenSizeAndLaysOut_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QSize>("expectedSize");
    QTest::addColumn<int>("titleTop");
    QTest::addColumn<int>("buttonTop");
    const QRect s1366(0, 0, 1366, 768);
    const QRect w1366(0, 0, 1366, 728);  // task bar 40 high
    QTest::addRow("full_1366") << true << s1366 << w1366 << QSize(1366, 768) << 219 << 599;
    QTest::addRow("windowed_1366") << false << s1366 << w1366 << QSize(1366, 728) << 199 << 579;
    QTest::addRow("full_1920") << true << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1040)
                               << QSize(1920, 1080) << 375 << 755;
}

// Runs the real window through SizeToScreen and FormShow, then checks that its controls land where
// ComputeSplashLayout puts them.
void SplashTest::windowTakesScreenSizeAndLaysOut()
{
    QFETCH(bool, fullScreen);
    QFETCH(QRect, screen);
    QFETCH(QRect, workArea);
    QFETCH(QSize, expectedSize);
    QFETCH(int, titleTop);
    QFETCH(int, buttonTop);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder);
    // Rewrites the settings with the full-screen switch set per row; when fullScreen is true the
    // replace leaves the text unchanged.
    folder.writeFile(QStringLiteral("Data/self/Set.ini"),
                     SettingsFile().replace("bFullScreen=1", fullScreen ? "bFullScreen=1" : "bFullScreen=0"));
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    // The switch is read when the windows are constructed, before any sizing.
    QCOMPARE(set.windows.settings().loaded.FullScreenStart, fullScreen);

    // SizeToScreen must come before FormShow; FormShow lays the controls out for the size set
    // here.
    s->SizeToScreen(screen, workArea);
    s->FormShow();
    QCOMPARE(s->size(), expectedSize);
    QCOMPARE(s->pos(), QPoint(0, 0));
    // Full-screen drops the frame and title bar; windowed keeps the title bar, which is why its
    // client area is 30 lower in the layout rows.
    QCOMPARE(bool(s->windowFlags() & Qt::FramelessWindowHint), fullScreen);
    QCOMPARE(bool(s->windowFlags() & Qt::WindowTitleHint), !fullScreen);
    QCOMPARE(Ctl<TitleText>(s, "txt_name")->geometry(), QRect(0, titleTop, expectedSize.width(), 89));
    QCOMPARE(Ctl<QPushButton>(s, "btn_begin")->y(), buttonTop);
    QCOMPARE(Ctl<QComboBox>(s, "cmbtime")->x(), expectedSize.width() / 2);
    // bottom() is inclusive, so bottom() + 1 is the first row below the notice, 10 above the
    // window's lower edge.
    QCOMPARE(Ctl<QLabel>(s, "lblstate")->geometry().bottom() + 1, expectedSize.height() - 10);
    // The background label covers the whole window from the origin.
    QCOMPARE(Ctl<QLabel>(s, "imgbg")->geometry(), QRect(QPoint(0, 0), expectedSize));
    // The title and caption come from the start title; the focus is parked out of sight.
    QCOMPARE(s->windowTitle(), QStringLiteral("口算小能手"));
    QCOMPARE(Ctl<TitleText>(s, "txt_name")->text(), QStringLiteral("口算小能手"));
    // Focus sits on the hidden txt_temp edit, so no visible control shows a focus frame or catches
    // typing.
    QCOMPARE(s->focusWidget(), Ctl<QLineEdit>(s, "txt_temp"));
    QVERIFY(boxes.boxes().isEmpty());
}

// Three ways to have no paper: no grades at all, a grade whose folder does not exist, and a grade
// whose folder is empty.
void SplashTest::startWithoutPaperShowsNotice_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("makeGradeFolder");
    QTest::addColumn<int>("grades");
    // Settings without a [GradeSet] section give an empty grade list with no current index.
    QTest::addRow("no_grades") << QByteArray("[AppSet]\r\nAppName=X\r\n") << false << 0;
    // Two grades listed from the settings, but neither has a folder on disk; the paper list stays
    // empty.
    QTest::addRow("grade_folder_missing") << SettingsFile() << false << 2;
    QTest::addRow("grade_folder_empty") << SettingsFile() << true << 2;
}

void SplashTest::startWithoutPaperShowsNotice()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, makeGradeFolder);
    QFETCH(int, grades);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    folder.writeFile(QStringLiteral("Data/self/Set.ini"), settings);
    if (makeGradeFolder)
        QDir().mkpath(folder.file(QStringLiteral("Data/ShiJuan/") + kGrade1));
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    QCOMPARE(Ctl<QComboBox>(s, "cmbgrade")->count(), grades);
    // The first grade is selected whenever there is one; with none, the index is −1.
    QCOMPARE(Ctl<QComboBox>(s, "cmbgrade")->currentIndex(), grades ? 0 : -1);
    QCOMPARE(Ctl<QComboBox>(s, "cmbshijuan")->count(), 0);
    QVERIFY(boxes.boxes().isEmpty());  // nothing said until the start button

    // The screen is shown before the click, so the visibility checks below test that it stays up.
    s->show();
    Ctl<QPushButton>(s, "btn_begin")->click();
    // One information box: the notice text, two carriage returns, then the support line.
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("测试说明！")});
    QCOMPARE(boxes.texts().first(),
             QStringLiteral("当前没有试卷噢，请先添加相应年级的对应试卷！！\r\r") + SupportLine());
    QCOMPARE(boxes.boxes().first().icon, MsgIcon::Information);
    // The start screen stays, and the test room is neither shown nor timing, since both of its
    // timers are still idle.
    QVERIFY(s->isVisible());
    QVERIFY(!set.windows.testRoom()->isVisible());
    QVERIFY(!Ctl<QTimer>(set.windows.testRoom(), "Timer1")->isActive());
    QVERIFY(!Ctl<QTimer>(set.windows.testRoom(), "tim_All")->isActive());
}

// Checks the initial list contents, that changing grade reloads the papers and selects the first
// one, and that the time limit is left alone.
void SplashTest::pickingGradeSelectsFirstPaperAndKeepsTime()
{
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder);
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    // Grades appear in the order of their settings keys, and the first grade's papers are loaded
    // at once.
    QCOMPARE(Items(Ctl<QComboBox>(s, "cmbgrade")), (QStringList{kGrade1, kGrade2}));
    QCOMPARE(Items(Ctl<QComboBox>(s, "cmbshijuan")),
             (QStringList{QStringLiteral("第1套"), QStringLiteral("第2套"), QStringLiteral("第10套")}));
    QCOMPARE(Ctl<QComboBox>(s, "cmbshijuan")->currentIndex(), 0);
    // The time list comes from TimeLimitItems, and one minute is the default.
    QCOMPARE(Items(Ctl<QComboBox>(s, "cmbtime")), TimeLimitItems());
    QCOMPARE(Ctl<QComboBox>(s, "cmbtime")->currentText(), QStringLiteral("1分钟"));

    Ctl<QComboBox>(s, "cmbshijuan")->setCurrentIndex(2);
    Ctl<QComboBox>(s, "cmbtime")->setCurrentIndex(4);
    Ctl<QComboBox>(s, "cmbgrade")->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, since QComboBox emits activated only for user
    // choices, so the test emits it to run the grade handler.
    emit Ctl<QComboBox>(s, "cmbgrade")->activated(1);  // as when the user picks it
    QCOMPARE(Items(Ctl<QComboBox>(s, "cmbshijuan")), (QStringList{QStringLiteral("乘法"), QStringLiteral("加法")}));
    QCOMPARE(Ctl<QComboBox>(s, "cmbshijuan")->currentText(), QStringLiteral("乘法"));
    // Index 4, chosen before the grade change, survives the reload.
    QCOMPARE(Ctl<QComboBox>(s, "cmbtime")->currentIndex(), 4);

    // Back to the first grade: its first paper again, not the one picked before.
    Ctl<QComboBox>(s, "cmbgrade")->setCurrentIndex(0);
    // The first grade's papers are reloaded, so the earlier pick of 第10套 is not remembered.
    emit Ctl<QComboBox>(s, "cmbgrade")->activated(0);
    QCOMPARE(Ctl<QComboBox>(s, "cmbshijuan")->currentText(), QStringLiteral("第1套"));
    QVERIFY(boxes.boxes().isEmpty());
}

// Rows pair each time-list index with the gauge length the test room must start with.
void SplashTest::timeLimitArmsTestRoom_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("ticks");  // 0: no limit, elapsed time counted
    // The expected lengths are exact values per limit; 2分钟 is 1190, not twice the 600 of 1分钟, so
    // they cannot be derived from the minutes.
    QTest::addRow("1分钟") << 0 << 600;
    QTest::addRow("2分钟") << 1 << 1190;
    QTest::addRow("3分钟") << 2 << 1790;
    QTest::addRow("5分钟") << 3 << 2990;
    QTest::addRow("10分钟") << 4 << 5990;
    QTest::addRow("15分钟") << 5 << 8990;
    // The last entry of the time list means no limit; it expects elapsed-time counting instead of
    // a gauge.
    QTest::addRow("不限制") << kNoTimeLimitIndex << 0;
}

// Starts a test from the second grade with each time limit and checks which timer runs and how the
// gauge is set.
void SplashTest::timeLimitArmsTestRoom()
{
    QFETCH(int, index);
    QFETCH(int, ticks);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder);
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    Tfrmtest* room = set.windows.testRoom();
    // The room's controls are made at its first show: shown once without a paper (which
    // it reports), its gauge then hidden as an earlier test may have left it.
    room->show();
    room->hide();
    // Drops the box the room reported when it was shown without a paper, so the check after the
    // click sees only boxes from the start.
    boxes.clear();
    // Hiding the gauge first proves that starting a test makes it visible again.
    Ctl<QProgressBar>(room, "pro_time")->setVisible(false);
    Ctl<QLabel>(room, "lblprograss")->setVisible(false);
    s->show();

    Ctl<QComboBox>(s, "cmbgrade")->setCurrentIndex(1);
    // The handler is called directly, which has the same effect as emitting activated in
    // pickingGradeSelectsFirstPaperAndKeepsTime.
    s->cmbgradeChange();
    Ctl<QComboBox>(s, "cmbtime")->setCurrentIndex(index);
    // A clean start shows no box, loads the chosen paper, hides the start screen and shows the
    // room.
    Ctl<QPushButton>(s, "btn_begin")->click();

    QVERIFY(boxes.boxes().isEmpty());
    // The second grade's first paper by sort order is 乘法, which is the one loaded.
    QCOMPARE(s->paper().path(), folder.file(PaperFile(kGrade2, QStringLiteral("乘法"))));
    QCOMPARE(s->paper().count(), 1);
    QVERIFY(room->isVisible());
    QVERIFY(!s->isVisible());
    // isVisibleTo(room) checks the gauge and its label relative to the room, not to the screen.
    QVERIFY(Ctl<QProgressBar>(room, "pro_time")->isVisibleTo(room));
    QVERIFY(Ctl<QLabel>(room, "lblprograss")->isVisibleTo(room));
    // Timed: Timer1 counts down from a full gauge, and tim_All stays idle.
    if (ticks > 0) {
        QVERIFY(Ctl<QTimer>(room, "Timer1")->isActive());
        QVERIFY(!Ctl<QTimer>(room, "tim_All")->isActive());
        QCOMPARE(Ctl<QProgressBar>(room, "pro_time")->maximum(), ticks);
        QCOMPARE(Ctl<QProgressBar>(room, "pro_time")->value(), ticks);
        QVERIFY(!room->course().untimed());
        QCOMPARE(room->course().ticksLeft(), ticks);
    } else {
        // Untimed: tim_All counts elapsed seconds from zero, and Timer1 stays idle.
        QVERIFY(Ctl<QTimer>(room, "tim_All")->isActive());
        QVERIFY(!Ctl<QTimer>(room, "Timer1")->isActive());
        QVERIFY(room->course().untimed());
        QCOMPARE(room->course().elapsedSeconds(), 0);
    }
    // Both timers are stopped before the guard destroys the windows at the end of the test.
    Ctl<QTimer>(room, "Timer1")->stop();
    Ctl<QTimer>(room, "tim_All")->stop();
}

// Each row makes the first paper unusable after the lists were filled, so the name is still
// offered when the start button is pressed.
void SplashTest::brokenPaperStaysOnStartScreen_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: the file is gone
    QTest::addRow("not_well_formed") << QByteArray("<shijuan><lesson Timu=\"MSsxPQ==\"");
    QTest::addRow("deleted_after_listing") << QByteArray();
    // A single space is not empty, so the file is still written, but it holds no XML document.
    QTest::addRow("empty_file") << QByteArray(" ");
}

// Checks that an unusable paper gives an error box and leaves the start screen, its paper pick and
// its time limit as they were.
void SplashTest::brokenPaperStaysOnStartScreen()
{
    QFETCH(QByteArray, content);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder);
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    s->show();
    Ctl<QComboBox>(s, "cmbtime")->setCurrentIndex(2);
    const QString paper = PaperFile(kGrade1, QStringLiteral("第1套"));
    // Deleting happens after the guard listed the papers, so 第1套 is still selected when the start
    // button is pressed.
    if (content.isEmpty())
        QVERIFY(QFile::remove(folder.file(paper)));
    else
        folder.writeFile(paper, content);

    Ctl<QPushButton>(s, "btn_begin")->click();
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("试卷文件丢失或损坏")});
    QCOMPARE(boxes.texts().first(),
             QStringLiteral("没有找到您选择的试卷（或者是您的试卷结构已经损坏）！\r\r") + SupportLine());
    // Unlike the no-paper notice, a missing or damaged paper is reported with the error icon.
    QCOMPARE(boxes.boxes().first().icon, MsgIcon::Error);
    Tfrmtest* room = set.windows.testRoom();
    QVERIFY(s->isVisible());
    QVERIFY(!room->isVisible());
    QVERIFY(!Ctl<QTimer>(room, "Timer1")->isActive());
    QVERIFY(!Ctl<QTimer>(room, "tim_All")->isActive());
    // The failed start leaves the paper pick and the time index as they were.
    QCOMPARE(Ctl<QComboBox>(s, "cmbshijuan")->currentText(), QStringLiteral("第1套"));
    QCOMPARE(Ctl<QComboBox>(s, "cmbtime")->currentIndex(), 2);
}

// Checks that returning from a test keeps the grade, paper, time and focus, and that the paper is
// read again at the next start.
void SplashTest::returnFromTestKeepsSelections()
{
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder);
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    s->show();
    Ctl<QComboBox>(s, "cmbshijuan")->setCurrentIndex(1);
    // With no limit, the room runs tim_All; it is stopped below before the return is simulated.
    Ctl<QComboBox>(s, "cmbtime")->setCurrentIndex(kNoTimeLimitIndex);
    Ctl<QPushButton>(s, "btn_begin")->click();
    QVERIFY(!s->isVisible());

    // A paper saved meanwhile is not listed until the grade is picked again.
    folder.writeFile(PaperFile(kGrade1, QStringLiteral("第0套")), kPaper);
    // Stopping the timer, hiding the room and showing the start screen again stands for the pupil
    // leaving the test.
    Ctl<QTimer>(set.windows.testRoom(), "tim_All")->stop();
    set.windows.testRoom()->hide();
    s->show();
    QCOMPARE(Ctl<QComboBox>(s, "cmbgrade")->currentText(), kGrade1);
    QCOMPARE(Ctl<QComboBox>(s, "cmbshijuan")->currentText(), QStringLiteral("第2套"));
    // Still three papers: 第0套 was written after the list was filled, and showing the screen does
    // not refill it.
    QCOMPARE(Ctl<QComboBox>(s, "cmbshijuan")->count(), 3);
    QCOMPARE(Ctl<QComboBox>(s, "cmbtime")->currentIndex(), kNoTimeLimitIndex);
    QCOMPARE(s->focusWidget(), Ctl<QLineEdit>(s, "txt_temp"));

    // The paper is read afresh at every start: a change on disk is used at once.
    folder.writeFile(PaperFile(kGrade1, QStringLiteral("第2套")), "<broken");
    // The same paper, now damaged on disk, fails at once, which shows the file is read again at
    // each start.
    Ctl<QPushButton>(s, "btn_begin")->click();
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("试卷文件丢失或损坏")});
}

// Six rows, three buttons by two routes, named for example 系统设置_login.
void SplashTest::administrationButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("passwordOn");
    for (const bool on : {false, true}) {
        const char* route = on ? "login" : "direct";
        QTest::addRow("系统设置_%s", route) << QStringLiteral("系统设置") << on;
        QTest::addRow("试卷管理_%s", route) << QStringLiteral("试卷管理") << on;
        QTest::addRow("试卷输入_%s", route) << QStringLiteral("试卷输入") << on;
    }
}

// Checks each administration button: with the password switch on it opens the login window; with
// it off it runs the target window modally and then lays the screen out again.
void SplashTest::administrationButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, passwordOn);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder);
    QByteArray ini = SettingsFile();
    // Appended at the end of the file, so BPW falls into the [BasicSet] section, which
    // SettingsFile writes last.
    ini.append(passwordOn ? "BPW=1\r\n" : "BPW=0\r\n");
    folder.writeFile(QStringLiteral("Data/self/Set.ini"), ini);
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    const WindowCoordinator& w = set.windows;
    // Maps each row's button name to its tool button and to the window that button must run
    // modally when no password is needed.
    const QMap<QString, QPair<QToolButton*, QWidget*>> routes = {
        {QStringLiteral("系统设置"), {Ctl<QToolButton>(s, "btnsystem"), w.systemSettings()}},
        {QStringLiteral("试卷管理"), {Ctl<QToolButton>(s, "btnset"), w.paperManagement()}},
        {QStringLiteral("试卷输入"), {Ctl<QToolButton>(s, "btntestmodify"), w.paperEditor()}},
    };
    s->show();
    QList<QWidget*> modal;
    // The administration window changes the start title while it is open.
    setModalRunner([&](QWidget* window) {
        // The runner only records the window, so no real modal loop blocks the test.
        modal << window;
        // Changing the title inside the runner shows whether the screen reads the title again
        // after the modal window returns.
        set.windows.settings().loaded.StartTitle = QStringLiteral("新的标题");
    });
    Ctl<QComboBox>(s, "cmbtime")->setCurrentIndex(3);
    Ctl<TitleText>(s, "txt_name")->move(0, 0);  // disturbed, so a new layout shows

    // One click per row; no message box is expected on either route.
    routes[button].first->click();
    QVERIFY(boxes.boxes().isEmpty());
    // Password route: nothing is run modally, and the login window opens with its button labelled
    // after the target. The start screen stays up and is not laid out again yet.
    if (passwordOn) {
        QVERIFY(modal.isEmpty());
        QVERIFY(w.login()->isVisible());
        QCOMPARE(Ctl<QPushButton>(w.login(), "btnbegin")->text(), button);
        QVERIFY(s->isVisible());
        QCOMPARE(Ctl<TitleText>(s, "txt_name")->pos(), QPoint(0, 0));  // not laid out again yet
    } else {
        // Direct route: exactly the target window was run. Afterwards the new title is shown and
        // the title is laid out again: (768 − 89) / 2 − 120 = 219 at full screen.
        QCOMPARE(modal, QList<QWidget*>{routes[button].second});
        QVERIFY(!w.login()->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("新的标题"));
        QCOMPARE(Ctl<TitleText>(s, "txt_name")->text(), QStringLiteral("新的标题"));
        QCOMPARE(Ctl<TitleText>(s, "txt_name")->y(), (s->height() - 89) / 2 - 120);
    }
    // Both routes keep the time limit that was chosen earlier.
    QCOMPARE(Ctl<QComboBox>(s, "cmbtime")->currentIndex(), 3);
}

// Checks that the password switch is read from the settings store at each press, not only when the
// windows start.
void SplashTest::passwordSwitchIsReadAtEveryPress()
{
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder);
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    int modalRuns = 0;
    setModalRunner([&](QWidget*) { ++modalRuns; });

    // BPW is absent from the settings, so the first press goes straight to the modal window.
    s->btnsystemClick();
    QCOMPARE(modalRuns, 1);
    // Switched on by the system settings window while the program runs.
    set.windows.settings().store.writeText(QStringLiteral("BasicSet"), QStringLiteral("BPW"), QStringLiteral("1"));
    // After BPW=1 is written, the next press opens the login window instead, and the modal count
    // stays 1.
    s->btnsetClick();
    QCOMPARE(modalRuns, 1);
    QVERIFY(set.windows.login()->isVisible());
    QCOMPARE(Ctl<QPushButton>(set.windows.login(), "btnbegin")->text(), QStringLiteral("试卷管理"));
    set.windows.login()->hide();
    // After BPW is switched off again, the third button runs modally once more and the login
    // window stays hidden.
    set.windows.settings().store.writeText(QStringLiteral("BasicSet"), QStringLiteral("BPW"), QStringLiteral("0"));
    s->btntestmodifyClick();
    QCOMPARE(modalRuns, 2);
    QVERIFY(!set.windows.login()->isVisible());
}

// Only a key equal to FirstGuid in any case with the exact value 1 arms the guide.
void SplashTest::firstUseGuide_data()
{
    QTest::addColumn<QByteArray>("marker");  // the FirstGuid line, empty for none
    QTest::addColumn<bool>("shown");
    QTest::addRow("marker_1") << QByteArray("FirstGuid=1\r\n") << true;
    // The key is matched without regard to case.
    QTest::addRow("lower_case_key") << QByteArray("firstguid=1\r\n") << true;
    QTest::addRow("already_shown") << QByteArray("FirstGuid=2\r\n") << false;
    QTest::addRow("zero") << QByteArray("FirstGuid=0\r\n") << false;
    QTest::addRow("missing") << QByteArray() << false;
    // 1a is not read as 1, so a value with trailing text does not arm the guide.
    QTest::addRow("one_with_text") << QByteArray("FirstGuid=1a\r\n") << false;
}

// Checks when the guide is armed, that the marker is rewritten at once, and that the guide waits
// until the start screen is visible.
void SplashTest::firstUseGuide()
{
    QFETCH(QByteArray, marker);
    QFETCH(bool, shown);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder, QString::fromUtf8(marker));
    const QByteArray before = folder.readFile(QStringLiteral("Data/self/Set.ini"));
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    QVERIFY(boxes.boxes().isEmpty());  // not before the message loop runs
    // The single-shot 100 ms timer is always set up, but it runs only when the marker asks for the
    // guide.
    QCOMPARE(Ctl<QTimer>(s, "tim_reg")->isActive(), shown);
    QCOMPARE(Ctl<QTimer>(s, "tim_reg")->interval(), 100);
    QVERIFY(Ctl<QTimer>(s, "tim_reg")->isSingleShot());

    // Read right after construction, before the guide is shown, so the marker is already rewritten
    // by then.
    const QByteArray after = folder.readFile(QStringLiteral("Data/self/Set.ini"));
    if (!shown) {
        // Without a guide the settings file is left byte for byte as it was.
        QCOMPARE(after, before);
        return;
    }
    // Exactly one key line remains, whatever its case, and it holds 2; the rewrite does not add a
    // second line beside the old one.
    QCOMPARE(CountLines(after, QStringLiteral("^firstguid=")), 1);
    QCOMPARE(CountLines(after, QStringLiteral("^firstguid=2\\r?$")), 1);
    // Other keys survive the rewrite.
    QCOMPARE(CountLines(after, QStringLiteral("^GradeName3=")), 1);  // the rest is kept

    // Fired before the start screen is up (inside another window's box at start-up):
    // it waits rather than showing the guide over nothing.
    s->tim_regTimer();
    QVERIFY(boxes.boxes().isEmpty());
    QVERIFY(Ctl<QTimer>(s, "tim_reg")->isActive());

    // Once the screen is visible, the same call shows the guide and leaves the timer stopped.
    s->show();
    s->tim_regTimer();
    QVERIFY(!Ctl<QTimer>(s, "tim_reg")->isActive());
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("如何设置自己的题库？")});
    QCOMPARE(boxes.boxes().first().icon, MsgIcon::Information);
    QCOMPARE(boxes.texts().first(),
             QStringLiteral("第1次使用软件，按下面三步，轻松出题！\r\r"
                            "1、先通过右上角的【系统设置】，增加您需要的年级。\r\r"
                            "2、然后通过【试卷管理】，添加相应年级的试卷。\r\r"
                            "3、最后再通过【试卷输入】，输入相应试卷中的题目即可！"));
}

// Uses the real timer and a second start to check that the guide appears once in all.
void SplashTest::firstUseGuideShownOnlyOnce()
{
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder, QStringLiteral("FirstGuid=1\r\n"));
    ScriptedMessageBoxes boxes;
    {
        WindowSetGuard set;
        // Showing the screen lets the armed 100 ms timer fire through the event loop.
        set.splash()->show();
        // The real timer, once: it must fire a single time even though the box's own
        // event loop runs while it is open.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 5000);
        // A further 250 ms gives a second firing time to show up before the count is checked
        // again.
        QTest::qWait(250);
        QCOMPARE(boxes.boxes().size(), 1);
    }
    // The second guard reads the rewritten marker 2, so its timer is not armed; the shared boxes
    // object still holds only the first box.
    WindowSetGuard next;  // the next start
    QVERIFY(!Ctl<QTimer>(next.splash(), "tim_reg")->isActive());
    QCOMPARE(boxes.boxes().size(), 1);
}

// Two ways to make the settings unreadable: the whole self folder is gone, or Set.ini exists but
// is a directory.
void SplashTest::unusableSettingsAreReported_data()
{
    QTest::addColumn<bool>("folderMissing");  // else the settings file is a folder
    QTest::addRow("self_folder_missing") << true;
    QTest::addRow("settings_file_is_a_folder") << false;
}

void SplashTest::unusableSettingsAreReported()
{
    QFETCH(bool, folderMissing);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder);
    // The self folder with Set.ini is removed in both rows.
    const QString self = folder.file(QStringLiteral("Data/self"));
    QVERIFY(QDir(self).removeRecursively());
    if (!folderMissing)
        QVERIFY(QDir().mkpath(self + QStringLiteral("/Set.ini")));
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    // The error is reported while the windows are constructed, before the screen is shown.
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("程序配置出错！")});
    QCOMPARE(boxes.texts().first(),
             QStringLiteral("没有载入配置文件！\r\r请重新安装软件！\r\r") + SupportLine());
    QCOMPARE(boxes.boxes().first().icon, MsgIcon::Information);
    // Goes on with nothing loaded: no title, windowed form, no grades (the grade folders
    // on disk are not listed without the settings file).
    QCOMPARE(set.windows.settings().store.path(), folder.file(QStringLiteral("Data/self/Set.ini")));
    QCOMPARE(set.windows.settings().loaded.StartTitle, QString());
    QVERIFY(!set.windows.settings().loaded.FullScreenStart);
    QVERIFY(s->windowFlags() & Qt::WindowTitleHint);
    QCOMPARE(Ctl<QComboBox>(s, "cmbgrade")->count(), 0);
    QVERIFY(!Ctl<QTimer>(s, "tim_reg")->isActive());
    // With no grades, the start button falls through to the no-paper notice, which is the last
    // caption after the configuration error.
    s->show();
    Ctl<QPushButton>(s, "btn_begin")->click();
    QCOMPARE(boxes.captions().last(), QStringLiteral("测试说明！"));
}

// The system settings window refills the lists after its changes; when the last grade
// is gone, the papers of the deleted grade must not stay listed.
void SplashTest::refillAfterEveryGradeWasDeleted()
{
    // Deletes the grade keys from the store one by one and refills the lists after each deletion.
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteTwoGrades(folder);
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    // The second grade is selected before its key is deleted, so the refill must move to a grade
    // that still exists.
    Ctl<QComboBox>(s, "cmbgrade")->setCurrentIndex(1);
    s->cmbgradeChange();
    Ctl<QComboBox>(s, "cmbtime")->setCurrentIndex(5);
    set.windows.settings().store.deleteKey(QStringLiteral("GradeSet"), QStringLiteral("GradeName3"));
    // Refilling leaves only the first grade and selects that grade's first paper.
    s->RefillGrades();
    QCOMPARE(Items(Ctl<QComboBox>(s, "cmbgrade")), QStringList{kGrade1});
    QCOMPARE(Ctl<QComboBox>(s, "cmbshijuan")->currentText(), QStringLiteral("第1套"));

    set.windows.settings().store.deleteKey(QStringLiteral("GradeSet"), QStringLiteral("GradeName1"));
    // With no grade left, both lists empty and the grade index is −1.
    s->RefillGrades();
    QCOMPARE(Ctl<QComboBox>(s, "cmbgrade")->count(), 0);
    QCOMPARE(Ctl<QComboBox>(s, "cmbgrade")->currentIndex(), -1);
    QCOMPARE(Ctl<QComboBox>(s, "cmbshijuan")->count(), 0);
    // The time limit chosen before the deletions is kept through both refills.
    QCOMPARE(Ctl<QComboBox>(s, "cmbtime")->currentIndex(), 5);
    s->show();
    // Starting now gives the no-paper notice, not an attempt to load a paper of the deleted grade.
    Ctl<QPushButton>(s, "btn_begin")->click();
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("测试说明！")});
}

// Three background cases: a real JPEG, no file, and a file that is not a picture.
void SplashTest::background_data()
{
    QTest::addColumn<QByteArray>("file");  // empty: no file
    QTest::addColumn<bool>("fromFile");
    // A small 64 by 36 picture filled with a strong red is encoded in memory, so the test does not
    // depend on a picture file.
    QByteArray jpeg;
    {
        QImage img(64, 36, QImage::Format_RGB32);
        img.fill(QColor(200, 30, 30));
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPG");
    }
    QTest::addRow("picture") << jpeg << true;
    QTest::addRow("missing") << QByteArray() << false;
    // Text under the picture's file name cannot be decoded, so the built-in picture must be used.
    QTest::addRow("not_a_picture") << QByteArray("GIF? no, just text") << false;
}

// Checks where the background comes from and that it is shown at the window size.
void SplashTest::background()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, fromFile);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    // The empty row writes nothing, so the file does not exist.
    if (!file.isEmpty())
        folder.writeFile(QStringLiteral("Data/bg/begin.jpg"), file);
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    s->SizeToScreen(QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 728));
    s->FormShow();
    QVERIFY(boxes.boxes().isEmpty());
    // Reports whether the shown picture was decoded from the file rather than built in.
    QCOMPARE(s->backgroundFromFile(), fromFile);
    // Decoded at the shown size, whichever picture it is.
    const QImage shown = Ctl<QLabel>(s, "imgbg")->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(1366, 768));
    // The middle pixel (683, 384) must stay clearly red; the loose bounds allow for the colour
    // shifts of JPEG encoding.
    const QColor middle = shown.pixelColor(683, 384);
    if (fromFile)
        QVERIFY2(middle.red() > 150 && middle.green() < 90, qPrintable(middle.name()));
    else
        QCOMPARE(shown, FallbackBackground(QSize(1366, 768)));
}

// With a picture cache, the first start decodes the picture and keeps it after its first
// paint; the next start shows the kept copy, the same pixels. Only a picture that was
// shown is kept.
void SplashTest::backgroundKeptInCache()
{
    // A temporary cache folder is removed when the test ends; the first start fills it, and the
    // second start reads from it.
    QFETCH(QByteArray, file);
    QFETCH(bool, fromFile);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    if (!file.isEmpty())
        folder.writeFile(QStringLiteral("Data/bg/begin.jpg"), file);
    const QString picture = folder.file(QStringLiteral("Data/bg/begin.jpg"));
    const QTemporaryDir cacheFolder;
    const PictureCache cache(cacheFolder.path());
    const QSize screen(1366, 768);
    ScriptedMessageBoxes boxes;

    QImage first;
    {
        WindowSetGuard set;
        Tfrmsplash* s = set.splash();
        // The cache is set before FormShow, which is when the picture is loaded.
        s->setPictureCache(&cache);
        s->SizeToScreen(QRect(QPoint(0, 0), screen), QRect(QPoint(0, 0), screen));
        s->FormShow();
        QCOMPARE(s->backgroundFromFile(), fromFile);
        first = Ctl<QLabel>(s, "imgbg")->pixmap().toImage();
        // Asks the screen to keep its shown background in the cache.
        s->keepBackgroundInCache();
        // Waiting for every job queued on the global pool means any cache write has finished
        // before the file is checked.
        QThreadPool::globalInstance()->waitForDone();
    }
    // A cache file exists only when the picture came from the file; the built-in picture is never
    // written there.
    QCOMPARE(QFileInfo::exists(cache.fileFor(picture, screen)), fromFile);
    // The cache reports the hit only in the same case.
    QCOMPARE(cache.load(picture, screen).fromCache, fromFile);

    // The second start decodes nothing new; it must show exactly the pixels the first start
    // showed.
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    s->setPictureCache(&cache);
    s->SizeToScreen(QRect(QPoint(0, 0), screen), QRect(QPoint(0, 0), screen));
    s->FormShow();
    QCOMPARE(s->backgroundFromFile(), fromFile);
    QCOMPARE(Ctl<QLabel>(s, "imgbg")->pixmap().toImage(), first);
    QVERIFY(boxes.boxes().isEmpty());
}

// Checks that clicking the help notice opens the local help page and that the page meets its
// content rules.
void SplashTest::helpLabelOpensLocalPage()
{
    // The default folder copies the installed data, so the help page exists.
    TempProgramFolder folder;  // the installed data folder, help page included
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    QList<QUrl> opened;
    // The opener only records the URL and reports success, so no browser starts.
    setBrowserOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    s->show();
    // The pointing-hand cursor marks the notice as clickable.
    QCOMPARE(Ctl<QLabel>(s, "lblstate")->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(Ctl<QLabel>(s, "lblstate"), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().isLocalFile());
    const QString page = opened.first().toLocalFile();
    // Canonical paths make the comparison immune to symbolic links or extra path steps in either
    // path.
    QCOMPARE(QFileInfo(page).canonicalFilePath(),
             QFileInfo(folder.file(QStringLiteral("Data/help/index.html"))).canonicalFilePath());

    // The page works offline and names every step a teacher needs.
    QFile f(page);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // The page must hold no web links, so it works without a network.
    QVERIFY(!html.contains(QStringLiteral("http://")) && !html.contains(QStringLiteral("https://")));
    for (const QString& word : {QStringLiteral("系统设置"), QStringLiteral("试卷管理"),
                                QStringLiteral("试卷输入"), QStringLiteral("分数线题"),
                                QStringLiteral("字母方程题"), QStringLiteral("计时开始")})
        QVERIFY2(html.contains(word), qPrintable(word));
}

// Screen sizes and modes to render, plus one row without installed data to show the built-in
// picture and empty lists.
void SplashTest::renderStartScreen_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("installedData");  // false: no picture, no grades
    QTest::addRow("full_1366x768") << true << QSize(1366, 768) << true;
    QTest::addRow("windowed_1366x768") << false << QSize(1366, 768) << true;
    QTest::addRow("full_1920x1080") << true << QSize(1920, 1080) << true;
    QTest::addRow("windowed_1920x1080") << false << QSize(1920, 1080) << true;
    QTest::addRow("built_in_picture_1366x768") << true << QSize(1366, 768) << false;
    // The smallest size; there, the overlap checks for the options strip are skipped.
    QTest::addRow("small_1024x600") << true << QSize(1024, 600) << true;
}

// Renders the screen with the installed data folder, for looking at it
// (ZENTARO_SHOTS); at every size every control stays inside the window.
void SplashTest::renderStartScreen()
{
    // Renders the start screen for each row and checks that every main control lies inside the
    // window.
    QFETCH(bool, fullScreen);
    QFETCH(QSize, screen);
    QFETCH(bool, installedData);
    TempProgramFolder folder(installedData ? TempProgramFolder::CopyOfData
                                           : TempProgramFolder::EmptyData);
    ScriptedMessageBoxes boxes;
    WindowSetGuard set;
    Tfrmsplash* s = set.splash();
    // Set after the settings are loaded but before sizing, so each row chooses full-screen or
    // windowed without a settings file.
    set.windows.settings().loaded.FullScreenStart = fullScreen;
    // The work area is 40 lower than the screen, as for a task bar at the bottom.
    s->SizeToScreen(QRect(QPoint(0, 0), screen), QRect(0, 0, screen.width(), screen.height() - 40));
    s->show();
    const QRect inside = s->rect();
    // Each listed control's geometry must lie within the window's client rectangle; on failure,
    // the message names the control and its size.
    for (QWidget* c : QList<QWidget*>{Ctl<TitleText>(s, "txt_name"), Ctl<QToolButton>(s, "btnsystem"), Ctl<QToolButton>(s, "btnexit"), Ctl<QLabel>(s, "lblgrade"), Ctl<QComboBox>(s, "cmbgrade"),
                                      Ctl<QComboBox>(s, "cmbtime"), Ctl<QPushButton>(s, "btn_begin"), Ctl<QLabel>(s, "lblstate"), Ctl<OptionsStrip>(s, "pnloptions")})
        QVERIFY2(inside.contains(c->geometry()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4×%5 in %6×%7")
                                .arg(c->objectName()).arg(c->x()).arg(c->y()).arg(c->width())
                                .arg(c->height()).arg(inside.width()).arg(inside.height())));
    // The options strip keeps off the start button and the help notice.
    if (screen.width() >= 1366) {
        // Only at 1366 wide and up must the options strip keep off the start button and the
        // notice; narrower rows check only containment.
        QVERIFY(!Ctl<OptionsStrip>(s, "pnloptions")->geometry().intersects(Ctl<QPushButton>(s, "btn_begin")->geometry()));
        QVERIFY(!Ctl<OptionsStrip>(s, "pnloptions")->geometry().intersects(Ctl<QLabel>(s, "lblstate")->geometry()));
    }
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    // The data tag names the image, so each row writes its own file.
    RenderToPng(s, QStringLiteral("splash_") + tag);
    // The open paper list is rendered only when there are papers and the screenshot environment
    // variable is set.
    if (Ctl<QComboBox>(s, "cmbshijuan")->count() > 0 && !qEnvironmentVariableIsEmpty("ZENTARO_SHOTS")) {
        Ctl<QComboBox>(s, "cmbshijuan")->showPopup();
        RenderToPng(Ctl<QComboBox>(s, "cmbshijuan")->view()->window(), QStringLiteral("splash_list_") + tag);
        // Closing the popup again leaves no open list behind after the test.
        Ctl<QComboBox>(s, "cmbshijuan")->hidePopup();
    }
}

// Creates the application object and runs every private slot of SplashTest.
QTEST_MAIN(SplashTest)
#include "splash_test.moc"
