#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

// Tables for spreadsheet programs. UTF-8 with a byte-order mark (Excel and WPS take a
// file without one for the local code page and garble the Chinese), one record per
// line ended by CR LF, a field quoted when it holds a comma, a quote or a line break,
// quotes inside doubled.
QByteArray CsvBytes(const QList<QStringList>& rows);

// One field as it stands in the file. A text that a spreadsheet would run as a formula
// (starting with "=", "+", "-" or "@", unless it is a plain number) is written with an
// apostrophe before it, so a pupil's or a paper's name is shown, never run.
QString CsvField(const QString& text);
