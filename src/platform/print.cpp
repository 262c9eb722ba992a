#include "platform/print.h"

#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "platform/modal.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QScrollBar>
#include <QFileDialog>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QTextLayout>
#include <QToolBar>

#include <memory>
#include <vector>

namespace {

constexpr double kMarginMm = 10.0;
constexpr double kTitleBandMm = 16.0;
constexpr double kFooterBandMm = 6.0;
constexpr double kFigureGapMm = 4.0;
constexpr double kFooterTextWidthMm = 36.0;
constexpr double kFooterTextHeightMm = 5.0;
constexpr double kFooterTextTopMm = 1.0;
constexpr int kTitlePointSize = 20;
constexpr int kBodyPointSize = 16;
constexpr int kFooterPointSize = 12;
// Inner gaps of the question text, in screen pixels of 1/96 inch.
constexpr double kGapSidePx = 2.0;
constexpr double kGapTopPx = 1.0;
constexpr double kScreenDpi = 96.0;
const char* const kSheetFont = "宋体";
// A Ming face of its own comes first where it is installed: the CJK faces 宋体 is mapped
// to elsewhere draw digits beside Latin letters with substitute glyphs that a PDF reader
// cannot turn back into text, so "x＋7＝12" could not be searched or copied.
const char* const kPreferredSheetFace = "AR PL UMing CN";

QFont SheetFont(int pointSize, bool bold = false)
{
    QFont font(QString::fromUtf8(kSheetFont));
    font.setFamilies({QString::fromUtf8(kPreferredSheetFace), QString::fromUtf8(kSheetFont)});
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
    return font;
}

// The paragraphs of each question; a sheet without them has one paragraph a question.
QList<int> QuestionSizes(const QuestionSheet& sheet)
{
    QList<int> sizes = sheet.questionSizes;
    int counted = 0;
    for (int size : sizes)
        counted += size;
    while (counted < sheet.paragraphs.size()) {
        sizes << 1;
        ++counted;
    }
    return sizes;
}

// One line of question text and where it stands.
struct PlacedLine {
    QTextLayout* layout;
    int line;
    int page;   // from 1
    double y;   // top of the line within the page's printable area
};

// The sheet laid out for one printable area at one resolution. Lengths are in device
// pixels, measured from the printable area's top left corner.
class SheetLayout {
public:
    SheetLayout(const QuestionSheet& sheet, QPaintDevice* device, QSizeF area, double dpi,
                const SheetFigure& figure)
        : area_(area), dpi_(dpi), figure_(figure)
    {
        const double side = kGapSidePx * dpi / kScreenDpi;
        const double bodyWidth = std::max(1.0, area.width() - 2 * side);
        bodyLeft_ = side;

        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

        title_ = std::make_unique<QTextLayout>(sheet.title, SheetFont(kTitlePointSize, true), device);
        QTextOption centred = wrap;
        centred.setAlignment(Qt::AlignHCenter);
        title_->setTextOption(centred);
        double titleHeight = 0;
        title_->beginLayout();
        for (QTextLine line = title_->createLine(); line.isValid(); line = title_->createLine()) {
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, titleHeight));
            titleHeight += line.height();
        }
        title_->endLayout();

        const double bodyTop = kGapTopPx * dpi / kScreenDpi;
        const double bodyBottom = area.height() - mm(kFooterBandMm);
        int page = 1;
        double y = std::max(mm(kTitleBandMm), titleHeight) + bodyTop;
        if (figure.present()) {
            figureTop_ = y;
            figureHeight_ = std::min(mm(figure.heightMm), bodyBottom - y);
            y += figureHeight_ + mm(kFigureGapMm);
        }
        double pageStart = y;
        const QFont body = SheetFont(kBodyPointSize);
        // Every line of the body is as high as a line of the sheet's face, and stands on the
        // same baseline, also where × and ÷ come from a face with taller lines.
        QTextLayout probe(QStringLiteral("0"), body, device);
        probe.beginLayout();
        QTextLine probeLine = probe.createLine();
        probeLine.setLineWidth(bodyWidth);
        const double lineAscent = probeLine.ascent();
        const double lineHeight = probeLine.height();
        probe.endLayout();
        qsizetype next = 0;
        for (const int size : QuestionSizes(sheet)) {
            // A question's lines are laid out first, then placed together: when they do not
            // fit below what the page holds already, the question starts the next page.
            std::vector<PlacedLine> question;
            double height = 0;
            for (const QString& text : sheet.paragraphs.mid(next, size)) {
                auto layout = std::make_unique<QTextLayout>(text, body, device);
                layout->setTextOption(wrap);
                layout->setFormats(EvenSignFormats(text, body));
                layout->beginLayout();
                int index = 0;
                for (QTextLine line = layout->createLine(); line.isValid();
                     line = layout->createLine(), ++index) {
                    line.setLineWidth(bodyWidth);
                    line.setPosition(QPointF(0, lineAscent - line.ascent()));
                    question.push_back(PlacedLine{layout.get(), index, 0, height});
                    height += lineHeight;
                }
                layout->endLayout();
                bodies_.push_back(std::move(layout));
            }
            next += size;
            if (y + height > bodyBottom && y > pageStart) {
                ++page;
                y = pageStart = bodyTop;
            }
            // Only a question taller than a whole page runs on over the next.
            for (PlacedLine& placed : question) {
                const double h = lineHeight;
                if (y + h > bodyBottom && y > pageStart) {
                    ++page;
                    y = pageStart = bodyTop;
                }
                placed.page = page;
                placed.y = y;
                y += h;
                lines_.push_back(placed);
            }
        }
        pages_ = page;
    }

    int pages() const { return pages_; }

    void paintPage(QPainter& painter, int page) const
    {
        painter.setPen(Qt::black);
        if (page == 1)
            title_->draw(&painter, QPointF(0, 0));
        if (page == 1 && figure_.present() && figureHeight_ > 0) {
            painter.save();
            figure_.paint(painter, QRectF(0, figureTop_, area_.width(), figureHeight_));
            painter.restore();
            painter.setPen(Qt::black);
        }
        for (const PlacedLine& placed : lines_) {
            if (placed.page == page)
                placed.layout->lineAt(placed.line).draw(&painter, QPointF(bodyLeft_, placed.y));
        }
        const QRectF footer(area_.width() - mm(kFooterTextWidthMm),
                            area_.height() - mm(kFooterBandMm) + mm(kFooterTextTopMm),
                            mm(kFooterTextWidthMm), mm(kFooterTextHeightMm));
        painter.setFont(SheetFont(kFooterPointSize));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("第") + QString::number(page) + QStringLiteral("页"));
    }

private:
    double mm(double millimetres) const { return millimetres * dpi_ / 25.4; }

    QSizeF area_;
    double dpi_;
    const SheetFigure& figure_;
    double figureTop_ = 0;
    double figureHeight_ = 0;
    double bodyLeft_ = 0;
    int pages_ = 1;
    std::unique_ptr<QTextLayout> title_;
    std::vector<std::unique_ptr<QTextLayout>> bodies_;
    std::vector<PlacedLine> lines_;
};

QSizeF PrintableAreaPixels(double dpi)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return QSizeF((a4.width() - 2 * kMarginMm) * dpi / 25.4,
                  (a4.height() - 2 * kMarginMm) * dpi / 25.4);
}

QImage BlankPage(double dpi)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    QImage image(qRound(a4.width() * dpi / 25.4), qRound(a4.height() * dpi / 25.4),
                 QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

} // namespace

void SetSheetPageLayout(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
}

int PaintSheet(QPagedPaintDevice& device, const QuestionSheet& sheet, const SheetFigure& figure)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    painter.setRenderHint(QPainter::TextAntialiasing);
    const SheetLayout layout(sheet, &device, QSizeF(device.width(), device.height()),
                             device.logicalDpiY(), figure);
    for (int page = 1; page <= layout.pages(); ++page) {
        if (page > 1)
            device.newPage();
        layout.paintPage(painter, page);
    }
    painter.end();
    return layout.pages();
}

int SheetPageCount(const QuestionSheet& sheet, int dpi, const SheetFigure& figure)
{
    QImage probe = BlankPage(dpi);
    return SheetLayout(sheet, &probe, PrintableAreaPixels(dpi), dpi, figure).pages();
}

QImage RenderSheetPage(const QuestionSheet& sheet, int page, int dpi, const SheetFigure& figure)
{
    QImage image = BlankPage(dpi);
    const SheetLayout layout(sheet, &image, PrintableAreaPixels(dpi), dpi, figure);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(kMarginMm * dpi / 25.4, kMarginMm * dpi / 25.4);
    layout.paintPage(painter, page);
    return image;
}

bool SaveSheetAsPdf(const QuestionSheet& sheet, const QString& path, const SheetFigure& figure)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(sheet.title);
    SetSheetPageLayout(printer);
    return PaintSheet(printer, sheet, figure) > 0;
}

void ShowSheetPreview(QWidget* parent, const QuestionSheet& sheet, const QString& caption, const SheetFigure& figure)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(sheet.title);
    SetSheetPageLayout(printer);

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(caption);
    dialog.resize(900, 700);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&sheet, &figure](QPrinter* target) { PaintSheet(*target, sheet, figure); });

    if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
        // The dialog fits the page into view when it first lays out; the sheet opens at
        // 100 % instead, once, so the user's own zooming is left alone afterwards.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(preview, &QPrintPreviewWidget::previewChanged, preview,
                                       [preview, connection] {
                                           QObject::disconnect(*connection);
                                           preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
                                           preview->setZoomFactor(1.0);
                                           // Start at the title, not the page's middle.
                                           if (auto* view = preview->findChild<QAbstractScrollArea*>())
                                               view->verticalScrollBar()->setValue(
                                                   view->verticalScrollBar()->minimum());
                                       });
    }
    if (auto* toolbar = dialog.findChild<QToolBar*>()) {
        toolbar->addSeparator();
        QAction* pdf = toolbar->addAction(QStringLiteral("保存为PDF"));
        pdf->setObjectName(QStringLiteral("savePdfAction"));
        pdf->setToolTip(QStringLiteral("保存为PDF文件"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [&dialog, &sheet, &figure] {
            const QString folder =
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            const QString path = QFileDialog::getSaveFileName(
                &dialog, QStringLiteral("保存为PDF"), folder + QLatin1Char('/') + sheet.title
                    + QStringLiteral(".pdf"),
                QStringLiteral("PDF 文件 (*.pdf)"));
            if (path.isEmpty())
                return;
            if (!SaveSheetAsPdf(sheet, path, figure))
                ShowInfo(&dialog, QStringLiteral("说明！"),
                         QStringLiteral("无法保存PDF文件：") + path);
        });
    }
    ShowModal(&dialog);
}
