#pragma once
#include "drill/question_sheet.h"

#include <QImage>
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

// The number of pages the sheet fills at the given resolution.
int SheetPageCount(const QuestionSheet& sheet, int dpi = 300, const SheetFigure& figure = {});

// One page (from 1) as a white A4 image at `dpi`, for looking at it on screen.
QImage RenderSheetPage(const QuestionSheet& sheet, int page, int dpi = 100, const SheetFigure& figure = {});

// Writes the sheet as a PDF file; false when the file cannot be written.
bool SaveSheetAsPdf(const QuestionSheet& sheet, const QString& path, const SheetFigure& figure = {});

// Shows the sheet in a modal print preview from which it can be printed or saved as PDF.
// `caption` names the preview window.
void ShowSheetPreview(QWidget* parent, const QuestionSheet& sheet, const QString& caption = QStringLiteral("预览试卷"),
                      const SheetFigure& figure = {});
