#pragma once
#include "drill/question_sheet.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

// The printed test sheet: A4 portrait with 10 mm margins, the title (bold, centred) on
// the first page only, the question paragraphs in 宋体 16 points flowing over as many
// pages as they need, and "第n页" at the right of every page's foot.

// A picture under the title of the first page (a chart), across the page and `heightMm`
// high; the paragraphs follow below it. `paint` draws into the rectangle it is given.
struct SheetFigure {
    std::function<void(QPainter&, const QRectF&)> paint;
    double heightMm = 0;
    bool present() const { return paint && heightMm > 0; }
};

// Puts a device into the sheet's page layout (A4 portrait, 10 mm margins).
void SetSheetPageLayout(QPagedPaintDevice& device);

// Paints every page of the sheet onto a printer or PDF writer, in the page layout the
// device holds. Gives the number of pages painted (0 when painting could not start).
int PaintSheet(QPagedPaintDevice& device, const QuestionSheet& sheet, const SheetFigure& figure = {});
// The same for several parts, one after the other, each from a new page with its own
// title and page numbers (the versions of a paper and their answer pages). A figure
// stands on the first page of the first part.
int PaintSheets(QPagedPaintDevice& device, const QList<QuestionSheet>& parts, const SheetFigure& figure = {});

// The number of pages the sheet fills at the given resolution.
int SheetPageCount(const QuestionSheet& sheet, int dpi = 300, const SheetFigure& figure = {});
int SheetPageCount(const QList<QuestionSheet>& parts, int dpi = 300, const SheetFigure& figure = {});

// One page (from 1) as a white A4 image at `dpi`, for looking at it on screen.
QImage RenderSheetPage(const QuestionSheet& sheet, int page, int dpi = 100, const SheetFigure& figure = {});
// Page `page` counted over all the parts.
QImage RenderSheetPage(const QList<QuestionSheet>& parts, int page, int dpi = 100, const SheetFigure& figure = {});

// Writes the sheet as a PDF file; false when the file cannot be written.
bool SaveSheetAsPdf(const QuestionSheet& sheet, const QString& path, const SheetFigure& figure = {});
bool SaveSheetsAsPdf(const QList<QuestionSheet>& parts, const QString& path, const SheetFigure& figure = {});

// Shows the sheet in a modal print preview from which it can be printed or saved as PDF.
// `caption` names the preview window.
void ShowSheetPreview(QWidget* parent, const QuestionSheet& sheet, const QString& caption = QStringLiteral("预览试卷"),
                      const SheetFigure& figure = {});
// The preview of a paper's sheet with its options below the pages (answer pages, columns,
// the name line, A卷/B卷 versions), all off at first, which is the plain sheet.
void ShowPaperPreview(QWidget* parent, const QString& grade, const QString& paper, const QList<QuestionItem>& rows);

// Where the preview's "保存为PDF" writes: asked in a file dialog, or by a test's asker
// (`suggested` is the path offered; the empty text cancels). An empty asker puts the
// dialog back.
using PdfPathAsker = std::function<QString(QWidget* owner, const QString& suggested)>;
void setPdfPathAsker(PdfPathAsker asker);
