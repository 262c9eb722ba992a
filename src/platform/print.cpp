/*
 * Lays out question sheets on A4 pages and paints them onto printers, PDF writers or plain images,
 * and shows them in a print preview with options. SheetLayout does all the placing once, in its
 * constructor, for one device, printable area and resolution. It owns the QTextLayouts its placed
 * lines point into, and paintPage then draws one page from them. PaintSheets, SheetPageCount and
 * RenderSheetPage build one layout per part in turn and give the figure to the first part only, so
 * each part numbers its own pages from 1. The preview calls PaintSheets again on every repaint,
 * and ShowPaperPreview rebuilds the parts when an option changes and then asks for that repaint.
 */
#include "platform/print.h"

#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "platform/modal.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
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

#include <functional>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Lengths in millimetres within the printable area; SheetLayout::mm turns them into device pixels
// at the layout's resolution, and kMarginMm is also the page margin set on devices and images.
constexpr double kMarginMm = 10.0;
constexpr double kTitleBandMm = 16.0;
constexpr double kFooterBandMm = 6.0;
constexpr double kFigureGapMm = 4.0;
constexpr double kFooterTextWidthMm = 36.0;
constexpr double kFooterTextHeightMm = 5.0;
constexpr double kFooterTextTopMm = 1.0;
constexpr double kColumnGapMm = 8.0;
constexpr double kHeaderGapMm = 3.0;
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

// The family list puts the preferred Ming face ahead of 宋体, so the face named in the constructor
// is only used where the preferred one is missing.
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
    // Paragraphs not covered by questionSizes become one-paragraph questions: sizes {2,1} with 5
    // paragraphs count 3, so two 1s are appended, giving {2,1,1,1}.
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
    // Not owned: it points into SheetLayout::bodies_, which keeps every body layout alive as long
    // as the placed lines.
    QTextLayout* layout;
    int line;
    int page;   // from 1
    int column = 0;
    double y;   // top of the line within the page's printable area
};

// The sheet laid out for one printable area at one resolution. Lengths are in device
// pixels, measured from the printable area's top left corner.
class SheetLayout {
public:
    // Everything is placed here, so the layout must not outlive `device`'s font metrics being
    // valid for drawing; pages() and paintPage only read what was stored.
    SheetLayout(const QuestionSheet& sheet, QPaintDevice* device, QSizeF area, double dpi,
                const SheetFigure& figure = {})
        : area_(area), dpi_(dpi), figure_(figure)
    {
        // Screen-pixel gaps scale with the resolution: 2 px at 96 dpi become 6.25 device pixels at
        // 300 dpi.
        const double side = kGapSidePx * dpi / kScreenDpi;
        // Columns stand side by side with a gap between them; one column is the whole width.
        columns_ = std::clamp(sheet.columns, 1, kMaxSheetColumns);
        const double gap = columns_ > 1 ? mm(kColumnGapMm) : 0.0;
        // Each column advances by its body width plus one gap, with no gap after the last. For a
        // width of 1000 with side 0, gap 100 and 2 columns: step 550, body 450, and 450 + 100 +
        // 450 fills the 1000.
        columnStep_ = (area.width() - 2 * side + gap) / columns_;
        const double bodyWidth = std::max(1.0, columnStep_ - gap);
        bodyLeft_ = side;

        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

        // The title wraps over the full printable width, centred, and titleHeight sums its lines
        // so a long title pushes the body down.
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
        if (!sheet.headerLine.isEmpty()) {
            header_ = std::make_unique<QTextLayout>(sheet.headerLine, SheetFont(kBodyPointSize), device);
            header_->setTextOption(wrap);
            header_->beginLayout();
            double headerHeight = 0;
            for (QTextLine line = header_->createLine(); line.isValid(); line = header_->createLine()) {
                line.setLineWidth(area.width());
                line.setPosition(QPointF(0, headerHeight));
                headerHeight += line.height();
            }
            header_->endLayout();
            // The header starts below the title band or below the title, whichever is lower, and
            // titleHeight then covers title, header and a gap, so the body starts after all three.
            headerTop_ = std::max(mm(kTitleBandMm), titleHeight);
            titleHeight = headerTop_ + headerHeight + mm(kHeaderGapMm);
        }

        const double bodyTop = kGapTopPx * dpi / kScreenDpi;
        const double bodyBottom = area.height() - mm(kFooterBandMm);
        int page = 1;
        // The body starts below the title band even when the title is shorter, plus the small top
        // gap.
        double y = std::max(mm(kTitleBandMm), titleHeight) + bodyTop;
        if (figure.present()) {
            figureTop_ = y;
            // The figure takes its own height unless less room is left on the first page; when
            // nothing is left it comes out at zero or below, and paintPage then skips it.
            figureHeight_ = std::min(mm(figure.heightMm), bodyBottom - y);
            y += figureHeight_ + mm(kFigureGapMm);
        }
        // pageStart is where the current page's body begins; the `y > pageStart` checks below
        // start a new page only when something already stands on this one, so a block taller than
        // a page cannot move on forever.
        double pageStart = y;
        const QFont body = SheetFont(kBodyPointSize);
        // Every line of the body is as high as a line of the sheet's face, and stands on the
        // same baseline, also where × and ÷ come from a face with taller lines.
        QTextLayout probe(QStringLiteral("0"), body, device);
        probe.beginLayout();
        QTextLine probeLine = probe.createLine();
        probeLine.setLineWidth(bodyWidth);
        const double lineAscent = probeLine.ascent();
        // A single digit in the body font fixes the ascent and height every body line is given,
        // whatever fonts its own glyphs come from.
        const double lineHeight = probeLine.height();
        probe.endLayout();
        qsizetype next = 0;
        // In columns the questions are read across: a row holds one question per column,
        // as high as its tallest, and a row that does not fit starts the next page.
        std::vector<std::vector<PlacedLine>> row;
        std::vector<double> rowHeights;
        // Places the collected row at the current y: the tallest question sets its height, and the
        // whole row moves to a new page when it does not fit below content already there. Each
        // line's y, until now relative to its question, becomes relative to the page.
        const auto placeRow = [&] {
            const double rowHeight = *std::max_element(rowHeights.begin(), rowHeights.end());
            if (y + rowHeight > bodyBottom && y > pageStart) {
                ++page;
                y = pageStart = bodyTop;
            }
            for (std::size_t c = 0; c < row.size(); ++c) {
                for (PlacedLine placed : row[c]) {
                    placed.page = page;
                    placed.column = int(c);
                    placed.y += y;
                    lines_.push_back(placed);
                }
            }
            y += rowHeight;
            row.clear();
            rowHeights.clear();
        };
        // `next` walks the paragraphs, so each question takes the `size` paragraphs that follow
        // the previous question's.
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
                    // Each line is shifted so its baseline sits at the probe's ascent; lines with
                    // a taller ascent move up instead of pushing the baseline down.
                    line.setPosition(QPointF(0, lineAscent - line.ascent()));
                    // y here is the line's offset within the question; page and column are filled
                    // in when the question is placed.
                    question.push_back(PlacedLine{layout.get(), index, 0, 0, height});
                    height += lineHeight;
                }
                layout->endLayout();
                // The pointer taken above stays valid: moving the unique_ptr into bodies_ does not
                // move the QTextLayout it owns.
                bodies_.push_back(std::move(layout));
            }
            next += size;
            // With columns, questions are collected until a row holds one per column; the
            // single-column path below is not reached.
            if (columns_ > 1) {
                row.push_back(std::move(question));
                rowHeights.push_back(height);
                if (int(row.size()) == columns_)
                    placeRow();
                continue;
            }
            // In one column the whole question moves to a new page when it does not fit below what
            // the page already holds.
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
        // A last row with fewer questions than columns is still placed, its remaining columns left
        // empty.
        if (!row.empty())
            placeRow();
        // A sheet with no paragraphs still has one page, for its title.
        pages_ = page;
    }

    int pages() const { return pages_; }

    // Draws at the painter's origin, which callers put at the printable area's top left corner;
    // only page 1 carries title, header and figure.
    void paintPage(QPainter& painter, int page) const
    {
        painter.setPen(Qt::black);
        if (page == 1) {
            title_->draw(&painter, QPointF(0, 0));
            if (header_)
                header_->draw(&painter, QPointF(0, headerTop_));
            if (figure_.present() && figureHeight_ > 0) {
                // The figure's painter calls may change pen, brush or transform; save and restore
                // keep them from the body text, and the pen is set again for the lines.
                painter.save();
                figure_.paint(painter, QRectF(0, figureTop_, area_.width(), figureHeight_));
                painter.restore();
                painter.setPen(Qt::black);
            }
        }
        // Every placed line is checked on every page; a line's x comes from its column, e.g.
        // column 1 of a 550-pixel step starts 550 pixels right of bodyLeft_.
        for (const PlacedLine& placed : lines_) {
            if (placed.page == page)
                placed.layout->lineAt(placed.line).draw(
                    &painter, QPointF(bodyLeft_ + placed.column * columnStep_, placed.y));
        }
        const QRectF footer(area_.width() - mm(kFooterTextWidthMm),
                            area_.height() - mm(kFooterBandMm) + mm(kFooterTextTopMm),
                            mm(kFooterTextWidthMm), mm(kFooterTextHeightMm));
        // The footer font is set on the painter only for drawText; the body lines draw with the
        // fonts in their own layouts.
        painter.setFont(SheetFont(kFooterPointSize));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("第") + QString::number(page) + QStringLiteral("页"));
    }

private:
    // 25.4 mm to the inch: 10 mm at 300 dpi is about 118.1 pixels.
    double mm(double millimetres) const { return millimetres * dpi_ / 25.4; }

    QSizeF area_;
    double dpi_;
    double bodyLeft_ = 0;
    int columns_ = 1;
    double columnStep_ = 0;
    double headerTop_ = 0;
    SheetFigure figure_;
    double figureTop_ = 0;
    double figureHeight_ = 0;
    int pages_ = 1;
    std::unique_ptr<QTextLayout> title_;
    std::unique_ptr<QTextLayout> header_;
    std::vector<std::unique_ptr<QTextLayout>> bodies_;
    std::vector<PlacedLine> lines_;
};

// A4 less both margins is 190 × 277 mm; at 100 dpi about 748.0 × 1090.6 pixels, the same area
// SetSheetPageLayout leaves a printer.
QSizeF PrintableAreaPixels(double dpi)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return QSizeF((a4.width() - 2 * kMarginMm) * dpi / 25.4,
                  (a4.height() - 2 * kMarginMm) * dpi / 25.4);
}

// The whole A4 page, e.g. 827 × 1169 pixels at 100 dpi; the dots per metre give the image the
// requested dpi, so text laid out against it is measured at that resolution.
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

// Returns 0, painting nothing, when the painter cannot begin on the device, e.g. a PDF whose file
// cannot be opened.
int PaintSheets(QPagedPaintDevice& device, const QList<QuestionSheet>& parts, const SheetFigure& figure)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    painter.setRenderHint(QPainter::TextAntialiasing);
    int painted = 0;
    for (const QuestionSheet& sheet : parts) {
        // The device's width and height are its printable area in device pixels at its own logical
        // dpi. `painted == 0` holds only for the first part, since every layout has at least one
        // page.
        const SheetLayout layout(sheet, &device, QSizeF(device.width(), device.height()), device.logicalDpiY(),
                                 painted == 0 ? figure : SheetFigure{});
        for (int page = 1; page <= layout.pages(); ++page) {
            // newPage comes before every page but the very first, so parts follow each other
            // without a blank page between them.
            if (painted > 0)
                device.newPage();
            layout.paintPage(painter, page);
            ++painted;
        }
    }
    painter.end();
    return painted;
}

int PaintSheet(QPagedPaintDevice& device, const QuestionSheet& sheet, const SheetFigure& figure)
{
    return PaintSheets(device, {sheet}, figure);
}

int SheetPageCount(const QList<QuestionSheet>& parts, int dpi, const SheetFigure& figure)
{
    QImage probe = BlankPage(dpi);
    int pages = 0;
    for (const QuestionSheet& sheet : parts)
        pages += SheetLayout(sheet, &probe, PrintableAreaPixels(dpi), dpi, pages == 0 ? figure : SheetFigure{}).pages();
    return pages;
}

int SheetPageCount(const QuestionSheet& sheet, int dpi, const SheetFigure& figure)
{
    return SheetPageCount(QList<QuestionSheet>{sheet}, dpi, figure);
}

QImage RenderSheetPage(const QList<QuestionSheet>& parts, int page, int dpi, const SheetFigure& figure)
{
    QImage image = BlankPage(dpi);
    bool first = true;
    for (const QuestionSheet& sheet : parts) {
        const SheetLayout layout(sheet, &image, PrintableAreaPixels(dpi), dpi, first ? figure : SheetFigure{});
        first = false;
        // Pages are counted across the parts: with parts of 2 and 3 pages, page 4 skips the first
        // part (page becomes 2) and paints page 2 of the second. A page past the end leaves the
        // image blank.
        if (page > layout.pages()) {
            page -= layout.pages();
            continue;
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The image is the whole sheet while the layout measures from the printable area, so the
        // painter moves in by one margin on each side.
        painter.translate(kMarginMm * dpi / 25.4, kMarginMm * dpi / 25.4);
        layout.paintPage(painter, page);
        break;
    }
    return image;
}

QImage RenderSheetPage(const QuestionSheet& sheet, int page, int dpi, const SheetFigure& figure)
{
    return RenderSheetPage(QList<QuestionSheet>{sheet}, page, dpi, figure);
}

bool SaveSheetsAsPdf(const QList<QuestionSheet>& parts, const QString& path, const SheetFigure& figure)
{
    // No parts gives false before a printer is made, so no file is written.
    if (parts.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(parts.front().title);
    SetSheetPageLayout(printer);
    // Success means at least one page was painted, which needs the painter to have opened the
    // output file.
    return PaintSheets(printer, parts, figure) > 0;
}

bool SaveSheetAsPdf(const QuestionSheet& sheet, const QString& path, const SheetFigure& figure)
{
    return SaveSheetsAsPdf({sheet}, path, figure);
}

namespace {

PdfPathAsker& pdfPathAsker()
{
    // Empty until setPdfPathAsker is called; the save action then falls back to the file dialog.
    static PdfPathAsker asker;
    return asker;
}

// The preview of `parts()`, asked again whenever `changed` is told to: zoom, page turning,
// printing, and saving as PDF. `options` (may be null) is shown with the pages; `figure`
// stands under the first title.
void ShowPreview(QWidget* parent, const std::function<QList<QuestionSheet>()>& parts, QWidget* options,
                 const std::function<void(const std::function<void()>&)>& onChanged,
                 const QString& caption = QStringLiteral("预览试卷"), const SheetFigure& figure = {})
{
    QPrinter printer(QPrinter::HighResolution);
    // `parts` is called again on each repaint and on saving, so the preview always shows what it
    // returns at that moment.
    printer.setDocName(parts().value(0).title);
    SetSheetPageLayout(printer);

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(caption);
    dialog.resize(900, 700);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&parts, &figure](QPrinter* target) { PaintSheets(*target, parts(), figure); });

    // May be null, in which case the zoom setup and option repaints are skipped.
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (preview) {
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
    if (options) {
        // The dialog takes ownership of the options widget and puts it as the second item of its
        // top layout, beneath the pages.
        options->setParent(&dialog);
        if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout()))
            box->insertWidget(1, options);
        // The callback given to `onChanged` repaints the preview; ShowPaperPreview calls it after
        // each option change.
        onChanged([preview] {
            if (preview)
                preview->updatePreview();
        });
    }
    if (auto* toolbar = dialog.findChild<QToolBar*>()) {
        toolbar->addSeparator();
        QAction* pdf = toolbar->addAction(QStringLiteral("保存为PDF"));
        pdf->setObjectName(QStringLiteral("savePdfAction"));
        pdf->setToolTip(QStringLiteral("把试卷保存为PDF文件"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [&dialog, &parts, &figure] {
            // Taken at click time, so the PDF holds the options as they stand when saving.
            const QList<QuestionSheet> sheets = parts();
            const QString folder =
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            // Suggests the documents folder and the first part's title, e.g.
            // ".../Documents/<title>.pdf".
            const QString suggested = folder + QLatin1Char('/') + sheets.value(0).title + QStringLiteral(".pdf");
            const QString path = pdfPathAsker()
                ? pdfPathAsker()(&dialog, suggested)
                : QFileDialog::getSaveFileName(&dialog, QStringLiteral("保存为PDF"), suggested,
                                               QStringLiteral("PDF 文件 (*.pdf)"));
            if (path.isEmpty())
                return;
            if (!SaveSheetsAsPdf(sheets, path, figure))
                ShowInfo(&dialog, QStringLiteral("说明！"),
                         QStringLiteral("无法保存PDF文件：") + path);
        });
    }
    ShowModal(&dialog);
}

// The seed of the orders of B卷 and after: the same paper prints the same versions.
constexpr quint64 kVersionSeed = 20260901;

} // namespace

void setPdfPathAsker(PdfPathAsker asker)
{
    pdfPathAsker() = std::move(asker);
}

void ShowSheetPreview(QWidget* parent, const QuestionSheet& sheet, const QString& caption, const SheetFigure& figure)
{
    // No options widget, so the empty change callback is never called.
    ShowPreview(parent, [&sheet] { return QList<QuestionSheet>{sheet}; }, nullptr, {}, caption, figure);
}

void ShowPaperPreview(QWidget* parent, const QString& grade, const QString& paper, const QList<QuestionItem>& rows)
{
    SheetOptions options;
    // A fixed seed makes the A卷/B卷 orders the same on every rebuild and every preview.
    options.seed = kVersionSeed;
    QList<QuestionSheet> parts = BuildSheetSet(grade, paper, rows, options);

    // The options, in a bar of their own below the pages; all off at first.
    auto* bar = new QWidget;
    // The bar has no parent yet; ShowPreview hands it to the dialog, which deletes it when the
    // preview closes.
    bar->setObjectName(QStringLiteral("sheetOptions"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 2, 8, 2);
    auto* answers = new QCheckBox(QStringLiteral("题目后面附答案页"), bar);
    answers->setObjectName(QStringLiteral("chkanswers"));
    auto* nameLine = new QCheckBox(QStringLiteral("标题下加“姓名、日期、得分”"), bar);
    nameLine->setObjectName(QStringLiteral("chknameline"));
    auto* columns = new QSpinBox(bar);
    columns->setObjectName(QStringLiteral("spncolumns"));
    columns->setRange(1, kMaxSheetColumns);
    columns->setSuffix(QStringLiteral(" 栏"));
    auto* versions = new QSpinBox(bar);
    versions->setObjectName(QStringLiteral("spnversions"));
    versions->setRange(1, kMaxSheetVersions);
    versions->setSuffix(QStringLiteral(" 份"));
    versions->setToolTip(QStringLiteral("两份以上时，每份的题目顺序不同：A卷、B卷……"));
    row->addWidget(answers);
    row->addSpacing(12);
    row->addWidget(nameLine);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("分栏："), bar));
    row->addWidget(columns);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("出几份（A卷、B卷……）："), bar));
    row->addWidget(versions);
    row->addStretch(1);

    // The preview reads `parts` by reference; `rebuild` replaces it from the widgets' current
    // values and then repaints, which calls PaintSheets on the new parts.
    ShowPreview(parent, [&parts] { return parts; }, bar, [&](const std::function<void()>& repaint) {
        const auto rebuild = [&, repaint] {
            options.answerPage = answers->isChecked();
            options.nameLine = nameLine->isChecked();
            options.columns = columns->value();
            options.versions = versions->value();
            parts = BuildSheetSet(grade, paper, rows, options);
            repaint();
        };
        // The bar is the context of every connection, so they end with the bar when the dialog is
        // destroyed.
        QObject::connect(answers, &QCheckBox::toggled, bar, rebuild);
        QObject::connect(nameLine, &QCheckBox::toggled, bar, rebuild);
        QObject::connect(columns, &QSpinBox::valueChanged, bar, rebuild);
        QObject::connect(versions, &QSpinBox::valueChanged, bar, rebuild);
    });
}
