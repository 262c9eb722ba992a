#pragma once
#include "drill/question_sheet.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// The printed test sheet: A4 portrait with 10 mm margins, the title (bold, centred) on
// the first page only, the question paragraphs in 宋体 16 points flowing over as many
// pages as they need, and "第n页" at the right of every page's foot.

// Puts a device into the sheet's page layout (A4 portrait, 10 mm margins).
void SetSheetPageLayout(QPagedPaintDevice& device);

// Paints every page of the sheet onto a printer or PDF writer, in the page layout the
// device holds. Gives the number of pages painted (0 when painting could not start).
int PaintSheet(QPagedPaintDevice& device, const QuestionSheet& sheet);
// The same for several parts, one after the other, each from a new page with its own
// title and page numbers (the versions of a paper and their answer pages).
int PaintSheets(QPagedPaintDevice& device, const QList<QuestionSheet>& parts);

// The number of pages the sheet fills at the given resolution.
int SheetPageCount(const QuestionSheet& sheet, int dpi = 300);
int SheetPageCount(const QList<QuestionSheet>& parts, int dpi = 300);

// One page (from 1) as a white A4 image at `dpi`, for looking at it on screen.
QImage RenderSheetPage(const QuestionSheet& sheet, int page, int dpi = 100);
// Page `page` counted over all the parts.
QImage RenderSheetPage(const QList<QuestionSheet>& parts, int page, int dpi = 100);

// Writes the sheet as a PDF file; false when the file cannot be written.
bool SaveSheetAsPdf(const QuestionSheet& sheet, const QString& path);
bool SaveSheetsAsPdf(const QList<QuestionSheet>& parts, const QString& path);

// Shows the sheet in a modal print preview from which it can be printed or saved as PDF.
void ShowSheetPreview(QWidget* parent, const QuestionSheet& sheet);
// The preview of a paper's sheet with its options above the pages (answer pages, columns,
// the name line, A卷/B卷 versions), all off at first, which is the plain sheet.
void ShowPaperPreview(QWidget* parent, const QString& grade, const QString& paper, const QList<QuestionItem>& rows);

// Where the preview's "保存为PDF" writes: asked in a file dialog, or by a test's asker
// (`suggested` is the path offered; the empty text cancels). An empty asker puts the
// dialog back.
using PdfPathAsker = std::function<QString(QWidget* owner, const QString& suggested)>;
void setPdfPathAsker(PdfPathAsker asker);
