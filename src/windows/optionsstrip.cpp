/*
 * Builds the start screen's options strip: a name box, the 听算 check box with its text-delay and
 * pace lists, and the keypad check box. Each one is added through addOption into items_, and
 * placeIn later flows items_ into centred rows. options() and chosenAids() read the controls back
 * into TestOptions and PupilOptions, and setOptions writes them. watchSpeech ties the strip to a
 * SpeechService so that speechUsable_ and speechTip_ follow its state. enableDictationChoices then
 * greys or enables the two 听算 lists and their captions, and runs after every change to the check
 * box or to those two fields. StripList and StripCheck paint the arrow and the tick that the style
 * sheets leave out.
 */
#include "windows/optionsstrip.h"

#include "drill/dictation.h"
#include "drill/splashlayout.h"
#include "drill/testrecord.h"
#include "platform/speech.h"
#include "windows/controlnames.h"
#include "windows/look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr int kPad = 10;          // inside the strip, left and right
constexpr int kCaptionGap = 6;    // caption to its control
constexpr int kItemGap = 22;      // one option to the next
// placeIn gives every caption and control this height and centres it in a kRowHeight row, so with
// 34 and 26 each sits 4 pixels below its row's top.
constexpr int kControlHeight = 26;
// Widths handed to MakeStripList; the check boxes take their width from their size hint instead.
constexpr int kPupilListWidth = 190;
// 听算's two lists go without captions (their items say what they are), so that in the
// narrow band of a low window the strip still takes two rows only.
constexpr int kTextListWidth = 120;
constexpr int kPaceListWidth = 66;

// Default tooltips and accessible descriptions. showSpeechState replaces the 听算 one with the
// service's reason while the service is not Ready. enableDictationChoices shows the two list ones
// only while speech is usable.
const QString kDictationTip = QStringLiteral("每道题由电脑用普通话读出来，听题后作答");
const QString kTextTip = QStringLiteral("听算时题目文字什么时候出现：不显示，或读完后几秒显示");
const QString kPaceTip = QStringLiteral("听算时读题的快慢");

// The one font of every caption, list and check box in the strip.
QFont StripFont()
{
    return PixelFont(QStringLiteral("微软雅黑"), 17);
}

// The strip's drop-down list. Its look comes from a style sheet, which leaves the arrow
// out once the button is styled: the arrow is drawn here, so the list reads as one.
class StripList final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // The base class paints first so the triangle lands on top of the styled drop-down. Its centre
    // is 10.5 pixels in from the right edge, inside the 20-pixel drop-down set in MakeStripList's
    // style sheet. It turns grey when the list is disabled, matching the :disabled text colour.
    void paintEvent(QPaintEvent* event) override
    {
        QComboBox::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? QColor(255, 255, 255) : QColor(0x9A, 0x9A, 0x9A));
        const QPointF c(width() - 10.5, height() / 2.0 + 1);
        p.drawPolygon(QPolygonF{c + QPointF(-4.5, -3), c + QPointF(4.5, -3), c + QPointF(0, 2.5)});
    }
};

// The strip's check box: a filled box alone might be taken for a colour, so a checked one
// carries a tick as well.
class StripCheck final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // The tick is drawn only over a checked box, after the base paint. The indicator rectangle
    // comes from the style rather than from fixed numbers, and the three points are fractions of
    // it. On a 14-pixel box, for example, the tick runs from (3.5, 7.3) down to (6.2, 10.1) and up
    // to (10.9, 4.2), in dark green on the yellow fill.
    void paintEvent(QPaintEvent* event) override
    {
        QCheckBox::paintEvent(event);
        if (!isChecked())
            return;
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRectF box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(isEnabled() ? QColor(0x0C, 0x41, 0x14) : QColor(0x9A, 0x9A, 0x9A), 2.4, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        const double w = box.width(), h = box.height();
        p.drawPolyline(QPolygonF{box.topLeft() + QPointF(0.25 * w, 0.52 * h),
                                 box.topLeft() + QPointF(0.44 * w, 0.72 * h),
                                 box.topLeft() + QPointF(0.78 * w, 0.30 * h)});
    }
};

} // namespace

// NoInsert keeps an editable list from adding what is typed as a new item, so the name box's items
// stay those that setPupilNames sets.
QComboBox* MakeStripList(QWidget* parent, bool editable, int width)
{
    auto* c = new StripList(parent);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setFont(StripFont());
    c->setStyleSheet(QStringLiteral(
        "QComboBox { background-color: #0C4114; color: white; border: 1px solid #4F8F5A;"
        " border-radius: 3px; padding: 0px 4px 0px 6px; }"
        "QComboBox:hover { border-color: #9BD3A4; }"
        "QComboBox:disabled { color: #9A9A9A; border-color: #4A5A4C; }"
        "QComboBox:focus { border: 2px solid #FFD400; }"
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
        " width: 20px; border-left: 1px solid #4F8F5A; }"
        "QComboBox QAbstractItemView { background-color: #0C4114; color: white;"
        " selection-background-color: #2B6C86; selection-color: white;"
        " border: 1px solid #4F8F5A; outline: 0px; }"
        "QComboBox QLineEdit { background: transparent; color: white; border: none; }"));
    // Only the size is set here: placeIn moves the control later and reads this width to build its
    // rows.
    c->resize(width, kControlHeight);
    return c;
}

QCheckBox* MakeStripCheck(QWidget* parent, const QString& text)
{
    auto* b = new StripCheck(text, parent);
    b->setFont(StripFont());
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QCheckBox { color: white; background: transparent; }"
                                    "QCheckBox:focus { color: #FFD400; }"
                                    "QCheckBox:disabled { color: #9A9A9A; }"
                                    "QCheckBox::indicator { width: 14px; height: 14px; border-radius: 3px;"
                                    " border: 2px solid #9BD3A4; background: #0C4114; }"
                                    "QCheckBox::indicator:checked { border-color: #FFD400; background: #FFD400; }"
                                    "QCheckBox::indicator:disabled { border-color: #5A6A5C; background: #2A3A2C; }"));
    // The width comes from sizeHint, which depends on the font and the style sheet set just above,
    // so this line must stay after them.
    b->resize(b->sizeHint().width(), kControlHeight);
    return b;
}

OptionsStrip::OptionsStrip(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("测试选项"));

    // The order of the addOption calls is the order of items_, and so the order in which placeIn
    // places the options, left to right and row by row.
    cmbpupil = MakeStripList(this, true, kPupilListWidth);
    // With the box left empty, the placeholder shows greyed and options() gives an empty pupil
    // name.
    cmbpupil->lineEdit()->setPlaceholderText(UnnamedPupil());
    cmbpupil->lineEdit()->setMaxLength(40);
    cmbpupil->setAccessibleName(QStringLiteral("姓名"));
    cmbpupil->setToolTip(QStringLiteral("输入或选择你的姓名，成绩记录按姓名保存；不填写记为“未署名”"));
    addOption(QStringLiteral("姓名："), cmbpupil);

    chktingsuan = MakeStripCheck(this, QStringLiteral("听算"));
    chktingsuan->setAccessibleName(QStringLiteral("听算"));
    chktingsuan->setAccessibleDescription(kDictationTip);
    // An empty caption makes placeIn give the label no width; the check box's own text names the
    // option.
    addOption(QString(), chktingsuan);

    cmbxianshi = MakeStripList(this, false, kTextListWidth);
    cmbxianshi->addItems(DictationTextItems());
    cmbxianshi->setAccessibleName(QStringLiteral("题目显示"));
    cmbxianshi->setAccessibleDescription(kTextTip);
    addOption(QString(), cmbxianshi);

    cmbyusu = MakeStripList(this, false, kPaceListWidth);
    // chosenAids turns a list index straight into a SpeechPace and setOptions uses int(pace) as
    // the index, so these items must follow the enum's order.
    for (const QString& pace : SpeechPaceItems())
        cmbyusu->addItem(pace + QStringLiteral("速"));  // 慢速, 中速, 快速
    cmbyusu->setAccessibleName(QStringLiteral("语速"));
    cmbyusu->setAccessibleDescription(kPaceTip);
    addOption(QString(), cmbyusu);

    chkjianpan = MakeStripCheck(this, QStringLiteral("小键盘"));
    chkjianpan->setAccessibleName(QStringLiteral("小键盘"));
    chkjianpan->setAccessibleDescription(QStringLiteral("在考场里显示屏幕小键盘，可以用手指点按输入答案"));
    chkjianpan->setToolTip(chkjianpan->accessibleDescription());
    addOption(QString(), chkjianpan);

    // This sets the defaults and, through enableDictationChoices, greys the two 听算 lists while 听算
    // is off.
    setOptions(TestOptions{});
    // clicked and activated fire only on user action, not on setOptions' programmatic changes, so
    // aidsChanged means the pupil changed something. Toggling 听算 updates its lists before
    // listeners are told.
    connect(chktingsuan, &QCheckBox::clicked, this, [this] {
        enableDictationChoices();
        emit aidsChanged();
    });
    connect(cmbxianshi, &QComboBox::activated, this, &OptionsStrip::aidsChanged);
    connect(cmbyusu, &QComboBox::activated, this, &OptionsStrip::aidsChanged);
    connect(chkjianpan, &QCheckBox::clicked, this, &OptionsStrip::aidsChanged);

    NameControls({{cmbpupil, "cmbpupil"}, {chktingsuan, "chktingsuan"}, {cmbxianshi, "cmbxianshi"},
                  {cmbyusu, "cmbyusu"}, {chkjianpan, "chkjianpan"}});
}

TestOptions OptionsStrip::options() const
{
    TestOptions o;
    // Trimming turns a name of spaces alone into an empty one.
    o.pupil = cmbpupil->currentText().trimmed();
    // A voice that is not there reads nothing: the test is an ordinary one.
    o.aids = chosenAids();
    // chosenAids keeps the pupil's 听算 choice even without a voice. Here it is masked with
    // speechUsable_, so the test gets no dictation while the saved choice survives.
    o.aids.dictation = o.aids.dictation && speechUsable_;
    return o;
}

PupilOptions OptionsStrip::chosenAids() const
{
    PupilOptions aids;
    aids.dictation = chktingsuan->isChecked();
    aids.dictationTextSeconds = DictationTextSeconds(cmbxianshi->currentIndex());
    // The max keeps the -1 that an empty list reports from becoming a pace; -1 gives the first
    // pace.
    aids.pace = SpeechPace(std::max(0, cmbyusu->currentIndex()));
    aids.keypad = chkjianpan->isChecked();
    return aids;
}

void OptionsStrip::setOptions(const TestOptions& options)
{
    // Every control is written, then the enabled state of the 听算 lists is derived again from the
    // new check state.
    cmbpupil->setEditText(options.pupil);
    chktingsuan->setChecked(options.aids.dictation);
    cmbxianshi->setCurrentIndex(DictationTextIndex(options.aids.dictationTextSeconds));
    cmbyusu->setCurrentIndex(int(options.aids.pace));
    chkjianpan->setChecked(options.aids.keypad);
    enableDictationChoices();
}

void OptionsStrip::watchSpeech(SpeechService& service)
{
    // Only one service connection is kept: the previous one is dropped first, so watching again
    // does not leave two handlers writing speechUsable_. The state is shown at once, not only on
    // the next change.
    disconnect(speechWatch_);
    speechWatch_ = connect(&service, &SpeechService::stateChanged, this,
                           [this, &service] { showSpeechState(service); });
    showSpeechState(service);
}

void OptionsStrip::showSpeechState(const SpeechService& service)
{
    // Only Unavailable makes 听算 unusable. Any other state that is not Ready keeps it usable but
    // shows the service's reason as the tooltip, and the accessible description follows the
    // tooltip.
    speechUsable_ = service.state() != SpeechService::State::Unavailable;
    speechTip_ = service.state() == SpeechService::State::Ready ? QString() : service.reason();
    chktingsuan->setEnabled(speechUsable_);
    chktingsuan->setToolTip(speechTip_.isEmpty() ? kDictationTip : speechTip_);
    chktingsuan->setAccessibleDescription(chktingsuan->toolTip());
    enableDictationChoices();
}

// The text delay and the pace belong to 听算: usable while it is on and there is a voice.
void OptionsStrip::enableDictationChoices()
{
    // The lists are enabled only when speech is usable and 听算 is checked. While speech is
    // unusable, their tooltip is the service's reason; otherwise it is their own description,
    // stored as the accessible description in the constructor.
    const bool on = speechUsable_ && chktingsuan->isChecked();
    for (QComboBox* list : {cmbxianshi, cmbyusu}) {
        list->setEnabled(on);
        list->setToolTip(speechUsable_ ? list->accessibleDescription() : speechTip_);
    }
    // The lists' labels have empty text but still exist, and are greyed together with their lists.
    for (const Item& it : items_) {
        if (it.control == cmbxianshi || it.control == cmbyusu)
            it.caption->setEnabled(on);
    }
}

void OptionsStrip::setPupilNames(const QStringList& names, const QString& last)
{
    // clear() also empties the edit text, so a name the pupil has typed is lost.
    cmbpupil->clear();
    for (const QString& name : names) {
        if (!name.isEmpty())  // the empty name is the greyed 未署名 of the empty box
            cmbpupil->addItem(name);
    }
    // An exact match of `last` becomes both the current item and the text. Otherwise no item is
    // current and the box is left empty to show the placeholder. For example, names {"", "A"} with
    // last "A" give one item, and index 0 is chosen.
    const int at = last.isEmpty() ? -1 : cmbpupil->findText(last, Qt::MatchExactly);
    cmbpupil->setCurrentIndex(at);
    cmbpupil->setEditText(at >= 0 ? last : QString());
}

void OptionsStrip::addOption(const QString& caption, QWidget* control)
{
    // Every option gets a label, even one with empty text, so each entry in items_ pairs a caption
    // with a control.
    auto* label = new QLabel(caption, this);
    label->setFont(StripFont());
    label->setStyleSheet(QStringLiteral("QLabel { color: #FFE680; background: transparent; }"
                                        "QLabel:disabled { color: #9A9A9A; }"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    // Reparenting puts the control in the strip's coordinates, which placeIn's move() relies on.
    control->setParent(this);
    items_.append({label, control});
}

void OptionsStrip::placeIn(const QRect& band)
{
    // Flow the options into rows no wider than the band.
    struct Row {
        QList<int> items;
        int width = 0;
    };
    QList<Row> rows(1);
    // Greedy flow: an item joins the last row if that row stays within room, which is the band
    // width less twice kPad; otherwise it starts a new row. For example, a 400-pixel band gives
    // room 380. A 50-pixel caption with the 190-pixel name box makes 246, and a 60-pixel check box
    // makes 246+22+60=328. A 120-pixel list would then need 470, so it opens a second row.
    const int room = band.width() - 2 * kPad;
    const auto captionWidth = [](const Item& it) {
        // An empty caption takes no width and no gap; otherwise it takes its size hint plus
        // kCaptionGap.
        return it.caption->text().isEmpty() ? 0 : it.caption->sizeHint().width() + kCaptionGap;
    };
    for (int i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        const int w = captionWidth(it) + it.control->width();
        Row& row = rows.last();
        const int needed = row.items.isEmpty() ? w : row.width + kItemGap + w;
        // A row's first item is always kept in it, so an item wider than room still gets a row of
        // its own.
        if (!row.items.isEmpty() && needed > room) {
            rows.append(Row{{i}, w});
        } else {
            row.items.append(i);
            row.width = needed;
        }
    }
    int widest = 0;
    for (const Row& row : rows)
        widest = std::max(widest, row.width);
    // The strip is as wide as its widest row plus the padding, but never wider than the band, and
    // one kRowHeight per row tall.
    const int w = std::min(band.width(), widest + 2 * kPad);
    const int h = int(rows.size()) * kRowHeight;
    // Rows that would run off a low window's bottom edge raise the strip into the gap
    // under the start button.
    int top = band.top();
    if (parentWidget()) {
        const int overflow = top + h - parentWidget()->height();
        // The strip is lifted by the overflow, but never by more than two pixels less than
        // SplashSize::kOptionsGap.
        if (overflow > 0)
            top -= std::min(overflow, SplashSize::kOptionsGap - 2);
    }
    // Centred across the band.
    setGeometry(band.left() + (band.width() - w) / 2, top, w, h);

    for (int r = 0; r < rows.size(); ++r) {
        // Each row is centred in the strip. A caption takes its width less the gap, is
        // right-aligned in it, and its control follows after the gap.
        int x = (w - rows[r].width) / 2;
        const int y = r * kRowHeight + (kRowHeight - kControlHeight) / 2;
        for (int i : rows[r].items) {
            const Item& it = items_[i];
            const int cw = captionWidth(it);
            // The max gives an empty caption a zero-width label.
            it.caption->setGeometry(x, y, std::max(0, cw - kCaptionGap), kControlHeight);
            x += cw;
            it.control->move(x, y);
            x += it.control->width() + kItemGap;
        }
    }
}

void OptionsStrip::paintEvent(QPaintEvent*)
{
    // Dark glass over the background picture, so the small captions read on any picture.
    QPainter p(this);
    // Under WA_TranslucentBackground, only this rounded rectangle is drawn. The half-pixel inset
    // keeps its 1-pixel border crisp and inside the widget.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(255, 255, 255, 60));
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
