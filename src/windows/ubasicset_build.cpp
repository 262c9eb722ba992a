// The entry area of the paper editor: mode and action buttons, type, question and answer
// boxes, the fraction panel and the grid of school-maths signs.
#include "windows/ubasicset.h"

#include "windows/look.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

namespace {

// These match ubasicset.cpp: 457 is the list width, 65 the top bar height, and 457 + 561 = 1018
// and 65 + 653 = 718 are the client size.
constexpr int kEntryLeft = 457;
constexpr int kEntryTop = 65;
constexpr int kEntryWidth = 561;
constexpr int kEntryHeight = 653;
constexpr int kGridColumns = 10;
constexpr int kGridRows = 2;
constexpr int kGridCell = 42;
// That is 2 × 42 = 84 pixels of rows plus 2 more; 10 columns of 42 take 420 of the 561 pixels,
// leaving room on the right for pnlfenshu.
constexpr int kGridHeight = 86;

// The signs of the character grid, row by row. "平方" stands for the square sign.
const char* const kGridTexts[kGridRows][kGridColumns] = {
    {"＋", "－", "×", "÷", "，", "＜", "＞", "＝", "%", "平方"},
    {"°", "○", "●", "◇", "▲", "△", "□", ".", "(", ")"},
};

// The label is sized to its text first, so only its top-left corner is given.
QLabel* NavyCaption(const QString& text, QWidget* parent, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setFont(PixelFont("微软雅黑", 16));
    label->setStyleSheet(QStringLiteral("color: navy;"));
    label->adjustSize();
    label->move(x, y);
    return label;
}

// Tab moves the focus to the next control instead of going into the text.
QPlainTextEdit* TextBox(QWidget* parent, QRect geometry)
{
    auto* box = new QPlainTextEdit(parent);
    box->setGeometry(geometry);
    box->setFont(PixelFont("宋体", 21));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    // Questions and answers are typed in plain ASCII signs; the input method starts off.
    box->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    return box;
}

QToolButton* PasteButton(QWidget* parent, QRect geometry)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("粘贴"));
    button->setAutoRaise(true);
    button->setGeometry(geometry);
    button->setFont(PixelFont("宋体", 14));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The alignment is passed in so the whole-part field can sit right, against the fraction bar.
QLineEdit* FractionField(QWidget* parent, QRect geometry, Qt::Alignment alignment)
{
    auto* field = new QLineEdit(parent);
    field->setGeometry(geometry);
    field->setAlignment(alignment);
    field->setFont(PixelFont("Tahoma", 27));
    field->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    return field;
}

// Its icon comes with the editor's first show (loadIcons).
QPushButton* ActionButton(const QString& text, QWidget* parent, int x)
{
    auto* button = new QPushButton(text, parent);
    // All four action buttons share one row at y = 18 and one 114×48 size; only x differs.
    button->setGeometry(x, 18, 114, 48);
    button->setFont(PixelFont("宋体", 16));
    // Enter belongs to the boxes (it saves from the question box); it never presses a button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

void TfrmBasicSet::buildEntryArea()
{
    pnlentry = new QFrame(this);
    pnlentry->setObjectName(QStringLiteral("pnlentry"));
    pnlentry->setGeometry(kEntryLeft, kEntryTop, kEntryWidth, kEntryHeight);
    pnlentry->setStyleSheet(QStringLiteral("#pnlentry { background-color: #CCECE9; }"));

    btnmodify = ActionButton(QStringLiteral(" 修  改"), pnlentry, 52);
    btnadd = ActionButton(QStringLiteral(" 添    加"), pnlentry, 177);
    btnok = ActionButton(QStringLiteral(" 保  存"), pnlentry, 307);
    btndelete = ActionButton(QStringLiteral(" 删  除"), pnlentry, 432);
    // Only modify and add are checkable, and the exclusive group keeps exactly one of them
    // checked, modify at the start.
    btnmodify->setCheckable(true);
    btnadd->setCheckable(true);
    modeGroup_ = new QButtonGroup(this);
    modeGroup_->setExclusive(true);
    modeGroup_->addButton(btnmodify);
    modeGroup_->addButton(btnadd);
    btnmodify->setChecked(true);

    Label5 = NavyCaption(QStringLiteral("题型："), pnlentry, 13, 120);
    cmbtype = new QComboBox(pnlentry);
    cmbtype->setGeometry(71, 122, 154, 30);
    cmbtype->setFont(PixelFont("宋体", 20));
    // The item order must follow QuestionType, since LVmodifyClick sets the index from the parsed
    // type and casts the index back to QuestionType.
    cmbtype->addItems({QStringLiteral("一般运算题"), QStringLiteral("分数线题"),
                       QStringLiteral("字母方程题")});
    cmbtype->setCurrentIndex(int(QuestionType::General));

    chkdenghao = new QCheckBox(QStringLiteral("【一般运算题】，保存时，自动添加“＝”号"), pnlentry);
    chkdenghao->setFont(PixelFont("宋体", 12));
    chkdenghao->adjustSize();
    chkdenghao->move(262, 98);
    chkdenghao->setChecked(true);

    chkauto = new QCheckBox(QStringLiteral("添加题目时，开启“智能保存”功能！"), pnlentry);
    chkauto->setFont(PixelFont("宋体", 12));
    chkauto->adjustSize();
    chkauto->move(262, 134);
    chkauto->setChecked(true);

    lblauto = new QLabel(QStringLiteral("仅对【一般运算题】有效，按回车键会自动完成添加！"), pnlentry);
    lblauto->setFont(PixelFont("宋体", 12));
    lblauto->adjustSize();
    lblauto->move(262, 155);

    Label2 = NavyCaption(QStringLiteral("题目："), pnlentry, 13, 240);
    btnset = PasteButton(pnlentry, QRect(16, 276, 45, 27));
    // The question box spans y 195 to 369 and the answer box y 384 to 476, under their captions at
    // 240 and 386.
    txttimu = TextBox(pnlentry, QRect(71, 195, 489, 174));

    Label4 = NavyCaption(QStringLiteral("答案："), pnlentry, 13, 386);
    CnSpeedButton1 = PasteButton(pnlentry, QRect(17, 419, 45, 27));
    txtdaan = TextBox(pnlentry, QRect(71, 384, 489, 92));

    // The fraction panel is made after txtdaan and nearly covers it at (68, 382, 493×99), so as a
    // later sibling it is drawn on top while shown.
    buildFractionPanel();

    const QString hints[] = {
        QStringLiteral("对“一般运算题”，输入题目后，在答案处点击会出现答案。"),
        QStringLiteral("此种题型，如不输入答案，也可点击保存，会自动生成答案。"),
    };
    // The two hints sit one above the other, at y 481 and 521, under the answer box.
    Label6 = new QLabel(hints[0], pnlentry);
    Label6->setGeometry(68, 481, 489, 42);
    Label7 = new QLabel(hints[1], pnlentry);
    Label7->setGeometry(68, 521, 489, 42);
    for (QLabel* label : {Label6, Label7}) {
        label->setAlignment(Qt::AlignCenter);
        label->setFont(PixelFont("宋体", 16));
    }

    buildCharGrid();

    connect(btnmodify, &QPushButton::clicked, this, [this] { btnmodifyClick(); });
    connect(btnadd, &QPushButton::clicked, this, [this] { btnaddClick(); });
    connect(btnok, &QPushButton::clicked, this, [this] { btnokClick(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { btndeleteClick(); });
    connect(cmbtype, &QComboBox::activated, this, [this] { cmbtypeChange(); });
    connect(btnset, &QToolButton::clicked, this, [this] { btnsetClick(); });
    connect(CnSpeedButton1, &QToolButton::clicked, this, [this] { CnSpeedButton1Click(); });
    // QPlainTextEdit receives its mouse events on its viewport, so the answer box is filtered
    // there. Key and focus events are filtered on the question box itself.
    txttimu->installEventFilter(this);
    txtdaan->viewport()->installEventFilter(this);
}

void TfrmBasicSet::buildFractionPanel()
{
    // The panel starts hidden; showTypeControls shows it for fraction questions.
    pnlfac = new QFrame(pnlentry);
    pnlfac->setObjectName(QStringLiteral("pnlfac"));
    pnlfac->setGeometry(68, 382, 493, 99);
    pnlfac->setStyleSheet(QStringLiteral("#pnlfac { background-color: #CCECE9; }"));

    auto* frame = new QFrame(pnlfac);
    frame->setObjectName(QStringLiteral("facframe"));
    frame->setGeometry(24, 0, 185, 97);
    frame->setStyleSheet(QStringLiteral("#facframe { border: 1px dotted #333333; }"));

    // The whole part is at the left; the numerator (y 3 to 44) and the denominator (y 52 to 93)
    // sit on either side of the bar at y 47.
    txtfac1 = FractionField(pnlfac, QRect(32, 26, 73, 41), Qt::AlignRight | Qt::AlignVCenter);
    txtfac2 = FractionField(pnlfac, QRect(111, 3, 73, 41), Qt::AlignCenter);
    txtfac3 = FractionField(pnlfac, QRect(111, 52, 73, 41), Qt::AlignCenter);

    auto* bar = new QFrame(pnlfac);
    bar->setGeometry(104, 47, 93, 2);
    bar->setStyleSheet(QStringLiteral("background-color: black;"));

    Label8 = new QLabel(QStringLiteral("\u3000\u3000分数题如结果为整数或小数，请在最左侧写上结果。"
                                       "如为分数，请按具体格式填写！"),
                        pnlfac);
    Label8->setGeometry(248, 1, 225, 96);
    Label8->setWordWrap(true);
    Label8->setFont(PixelFont("宋体", 16));
    pnlfac->hide();
}

void TfrmBasicSet::buildCharGrid()
{
    GridChar = new QTableWidget(kGridRows, kGridColumns, pnlentry);
    // The grid sits on the entry area's bottom edge, at y = 653 − 86 = 567.
    GridChar->setGeometry(0, kEntryHeight - kGridHeight, kEntryWidth, kGridHeight);
    GridChar->horizontalHeader()->hide();
    GridChar->verticalHeader()->hide();
    GridChar->horizontalHeader()->setMinimumSectionSize(kGridCell);
    GridChar->horizontalHeader()->setDefaultSectionSize(kGridCell);
    GridChar->verticalHeader()->setDefaultSectionSize(kGridCell);
    GridChar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridChar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridChar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridChar->setSelectionMode(QAbstractItemView::NoSelection);
    GridChar->setTabKeyNavigation(false);
    // The grid never takes the focus, so a sign goes into whichever box was being typed in.
    GridChar->setFocusPolicy(Qt::NoFocus);
    GridChar->setFont(PixelFont("宋体", 20));
    GridChar->setStyleSheet(QStringLiteral(
        "QTableWidget { background-color: #7DB7F0; gridline-color: #4F7FB0; }"));
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            auto* item = new QTableWidgetItem(QString::fromUtf8(kGridTexts[r][c]));
            item->setTextAlignment(Qt::AlignCenter);
            // Only the two-character entry gets a smaller font so it fits its 42-pixel cell.
            if (item->text().size() > 1)
                item->setFont(PixelFont("宋体", 14));
            GridChar->setItem(r, c, item);
        }
    }
    connect(GridChar, &QTableWidget::cellClicked, this,
            [this](int row, int column) { GridCharSelectCell(row, column); });

    // pnlfenshu is made after the grid, at x 434 past its 420-pixel columns. It is aligned to the
    // grid's top.
    pnlfenshu = new QFrame(pnlentry);
    pnlfenshu->setObjectName(QStringLiteral("pnlfenshu"));
    pnlfenshu->setGeometry(434, GridChar->y(), 122, 79);
    pnlfenshu->setStyleSheet(QStringLiteral("#pnlfenshu { background-color: white; }"));
    SpeedButton2 = new QToolButton(pnlfenshu);
    SpeedButton2->setText(QStringLiteral("插入分数线"));
    // The button is centred: (122 − 113) / 2 = 4 and (79 − 57) / 2 = 11.
    SpeedButton2->setGeometry((122 - 113) / 2, (79 - 57) / 2, 113, 57);
    SpeedButton2->setFont(PixelFont("宋体", 16));
    SpeedButton2->setAutoRaise(true);
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
}

void TfrmBasicSet::FormResize()
{
    // resizeEvent can arrive before the controls exist, because the constructor already calls
    // setFixedSize, so both pointers are checked.
    if (pnlfenshu && GridChar)
        pnlfenshu->move(pnlfenshu->x(), GridChar->y());
}

// Standard icons come from the desktop's icon theme, whose lookup is slow.
void TfrmBasicSet::loadIcons()
{
    // Each of the five buttons is paired with the standard pixmap it gets.
    const std::pair<QAbstractButton*, QStyle::StandardPixmap> icons[] = {
        {btnprint, QStyle::SP_FileDialogContentsView}, {btnmodify, QStyle::SP_FileDialogDetailedView},
        {btnadd, QStyle::SP_FileDialogNewFolder},      {btnok, QStyle::SP_DialogSaveButton},
        {btndelete, QStyle::SP_TrashIcon}};
    for (const auto& [button, icon] : icons)
        button->setIcon(style()->standardIcon(icon));
}

bool TfrmBasicSet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txttimu && event->type() == QEvent::KeyPress) {
        // Every press on the question box is recorded in txttimuKeys_.
        txttimuKeys_.pressed(static_cast<QKeyEvent*>(event)->key());
    } else if (watched == txttimu && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases are skipped. txttimuKeyUp runs only when txttimuKeys_.released
        // accepts the key.
        if (!key->isAutoRepeat() && txttimuKeys_.released(key->key()))
            txttimuKeyUp(key->key());
    } else if (watched == txttimu && event->type() == QEvent::FocusOut) {
        // Recorded keys are dropped when the focus leaves, so a key released in another control is
        // not left pending.
        txttimuKeys_.clear();
    } else if (txtdaan && watched == txtdaan->viewport() && event->type() == QEvent::MouseButtonRelease) {
        txtdaanClick();
    }
    // Each event still goes on to the base filter and reaches the box.
    return QDialog::eventFilter(watched, event);
}
