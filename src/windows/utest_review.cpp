// The review of a finished test: the question list beside the details of its selected row.
#include "windows/utest.h"

#include "drill/showntext.h"
#include "windows/controlnames.h"
#include "windows/listfit.h"
#include "windows/look.h"
#include "windows/utest_look.h"
#include "windows/utest_model.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The review panel's size. btnshowClick centres it in the window.
constexpr int kPanelWidth = 1000;
constexpr int kPanelHeight = 571;

QFrame* ColouredPanel(QWidget* parent, const QString& name, const QString& colour, const QRect& geometry)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    // The object-name selector limits the colour to this frame, so frames nested inside it keep
    // their own background.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: none; }").arg(name, colour));
    panel->setGeometry(geometry);
    return panel;
}

QLabel* DetailLabel(QWidget* parent, const QString& text, int height, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    // A fixed height makes each label a fixed band in the details column.
    label->setFixedHeight(height);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    SetLabelColour(label, colour);
    return label;
}

QFrame* DottedRule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("border-top: 1px dotted #7FA9A9;"));
    return rule;
}

// A cell shows a text of several lines (a drawn fraction, a typed fraction) on one line;
// the row keeps the text as it is.
class OneLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // The text is elided to kShownCellChars first. "\r\n" is replaced before a lone '\r' or
        // '\n', so a Windows line end becomes one space and not two; for example "3\r\n4" becomes
        // "3 4". simplified then collapses any run of spaces to one.
        QString text = ElideLongText(QStyledItemDelegate::displayText(value, locale), kShownCellChars);
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text.simplified();
    }
};

} // namespace

void Tfrmtest::buildReview()
{
    pnlshow = ColouredPanel(this, QStringLiteral("pnlshow"), QStringLiteral("#27A9E3"),
                            QRect(0, 0, kPanelWidth, kPanelHeight));
    QFrame* title = ColouredPanel(pnlshow, QStringLiteral("Panel8"), QStringLiteral("#408080"),
                                  QRect(1, 2, 997, 37));
    auto* caption = new QLabel(QStringLiteral("  做题情况"), title);
    caption->setGeometry(0, 0, 997 - 64, 37);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->setFont(PixelFont(QStringLiteral("楷体"), 20));
    SetLabelColour(caption, Qt::white);
    // A QLabel has no clicked signal. Its clicks reach the form through the event filter installed
    // below, and lblcloseClick hides the panel.
    lblclose = new QLabel(QStringLiteral("×"), title);
    lblclose->setToolTip(QStringLiteral("关闭本窗口"));
    lblclose->setGeometry(997 - 64, 0, 64, 37);
    lblclose->setAlignment(Qt::AlignCenter);
    lblclose->setFont(PixelFont(QStringLiteral("Tahoma"), 20));
    lblclose->setCursor(Qt::PointingHandCursor);
    SetLabelColour(lblclose, Qt::white);
    lblclose->installEventFilter(this);

    QFrame* body = ColouredPanel(pnlshow, QStringLiteral("Panel14"), QStringLiteral("#F2F9F9"),
                                 QRect(2, 35, 996, 534));
    LVmodify = new QTableView(body);
    // The model reads course_ through a pointer on every call, so it always shows the course's
    // current rows.
    model_ = new TestRowsModel(&course_, this);
    LVmodify->setModel(model_);
    LVmodify->setGeometry(0, 0, 425, 534);
    LVmodify->setFont(PixelFont(QStringLiteral("Lucida Sans Unicode"), 12));
    LVmodify->setShowGrid(true);
    LVmodify->setItemDelegate(new OneLineDelegate(LVmodify));
    LVmodify->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVmodify->setSelectionMode(QAbstractItemView::SingleSelection);
    LVmodify->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVmodify->setSortingEnabled(false);
    LVmodify->setWordWrap(false);
    LVmodify->verticalHeader()->hide();
    LVmodify->verticalHeader()->setDefaultSectionSize(22);
    QHeaderView* header = LVmodify->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(1);
    // The widths add up to 421 of the list's 425 pixels. The type column gets 1 pixel, which the
    // minimum section size of 1 allows.
    const int widths[] = {40, 155, 80, 80, 65, 1};
    for (int column = 0; column < 6; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, widths[column]);
    }
    FitColumnsToList(LVmodify, 1);  // the question column
    LVmodify->setStyleSheet(QStringLiteral(
        "QTableView { background: #63B1B1; color: black; gridline-color: #4A9494; border: none;"
        " selection-background-color: #1F6F8B; selection-color: white; }"
        "QHeaderView::section { background: #D6ECEC; color: #204040; border: none;"
        " border-right: 1px solid #9CC8C8; border-bottom: 1px solid #9CC8C8; padding: 2px; }"));
    // Both a change of the current row (by keyboard or code) and a mouse click reach the form.
    connect(LVmodify->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { LVmodifyChange(); });
    connect(LVmodify, &QAbstractItemView::clicked, this, [this] { LVmodifyClick(); });

    auto* details = new QWidget(body);
    details->setGeometry(425, 0, 571, 534);
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QFont headFont = PixelFont(QStringLiteral("仿宋"), 20, true);
    const QColor red(0xFF, 0, 0);
    QLabel* Label3 = DetailLabel(details, QStringLiteral("题目："), 49, headFont, red);
    column->addWidget(Label3);
    lbltimu = DetailLabel(details, QString(), 205, FractionFont(PixelFont(QStringLiteral("宋体"), 32)), Qt::black);
    lbltimu->setIndent(12);
    lbltimu->setWordWrap(true);
    column->addWidget(lbltimu);
    column->addWidget(DottedRule(details));
    QLabel* Label1 = DetailLabel(details, QStringLiteral("正确答案："), 49, headFont, red);
    column->addWidget(Label1);
    lbldaan = DetailLabel(details, QString(), 96, FractionFont(PixelFont(QStringLiteral("宋体"), 27)), Qt::black);
    lbldaan->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(lbldaan);
    column->addWidget(DottedRule(details));
    QLabel* lblfind = DetailLabel(details, QStringLiteral("我的答案："), 49, headFont, red);
    column->addWidget(lblfind);
    lblmykey = DetailLabel(details, QString(), 83, FractionFont(PixelFont(QStringLiteral("宋体"), 21)), Qt::black);
    lblmykey->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblmykey->setWordWrap(true);
    column->addWidget(lblmykey);
    // The fixed bands add up to 533 of the 534 pixels. lblmykey spans y 450–533, so its
    // top-aligned text leaves the foot free for lblcause at y 500.
    column->addStretch(1);
    NameControls({{caption, "Panel8Caption"}, {lblclose, "lblclose"}, {LVmodify, "LVmodify"},
                  {Label3, "Label3"}, {lbltimu, "lbltimu"}, {Label1, "Label1"}, {lbldaan, "lbldaan"},
                  {lblfind, "lblfind"}, {lblmykey, "lblmykey"}});

    pnlshow->hide();
}

void Tfrmtest::btnshowClick()
{
    pnlshow->move((width() - kPanelWidth) / 2, (height() - kPanelHeight) / 2);
    pnlshow->show();
    pnlshow->raise();
    try {
        selectingRow_ = true;
        // selectingRow_ is true only while the first row is being made current here. With no rows,
        // index(0,0) is invalid, the list has no current row, and showDetails leaves the labels
        // empty.
        LVmodify->setCurrentIndex(model_->index(0, 0));
        selectingRow_ = false;
        showDetails();
    } catch (const std::exception&) {
    }
}

void Tfrmtest::showDetails()
{
    // Everything is cleared first, so an invalid or missing row leaves an empty details panel.
    lbltimu->clear();
    lbldaan->clear();
    lblmykey->clear();
    showCauseOf(-1);
    const int index = LVmodify->currentIndex().row();
    if (index < 0 || index >= course_.rows().size())
        return;
    const QuestionRow& row = course_.rows().at(index);
    SetEvenSignText(lbltimu, ElideLongText(row.question, kShownLabelChars));
    SetEvenSignText(lbldaan, ElideLongText(row.answer, kShownLabelChars));
    const bool fraction = IsFractionType(row.type);
    // A row marked neither right nor wrong takes the same branches as a wrong one.
    if (row.mark == kMarkRight)  // a right answer is shown in its correct form
        SetEvenSignText(lblmykey, ElideLongText(row.answer, kShownLabelChars));
    else if (fraction)
        SetEvenSignText(lblmykey, QStringLiteral("分数答案错误"));
    else
        SetEvenSignText(lblmykey, ElideLongText(row.typed, kShownLabelChars));
    // A drawn fraction keeps its columns only when left-aligned.
    lbltimu->setAlignment(fraction ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    // The cause line is filled only once the row has proved valid.
    showCauseOf(index);
}

void Tfrmtest::lblcloseClick()
{
    pnlshow->hide();
}
