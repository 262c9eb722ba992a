/*
 * Shows the recorded tests in one table, narrowed by pupil, grade, paper and an optional date
 * range. For the chosen pupil it also draws a progress chart and a count of mistake causes. From
 * the listed or selected tests it starts practice of wrong answers or of a pupil's mistake book,
 * saves those questions as a paper, exports CSV, prints, deletes records, and renames or merges
 * pupils. The controls are built on the first show, and `prepare()` sets read-only mode and the
 * pupil to preselect before each show. `FormShow` then refills the filters and calls `refresh`,
 * while `filling_` keeps combo-box rebuilds from triggering a refresh for every item. Practice
 * requests, paper changes and pupil changes leave the window only as signals.
 */
#include "windows/uhistory.h"

#include "drill/mistakebook.h"
#include "drill/mistakepaper.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/print.h"
#include "results/testtable.h"
#include "store/paper.h"
#include "store/paperwriter.h"
#include "windows/controlnames.h"
#include "windows/look.h"
#include "windows/progresschart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Serves as both the window title and the title of every message box this window shows.
const QString kCaption = QStringLiteral("成绩记录");
const QString kAllPupils = QStringLiteral("全部同学");
const QString kAllGrades = QStringLiteral("全部年级");
const QString kAllPapers = QStringLiteral("全部试卷");
// The date range starts this many days before today and ends today; it only filters once the date
// box is ticked.
constexpr int kDefaultDays = 30;
// Height of the chart on the printed sheet, given to the `SheetFigure` alongside the painter
// callback.
constexpr double kChartHeightMm = 79;

// Every control uses this one pixel-sized family, so text fits the fixed geometries below.
QFont UiFont(int pixels, bool bold = false)
{
    return PixelFont(QStringLiteral("微软雅黑"), pixels, bold);
}

QLabel* Caption(QWidget* parent, const QString& text, const QRect& geometry)
{
    // Right-aligned so each caption sits flush against the control placed just to its right.
    return MakeLabel(parent, text, geometry, UiFont(16, true), QColor(0x10, 0x30, 0x40), Qt::AlignRight | Qt::AlignVCenter);
}

QPushButton* Button(QWidget* parent, const QString& text, const QRect& geometry, const QString& hint)
{
    auto* b = new QPushButton(text, parent);
    b->setGeometry(geometry);
    b->setFont(UiFont(16));
    b->setToolTip(hint);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: #F4FAFC; color: #103040; border: 1px solid #3E7F99; border-radius: 4px; }"
        "QPushButton:hover { background: #FFFFFF; border-color: #1F6F8B; }"
        "QPushButton:pressed { background: #D6ECF4; }"
        "QPushButton:disabled { color: #8AA0A8; border-color: #9CB8C4; }"));
    return b;
}

// Non-editable filter box whose tooltip follows its current text, so a name cut off by the box
// width can still be read on hover.
QComboBox* FilterList(QWidget* parent, const QRect& geometry)
{
    auto* c = new QComboBox(parent);
    c->setGeometry(geometry);
    c->setFont(UiFont(15));
    c->setEditable(false);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box itself is the context object, so the connection ends when the box is destroyed.
    QObject::connect(c, &QComboBox::currentTextChanged, c, &QWidget::setToolTip);
    return c;
}

QDateEdit* DateBox(QWidget* parent, const QRect& geometry, const QDate& date)
{
    auto* d = new QDateEdit(date, parent);
    d->setGeometry(geometry);
    d->setFont(UiFont(15));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

// The chosen pupil's chart on the printed page, drawn as on the screen at the page's width.
SheetFigure HistoryChartFigure(const QList<ProgressPoint>& points)
{
    // With no points the function returns a default-constructed figure instead of a chart.
    if (points.isEmpty())
        return {};
    constexpr qreal kWidth = 720;  // the chart as on a screen, scaled to the page
    constexpr qreal kHeight = 300;
    // The lambda holds its own copy of the points and lays the chart out in a fixed 720×300 space
    // scaled to the page area; for example, an area 360 wide and 150 high gives a scale of 0.5
    // both ways.
    return {[points](QPainter& painter, const QRectF& area) {
                painter.translate(area.topLeft());
                painter.scale(area.width() / kWidth, area.height() / kHeight);
                PaintProgressChart(painter, QRectF(0, 0, kWidth, kHeight), points, QString());
            },
            kChartHeightMm};
}

QString ShownPupil(const std::optional<QString>& pupil)
{
    // No pupil filter means the print heading shows the "all pupils" text.
    return pupil ? PupilDisplayName(*pupil) : kAllPupils;
}

} // namespace

TfrmHistory::TfrmHistory(ResultsDatabase& results, QWidget* parent)
    : QDialog(parent)
    , results_(results)
{
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // The size matches the main panel built later, which is 1232×682 placed at (4,4), leaving a
    // 4-pixel border on each side.
    setFixedSize(1240, 690);
    setModal(true);
}

// Building here covers both `show()` and `exec()`, so the controls exist before any show handling;
// `FormShow` keeps its own guard as well.
void TfrmHistory::setVisible(bool visible)
{
    // The controls are made when the window is first shown.
    if (visible && !built_)
        buildControls();
    QDialog::setVisible(visible);
}

void TfrmHistory::buildControls()
{
    // Set first so that a nested visibility change cannot build the controls a second time.
    built_ = true;
    FillBackground(this, QColor(0x40, 0x80, 0x80));
    QFrame* pnlmain = MakePanel(this, QRect(4, 4, 1232, 682));

    auto* lblpupil = Caption(pnlmain, QStringLiteral("姓名："), QRect(8, 12, 58, 32));
    cmbpupil = FilterList(pnlmain, QRect(68, 12, 150, 32));
    auto* lblgrade = Caption(pnlmain, QStringLiteral("年级："), QRect(226, 12, 58, 32));
    cmbgrade = FilterList(pnlmain, QRect(286, 12, 130, 32));
    auto* lblpaper = Caption(pnlmain, QStringLiteral("试卷："), QRect(424, 12, 58, 32));
    cmbpaper = FilterList(pnlmain, QRect(484, 12, 210, 32));
    chkdate = new QCheckBox(QStringLiteral("日期："), pnlmain);
    chkdate->setGeometry(708, 12, 78, 32);
    chkdate->setFont(UiFont(16, true));
    chkdate->setToolTip(QStringLiteral("勾选后只列出这段日期内的测试"));
    const QDate today = QDate::currentDate();
    datefrom = DateBox(pnlmain, QRect(786, 12, 132, 32), today.addDays(-kDefaultDays));
    auto* lblto = MakeLabel(pnlmain, QStringLiteral("至"), QRect(918, 12, 26, 32), UiFont(16), Qt::black,
                            Qt::AlignCenter);
    dateto = DateBox(pnlmain, QRect(944, 12, 132, 32), today);
    lblcount = MakeLabel(pnlmain, QString(), QRect(1084, 12, 136, 32), UiFont(15), QColor(0x10, 0x30, 0x40),
                         Qt::AlignRight | Qt::AlignVCenter);

    LVtests = new QTableView(pnlmain);
    LVtests->setGeometry(12, 56, 800, 520);
    // The view sees only the proxy, so every proxy index must be mapped back to a source row
    // before `model_->test()` is called.
    model_ = new TestTableModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // Sorting uses the model's `Qt::UserRole` data rather than the displayed text.
    sorted_->setSortRole(Qt::UserRole);
    LVtests->setModel(sorted_);
    LVtests->setFont(UiFont(14));
    LVtests->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVtests->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LVtests->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVtests->setAlternatingRowColors(true);
    LVtests->setWordWrap(false);
    LVtests->setSortingEnabled(true);
    // Newest tests are listed first until the user clicks another header.
    LVtests->sortByColumn(int(TestColumn::Date), Qt::DescendingOrder);
    LVtests->verticalHeader()->hide();
    LVtests->verticalHeader()->setDefaultSectionSize(24);
    LVtests->setToolTip(QStringLiteral("双击一次测试，看它的每一道题"));
    QHeaderView* header = LVtests->horizontalHeader();
    header->setFont(UiFont(14, true));
    // This array needs exactly `kTestColumnCount` entries, in the model's column order.
    const int widths[kTestColumnCount] = {128, 62, 60, 120, 44, 44, 58, 72, 80, 100};
    for (int c = 0; c < kTestColumnCount; ++c)
        header->resizeSection(c, widths[c]);
    header->setStretchLastSection(true);
    LVtests->setStyleSheet(QStringLiteral(
        "QTableView { background: white; alternate-background-color: #EEF6F9; color: black;"
        " gridline-color: #C9DDE5; border: 1px solid #3E7F99; selection-background-color: #1F6F8B;"
        " selection-color: white; }"
        "QHeaderView::section { background: #D6ECEC; color: #204040; border: none;"
        " border-right: 1px solid #9CC8C8; border-bottom: 1px solid #9CC8C8; padding: 3px; }"));

    chart = new ProgressChart(pnlmain);
    chart->setGeometry(824, 56, 396, 270);
    auto* lblcausetitle = MakeLabel(pnlmain, QStringLiteral("错因统计："), QRect(824, 334, 396, 26), UiFont(16, true),
                                    QColor(0x10, 0x30, 0x40));
    lblcauses = MakeLabel(pnlmain, QString(), QRect(824, 362, 396, 84), UiFont(15), Qt::black,
                          Qt::AlignLeft | Qt::AlignTop);
    lblcauses->setWordWrap(true);
    lblcauses->setMargin(6);
    lblcauses->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; border: 1px solid #3E7F99; }"));

    lblrename = MakeLabel(pnlmain, QStringLiteral("改名或合并到："), QRect(824, 458, 124, 32), UiFont(16, true),
                          QColor(0x10, 0x30, 0x40));
    txtnewname = MakeEdit(pnlmain, QRect(950, 458, 144, 32), UiFont(16), true, false);
    txtnewname->setMaxLength(40);
    txtnewname->setPlaceholderText(QStringLiteral("新的姓名"));
    btnrename = Button(pnlmain, QStringLiteral("改  名"), QRect(1100, 458, 120, 34),
                       QStringLiteral("把所选同学改成新的姓名；新姓名已有记录时，两人的记录合并"));
    btndelpupil = Button(pnlmain, QStringLiteral("删除该同学"), QRect(1100, 500, 120, 34),
                         QStringLiteral("删除所选同学的全部测试记录"));

    btnpractice = Button(pnlmain, QStringLiteral("错题重练"), QRect(12, 590, 128, 40),
                         QStringLiteral("把选中测试里做错的题再练一遍"));
    btnbook = Button(pnlmain, QStringLiteral("错题本重练"), QRect(148, 590, 140, 40),
                     QStringLiteral("练这位同学错题本里还没有掌握的题"));
    btnsavepaper = Button(pnlmain, QStringLiteral("保存为错题卷"), QRect(296, 590, 150, 40),
                          QStringLiteral("把这些错题保存为本年级的一份试卷，可以编辑和打印"));
    btnexport = Button(pnlmain, QStringLiteral("导出 CSV"), QRect(454, 590, 118, 40),
                       QStringLiteral("把列出的测试保存为表格文件，Excel 和 WPS 都能打开"));
    btnprint = Button(pnlmain, QStringLiteral("打印 / PDF"), QRect(580, 590, 118, 40),
                      QStringLiteral("预览、打印列出的测试，或保存为 PDF"));
    btndelete = Button(pnlmain, QStringLiteral("删除记录"), QRect(706, 590, 106, 40),
                       QStringLiteral("删除选中的测试记录"));
    btnclose = Button(pnlmain, QStringLiteral("关  闭"), QRect(1100, 590, 120, 40), QStringLiteral("关闭本窗口"));
    auto* lblhint = MakeLabel(pnlmain,
                              QStringLiteral("选中测试后，“错题重练”练其中做错的题；“错题本重练”练这位同学还没有"
                                             "掌握的错题（在练习中连续答对两次才算掌握）。"),
                              QRect(12, 640, 1208, 30), UiFont(14), QColor(0x20, 0x40, 0x50));

    // Gives each control its object name, so it can be found by name.
    NameControls({{lblpupil, "lblpupil"}, {cmbpupil, "cmbpupil"}, {lblgrade, "lblgrade"}, {cmbgrade, "cmbgrade"},
                  {lblpaper, "lblpaper"}, {cmbpaper, "cmbpaper"}, {chkdate, "chkdate"}, {datefrom, "datefrom"},
                  {lblto, "lblto"}, {dateto, "dateto"}, {lblcount, "lblcount"}, {LVtests, "LVtests"},
                  {chart, "chart"}, {lblcausetitle, "lblcausetitle"}, {lblcauses, "lblcauses"},
                  {lblrename, "lblrename"}, {txtnewname, "txtnewname"}, {btnrename, "btnrename"},
                  {btndelpupil, "btndelpupil"}, {btnpractice, "btnpractice"}, {btnbook, "btnbook"},
                  {btnsavepaper, "btnsavepaper"}, {btnexport, "btnexport"}, {btnprint, "btnprint"},
                  {btndelete, "btndelete"}, {btnclose, "btnclose"}, {lblhint, "lblhint"}});

    // `fillFilters` and `fillPapers` clear and re-add combo items, which fires index changes;
    // `filling_` keeps those from running `refresh` for each item.
    const auto refilter = [this] {
        if (!filling_)
            refresh();
    };
    connect(cmbpupil, &QComboBox::currentIndexChanged, this, refilter);
    // The paper list depends on the grade, so it is rebuilt before the table is refiltered.
    connect(cmbgrade, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_)
            return;
        fillPapers();
        refresh();
    });
    connect(cmbpaper, &QComboBox::currentIndexChanged, this, refilter);
    connect(chkdate, &QCheckBox::toggled, this, refilter);
    // Changing a date while the date box is unticked changes no result, so no refresh runs.
    connect(datefrom, &QDateEdit::dateChanged, this, [this, refilter] {
        if (chkdate->isChecked())
            refilter();
    });
    connect(dateto, &QDateEdit::dateChanged, this, [this, refilter] {
        if (chkdate->isChecked())
            refilter();
    });
    connect(LVtests, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { showQuestions(sorted_->mapToSource(index).row()); });
    // The enabled state of most buttons depends on the current selection.
    connect(LVtests->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });
    connect(btnpractice, &QPushButton::clicked, this, &TfrmHistory::btnpracticeClick);
    connect(btnbook, &QPushButton::clicked, this, &TfrmHistory::btnbookClick);
    connect(btnsavepaper, &QPushButton::clicked, this, &TfrmHistory::btnsavepaperClick);
    connect(btnexport, &QPushButton::clicked, this, &TfrmHistory::btnexportClick);
    connect(btnprint, &QPushButton::clicked, this, &TfrmHistory::btnprintClick);
    connect(btndelete, &QPushButton::clicked, this, &TfrmHistory::btndeleteClick);
    connect(btndelpupil, &QPushButton::clicked, this, &TfrmHistory::btndelpupilClick);
    connect(btnrename, &QPushButton::clicked, this, &TfrmHistory::btnrenameClick);
    // Pressing Enter in the name box does the same as the rename button.
    connect(txtnewname, &QLineEdit::returnPressed, this, &TfrmHistory::btnrenameClick);
    connect(btnclose, &QPushButton::clicked, this, &QDialog::close);
}

// Call this before showing the window: `readOnly_` is read in `FormShow`, and `wantedPupil_` is
// used once by the next `fillFilters` and then cleared.
void TfrmHistory::prepare(bool readOnly, const std::optional<QString>& pupil)
{
    readOnly_ = readOnly;
    wantedPupil_ = pupil;
}

void TfrmHistory::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for rebuild the lists; a spontaneous show, such as one from the
    // window system, keeps the current filters and rows.
    if (!event->spontaneous())
        FormShow();
}

void TfrmHistory::FormShow()
{
    if (!built_)
        buildControls();
    // Centres the window on the screen's available area. `std::max(0, …)` keeps the top-left
    // corner inside that area when the window is larger. For example, a 1366×728 area and a
    // 1256×728 frame give x = 55 and y = 0.
    if (const QScreen* s = screen()) {
        const QSize outer = frameGeometry().size();
        const QRect area = s->availableGeometry();
        move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
             area.y() + std::max(0, (area.height() - outer.height()) / 2));
    }
    // Read-only mode hides every control that changes records or writes a paper.
    for (QWidget* w : {static_cast<QWidget*>(lblrename), static_cast<QWidget*>(txtnewname),
                       static_cast<QWidget*>(btnrename), static_cast<QWidget*>(btndelpupil),
                       static_cast<QWidget*>(btndelete), static_cast<QWidget*>(btnsavepaper)})
        w->setVisible(!readOnly_);
    setWindowTitle(readOnly_ ? kCaption + QStringLiteral("（只能查看）") : kCaption);
    txtnewname->clear();
    fillFilters();
    refresh();
}

// Each box keeps its previous choice by text. A text that is no longer present makes `findText`
// return -1, which `std::max` turns into index 0, the "all" entry.
void TfrmHistory::fillFilters()
{
    filling_ = true;
    const QString keepPupil = cmbpupil->currentText();
    const QString keepGrade = cmbgrade->currentText();
    cmbpupil->clear();
    cmbpupil->addItem(kAllPupils);
    const ResultsFetch<QStringList> names = results_.pupilNames();
    // The shown text is the display name, and the item data keeps the stored name that queries use
    // (see `chosenPupil`).
    for (const QString& name : names.value)
        cmbpupil->addItem(PupilDisplayName(name), name);
    // A pupil passed to `prepare()`, or set after a rename, wins over the previous choice and is
    // used only once.
    const QString pupilText = wantedPupil_ ? PupilDisplayName(*wantedPupil_) : keepPupil;
    cmbpupil->setCurrentIndex(std::max(0, cmbpupil->findText(pupilText)));
    wantedPupil_.reset();

    cmbgrade->clear();
    cmbgrade->addItem(kAllGrades);
    cmbgrade->addItems(results_.gradesUsed().value);
    cmbgrade->setCurrentIndex(std::max(0, cmbgrade->findText(keepGrade)));
    // Cleared before `fillPapers`, which saves and restores the flag itself.
    filling_ = false;
    fillPapers();
    // Only a failure to read pupil names is reported here; the grade and paper lists simply come
    // back empty.
    if (!names.ok())
        ShowInfo(this, kCaption, ResultsNotReadText(names.outcome.reason));
}

void TfrmHistory::fillPapers()
{
    // Restores the caller's value rather than false, so a call made during `fillFilters` would not
    // end that fill early.
    const bool wasFilling = filling_;
    filling_ = true;
    const QString keep = cmbpaper->currentText();
    cmbpaper->clear();
    cmbpaper->addItem(kAllPapers);
    // An empty `QString` is passed when the "all grades" entry (index 0) is chosen.
    const QString grade = cmbgrade->currentIndex() > 0 ? cmbgrade->currentText() : QString();
    cmbpaper->addItems(results_.papersUsed(grade).value);
    cmbpaper->setCurrentIndex(std::max(0, cmbpaper->findText(keep)));
    filling_ = wasFilling;
}

std::optional<QString> TfrmHistory::chosenPupil() const
{
    // Index 0 is the "all pupils" entry, and -1 means the box is empty; either way there is no
    // pupil.
    if (cmbpupil->currentIndex() <= 0)
        return std::nullopt;
    return cmbpupil->currentData().toString();
}

TestFilter TfrmHistory::filter() const
{
    // Fields stay unset for "all" entries, and dates are set only while the date box is ticked.
    TestFilter f;
    f.pupil = chosenPupil();
    if (cmbgrade->currentIndex() > 0)
        f.grade = cmbgrade->currentText();
    if (cmbpaper->currentIndex() > 0)
        f.paper = cmbpaper->currentText();
    if (chkdate->isChecked()) {
        f.from = datefrom->date();
        f.to = dateto->date();
    }
    return f;
}

void TfrmHistory::refresh()
{
    const TestFilter f = filter();
    const ResultsFetch<QList<TestSummary>> tests = results_.listTests(f);
    model_->setTests(tests.value);
    lblcount->setText(QStringLiteral("共 %1 次测试").arg(tests.value.size()));
    // The chart only makes sense for one pupil; otherwise it is cleared and shows a prompt to pick
    // a name.
    if (f.pupil) {
        chart->setEmptyText(QStringLiteral("%1还没有测试成绩").arg(PupilDisplayName(*f.pupil)));
        chart->setPoints(results_.progress(f).value);
    } else {
        chart->setEmptyText(QStringLiteral("选择一位同学的姓名，\n就能看到他的正确率和速度的变化"));
        chart->setPoints({});
    }
    const ResultsFetch<QList<CauseCount>> causes = results_.causeCounts(f);
    // A failed cause query leaves the label blank without a message; only a failed test list is
    // reported.
    lblcauses->setText(causes.ok() ? CauseCountsText(causes.value) : QString());
    updateButtons();
    if (!tests.ok())
        ShowInfo(this, kCaption, ResultsNotReadText(tests.outcome.reason));
}

// `btnsavepaper` ends up enabled exactly when `bookPupil()` has a value, because any selection
// also gives `bookPupil()` the pupil of the newest selected test.
void TfrmHistory::updateButtons()
{
    const bool selected = !selectedTestIds().isEmpty();
    btnpractice->setEnabled(selected);
    btndelete->setEnabled(selected);
    const bool onePupil = chosenPupil().has_value();
    btnrename->setEnabled(onePupil);
    btndelpupil->setEnabled(onePupil);
    btnbook->setEnabled(bookPupil().has_value());
    btnsavepaper->setEnabled(selected || bookPupil().has_value());
}

// Returns the rows in the order currently shown, after the user's sort, so export and print match
// the table.
QList<TestSummary> TfrmHistory::listedTests() const
{
    QList<TestSummary> list;
    for (int row = 0; row < sorted_->rowCount(); ++row)
        list << model_->test(sorted_->mapToSource(sorted_->index(row, 0)).row());
    return list;
}

QList<TestSummary> TfrmHistory::selectedTests() const
{
    QList<TestSummary> list;
    // Returns an empty list before the controls are built.
    if (!LVtests)
        return list;
    for (const QModelIndex& index : LVtests->selectionModel()->selectedRows())
        list << model_->test(sorted_->mapToSource(index).row());
    // Oldest first, as the questions were answered.
    std::sort(list.begin(), list.end(),
              [](const TestSummary& a, const TestSummary& b) { return a.started < b.started; });
    return list;
}

QList<qint64> TfrmHistory::selectedTestIds() const
{
    QList<qint64> ids;
    for (const TestSummary& t : selectedTests())
        ids << t.id;
    return ids;
}

// The pupil chosen in the filter takes priority; otherwise the pupil of the newest selected test
// is used, since `selectedTests` sorts oldest first.
std::optional<QString> TfrmHistory::bookPupil() const
{
    if (const std::optional<QString> pupil = chosenPupil())
        return pupil;
    const QList<TestSummary> selected = selectedTests();
    if (!selected.isEmpty())
        return selected.last().pupil;
    return std::nullopt;
}

bool TfrmHistory::report(const ResultsOutcome& outcome)
{
    if (!outcome.ok)
        ShowInfo(this, kCaption, outcome.reason);
    return outcome.ok;
}

// Fills `questions` and `header` from one of two sources. If any tests are selected, it uses their
// wrongly answered questions; if not, it uses the unmastered mistake-book entries of
// `bookPupil()`. It returns false, after telling the user why, when the query fails or there is
// nothing to practise.
bool TfrmHistory::practiceSource(QList<QuestionItem>& questions, TestRecord& header)
{
    const QList<TestSummary> selected = selectedTests();
    header = TestRecord{};
    header.practice = true;
    if (!selected.isEmpty()) {
        const ResultsFetch<QList<QuestionItem>> wrong = results_.wrongQuestions(selectedTestIds());
        if (!report(wrong.outcome))
            return false;
        questions = wrong.value;
        header.pupil = selected.last().pupil;
        header.grade = selected.last().grade;
        // One selected test keeps its paper name; selecting two or more gives the generic "错题重练"
        // name.
        header.paper = selected.size() == 1 ? selected.last().paper : QStringLiteral("错题重练");
        if (questions.isEmpty()) {
            ShowInfo(this, kCaption, QStringLiteral("选中的测试里没有做错的题，真棒！"));
            return false;
        }
        return true;
    }
    const std::optional<QString> pupil = bookPupil();
    if (!pupil)
        return false;
    const ResultsFetch<QList<MistakeEntry>> book = results_.mistakeBook(*pupil);
    if (!report(book.outcome))
        return false;
    QList<MistakeEntry> entries = book.value;
    // A grade chosen in the filter keeps the book to that grade's questions.
    if (cmbgrade->currentIndex() > 0) {
        const QString grade = cmbgrade->currentText();
        entries.removeIf([&grade](const MistakeEntry& e) { return e.grade != grade; });
    }
    if (entries.isEmpty()) {
        ShowInfo(this, kCaption, QStringLiteral("%1的错题本里没有要练的题了。").arg(PupilDisplayName(*pupil)));
        return false;
    }
    questions = MistakeBookItems(entries);
    header.pupil = *pupil;
    // The header takes the grade of the first remaining entry, even when the entries span several
    // grades.
    header.grade = entries.first().grade;
    header.paper = QStringLiteral("错题本");
    return true;
}

void TfrmHistory::btnpracticeClick()
{
    // This button needs a selection; practice from the book goes through `btnbookClick`.
    if (selectedTests().isEmpty())
        return;
    QList<QuestionItem> questions;
    TestRecord header;
    if (practiceSource(questions, header))
        emit practiceRequested(questions, header);
}

void TfrmHistory::btnbookClick()
{
    // Taken before the selection is cleared, because with no pupil filter the pupil comes from the
    // selected tests.
    const std::optional<QString> pupil = bookPupil();
    if (!pupil)
        return;
    // The book, whatever is selected.
    LVtests->clearSelection();
    if (!chosenPupil())
        cmbpupil->setCurrentIndex(std::max(0, cmbpupil->findText(PupilDisplayName(*pupil))));
    QList<QuestionItem> questions;
    TestRecord header;
    if (practiceSource(questions, header))
        emit practiceRequested(questions, header);
}

void TfrmHistory::btnsavepaperClick()
{
    if (readOnly_)
        return;
    QList<QuestionItem> questions;
    TestRecord header;
    // The paper is made from the same questions that practice would use: the wrong answers of the
    // selection, or the mistake book.
    if (!practiceSource(questions, header))
        return;
    const PaperWriteOutcome written =
        WriteMistakePaper(header.grade, MistakePaperName(header.pupil, QDate::currentDate()), questions,
                          PaperTemplatePath());
    if (!written.ok) {
        ShowInfo(this, kCaption, written.reason);
        return;
    }
    // Emitted before the message, so paper lists held elsewhere are updated while the message is
    // still open.
    emit papersChanged();
    ShowInfo(this, kCaption,
             QStringLiteral("已经把 %1 道错题保存为“%2”中的试卷“%3”，可以在“试卷输入”中修改或打印。")
                 .arg(questions.size())
                 .arg(header.grade, written.paper));
}

void TfrmHistory::btnexportClick()
{
    // A preset `exportPath_` skips the file dialog; otherwise the dialog suggests a file in
    // Documents named with today's date.
    QString path = exportPath_;
    if (path.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        path = QFileDialog::getSaveFileName(
            this, QStringLiteral("导出成绩记录"),
            folder + QStringLiteral("/成绩记录 %1.csv").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))),
            QStringLiteral("CSV 表格 (*.csv)"));
        if (path.isEmpty())
            return;
    }
    // The CSV holds the listed tests in their shown order, not only the selected ones.
    if (report(WriteTestTableCsv(path, listedTests())))
        ShowInfo(this, kCaption, QStringLiteral("已经导出 %1 次测试到“%2”。").arg(listedTests().size()).arg(path));
}

void TfrmHistory::btnprintClick()
{
    const TestFilter f = filter();
    // Prints what the filter lists, using the chart's current points so the page matches the
    // screen.
    const QuestionSheet sheet =
        TestTableSheet(ShownPupil(f.pupil), listedTests(), results_.causeCounts(f).value);
    ShowSheetPreview(this, sheet, QStringLiteral("预览成绩记录"), HistoryChartFigure(chart->points()));
}

void TfrmHistory::btndeleteClick()
{
    if (readOnly_)
        return;
    const QList<qint64> ids = selectedTestIds();
    if (ids.isEmpty())
        return;
    if (!AskYesNo(this, QStringLiteral("删除成绩记录"),
                  QStringLiteral("确定要删除选中的 %1 次测试记录吗？\r\r删除后不能恢复。").arg(ids.size())))
        return;
    // `FormShow` runs even when deletion fails, because removed tests may also remove grades and
    // papers from the filter lists.
    report(results_.deleteTests(ids));
    FormShow();
}

void TfrmHistory::btndelpupilClick()
{
    const std::optional<QString> pupil = chosenPupil();
    if (readOnly_ || !pupil)
        return;
    // The count covers all of the pupil's tests, whatever grade, paper or dates are filtered,
    // because the deletion removes them all.
    TestFilter theirs;
    theirs.pupil = pupil;
    const int count = int(results_.listTests(theirs).value.size());
    if (!AskYesNo(this, QStringLiteral("删除学生"),
                  QStringLiteral("确定要删除“%1”的全部 %2 次测试记录和错题本吗？\r\r删除后不能恢复。")
                      .arg(PupilDisplayName(*pupil))
                      .arg(count)))
        return;
    if (report(results_.deletePupil(*pupil)))
        emit pupilsChanged();
    // The deleted pupil's name is gone, so the filter returns to "all pupils" before `FormShow`
    // rebuilds the boxes.
    cmbpupil->setCurrentIndex(0);
    FormShow();
}

void TfrmHistory::btnrenameClick()
{
    const std::optional<QString> pupil = chosenPupil();
    if (readOnly_ || !pupil)
        return;
    // The typed name is compared only after `CleanPupilName`, so a name that cleans back to the
    // current one does nothing.
    const QString to = CleanPupilName(txtnewname->text());
    if (to == *pupil)
        return;
    // Blank input asks for a name and puts the focus back in the box.
    if (to.isEmpty() && txtnewname->text().trimmed().isEmpty()) {
        ShowInfo(this, kCaption, QStringLiteral("请先在左边的框里输入新的姓名。"));
        txtnewname->setFocus();
        return;
    }
    const QStringList names = results_.pupilNames().value;
    ResultsOutcome outcome;
    // A name that already has records turns the rename into a merge, which needs the user's
    // confirmation first.
    if (names.contains(to)) {
        if (!AskYesNo(this, QStringLiteral("合并学生"),
                      QStringLiteral("“%1”已经有成绩记录了。\r\r要把“%2”的全部记录合并到“%1”名下吗？")
                          .arg(PupilDisplayName(to), PupilDisplayName(*pupil))))
            return;
        outcome = results_.mergePupils(*pupil, to);
    } else {
        outcome = results_.renamePupil(*pupil, to);
    }
    if (report(outcome)) {
        // After success, `FormShow` preselects the new name, so the view follows the renamed or
        // merged pupil.
        wantedPupil_ = to;
        emit pupilsChanged();
    }
    FormShow();
}

// `row` must be a source-model row, not a proxy row; any row out of range is ignored.
void TfrmHistory::showQuestions(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    const TestSummary test = model_->test(row);
    const ResultsFetch<QList<HistoryQuestion>> questions = results_.testQuestions(test.id);
    if (!report(questions.outcome))
        return;

    // A local dialog shown modally; the question model is parented to the view, so both are
    // destroyed with the dialog when this method returns.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgquestions"));
    dialog.setWindowTitle(QStringLiteral("%1  %2  %3  %4")
                              .arg(PupilDisplayName(test.pupil), test.grade, test.paper,
                                   TestCellText(test, TestColumn::Date)));
    dialog.resize(900, 560);
    FillBackground(&dialog, QColor(0x76, 0xB1, 0xCB));
    auto* column = new QVBoxLayout(&dialog);
    auto* title = new QLabel(QStringLiteral("答题 %1 道，对题 %2 道，正确率 %3，用时 %4 秒")
                                 .arg(test.answered)
                                 .arg(test.right)
                                 .arg(TestCellText(test, TestColumn::Accuracy), TestCellText(test, TestColumn::Seconds)),
                             &dialog);
    title->setFont(UiFont(16, true));
    column->addWidget(title);
    auto* view = new QTableView(&dialog);
    view->setObjectName(QStringLiteral("LVquestions"));
    auto* model = new QuestionTableModel(view);
    model->setQuestions(questions.value);
    view->setModel(model);
    view->setFont(UiFont(15));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setFont(UiFont(14, true));
    // Exactly `kQuestionColumnCount` widths, in the question model's column order.
    const int widths[kQuestionColumnCount] = {50, 250, 110, 110, 70, 80, 160};
    for (int c = 0; c < kQuestionColumnCount; ++c)
        view->horizontalHeader()->resizeSection(c, widths[c]);
    view->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(view);
    // The layout ignores the geometry passed here, so a fixed size keeps the button at 120×36 in
    // the right-aligned slot.
    auto* close = Button(&dialog, QStringLiteral("关  闭"), QRect(0, 0, 120, 36), QString());
    close->setFixedSize(120, 36);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::close);
    column->addWidget(close, 0, Qt::AlignRight);
    ShowModal(&dialog);
}
