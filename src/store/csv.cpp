/*
 * Turns rows of text into the bytes of a CSV file. Each field goes through CsvField, which first
 * defuses text that looks like a formula and then quotes it if needed. Fields are joined by
 * commas, each record ends in CR LF, and the UTF-8 text is prefixed with kByteOrderMark.
 */
#include "store/csv.h"

#include <QRegularExpression>

namespace {
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
const QString kRecordEnd = QStringLiteral("\r\n");

bool LooksLikeFormula(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?%?$"));
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t')
        || first == QLatin1Char('\r'))
        return true;
    // A leading sign gets the apostrophe only when the whole text is not a number: "-12.5" and
    // "+3%" are left alone, while "-A1" or "+x" become "'-A1" and "'+x".
    return (first == QLatin1Char('+') || first == QLatin1Char('-')) && !number.match(text).hasMatch();
}
} // namespace

QString CsvField(const QString& text)
{
    const QString value = LooksLikeFormula(text) ? QLatin1Char('\'') + text : text;
    static const QRegularExpression special(QStringLiteral("[,\"\\r\\n]"));
    if (!value.contains(special))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray CsvBytes(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QString& field : row)
            fields.append(CsvField(field));
        text += fields.join(QLatin1Char(',')) + kRecordEnd;
    }
    return kByteOrderMark + text.toUtf8();
}
