#include "windows/optionsstrip.h"

#include "drill/testrecord.h"
#include "windows/controlnames.h"
#include "windows/look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr int kPad = 10;          // inside the strip, left and right
constexpr int kCaptionGap = 6;    // caption to its control
constexpr int kItemGap = 22;      // one option to the next
constexpr int kControlHeight = 26;
constexpr int kPupilListWidth = 190;

QFont StripFont()
{
    return PixelFont(QStringLiteral("微软雅黑"), 17);
}

} // namespace

QComboBox* MakeStripList(QWidget* parent, bool editable, int width)
{
    auto* c = new QComboBox(parent);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setFont(StripFont());
    c->setStyleSheet(QStringLiteral(
        "QComboBox { background-color: #0C4114; color: white; border: 1px solid #4F8F5A;"
        " border-radius: 3px; padding: 0px 4px 0px 6px; }"
        "QComboBox:hover { border-color: #9BD3A4; }"
        "QComboBox:focus { border: 2px solid #FFD400; }"
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
        " width: 20px; border-left: 1px solid #4F8F5A; }"
        "QComboBox QAbstractItemView { background-color: #0C4114; color: white;"
        " selection-background-color: #2B6C86; selection-color: white;"
        " border: 1px solid #4F8F5A; outline: 0px; }"
        "QComboBox QLineEdit { background: transparent; color: white; border: none; }"));
    c->resize(width, kControlHeight);
    return c;
}

QCheckBox* MakeStripCheck(QWidget* parent, const QString& text)
{
    auto* b = new QCheckBox(text, parent);
    b->setFont(StripFont());
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QCheckBox { color: white; background: transparent; }"
                                    "QCheckBox:focus { color: #FFD400; }"));
    b->resize(b->sizeHint().width(), kControlHeight);
    return b;
}

OptionsStrip::OptionsStrip(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("测试选项"));

    cmbpupil = MakeStripList(this, true, kPupilListWidth);
    cmbpupil->lineEdit()->setPlaceholderText(UnnamedPupil());
    cmbpupil->lineEdit()->setMaxLength(40);
    cmbpupil->setAccessibleName(QStringLiteral("姓名"));
    cmbpupil->setToolTip(QStringLiteral("输入或选择你的姓名，成绩记录按姓名保存；不填写记为“未署名”"));
    NameControls({{cmbpupil, "cmbpupil"}});
    addOption(QStringLiteral("姓名："), cmbpupil);
}

TestOptions OptionsStrip::options() const
{
    TestOptions o;
    o.pupil = cmbpupil->currentText().trimmed();
    return o;
}

void OptionsStrip::setOptions(const TestOptions& options)
{
    cmbpupil->setEditText(options.pupil);
}

void OptionsStrip::setPupilNames(const QStringList& names, const QString& last)
{
    cmbpupil->clear();
    for (const QString& name : names) {
        if (!name.isEmpty())  // the empty name is the greyed 未署名 of the empty box
            cmbpupil->addItem(name);
    }
    const int at = last.isEmpty() ? -1 : cmbpupil->findText(last, Qt::MatchExactly);
    cmbpupil->setCurrentIndex(at);
    cmbpupil->setEditText(at >= 0 ? last : QString());
}

void OptionsStrip::addOption(const QString& caption, QWidget* control)
{
    auto* label = new QLabel(caption, this);
    label->setFont(StripFont());
    label->setStyleSheet(QStringLiteral("QLabel { color: #FFE680; background: transparent; }"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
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
    const int room = band.width() - 2 * kPad;
    for (int i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        const int w = it.caption->sizeHint().width() + kCaptionGap + it.control->width();
        Row& row = rows.last();
        const int needed = row.items.isEmpty() ? w : row.width + kItemGap + w;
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
    const int w = std::min(band.width(), widest + 2 * kPad);
    const int h = int(rows.size()) * kRowHeight;
    setGeometry(band.left() + (band.width() - w) / 2, band.top(), w, h);

    for (int r = 0; r < rows.size(); ++r) {
        int x = (w - rows[r].width) / 2;
        const int y = r * kRowHeight + (kRowHeight - kControlHeight) / 2;
        for (int i : rows[r].items) {
            const Item& it = items_[i];
            const int cw = it.caption->sizeHint().width();
            it.caption->setGeometry(x, y, cw, kControlHeight);
            x += cw + kCaptionGap;
            it.control->move(x, y);
            x += it.control->width() + kItemGap;
        }
    }
}

void OptionsStrip::paintEvent(QPaintEvent*)
{
    // Dark glass over the background picture, so the small captions read on any picture.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(255, 255, 255, 60));
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
