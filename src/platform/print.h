#pragma once
#include "drill/question_sheet.h"

#include <QImage>
#include <QString>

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

// The number of pages the sheet fills at the given resolution.
int SheetPageCount(const QuestionSheet& sheet, int dpi = 300);

// One page (from 1) as a white A4 image at `dpi`, for looking at it on screen.
QImage RenderSheetPage(const QuestionSheet& sheet, int page, int dpi = 100);

// Writes the sheet as a PDF file; false when the file cannot be written.
bool SaveSheetAsPdf(const QuestionSheet& sheet, const QString& path);

// Shows the sheet in a modal print preview from which it can be printed or saved as PDF.
// `caption` names the preview window.
void ShowSheetPreview(QWidget* parent, const QuestionSheet& sheet, const QString& caption = QStringLiteral("预览试卷"));
