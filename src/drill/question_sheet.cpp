#include "drill/question_sheet.h"

#include "text/lines.h"

#include <algorithm>

namespace {

// The sheet sets a question below its number only when its stored type is exactly "1";
// a type written otherwise (" 1") prints on the number's line like any other.
const QString kFractionTypeText = QStringLiteral("1");

QString NumberPrefix(int n)
{
    return QStringLiteral("<") + QString::number(n) + QStringLiteral(">:  ");
}

} // namespace

QString SheetTitle(const QString& grade, const QString& paper)
{
    return QStringLiteral("《") + grade + QStringLiteral("》——") + paper + QStringLiteral("试卷");
}

QStringList SheetParagraphs(const QList<QuestionItem>& rows)
{
    return BuildQuestionSheet(QString(), QString(), rows).paragraphs;
}

QuestionSheet BuildQuestionSheet(const QString& grade, const QString& paper,
                                 const QList<QuestionItem>& rows)
{
    QuestionSheet sheet{SheetTitle(grade, paper), {}, {}};
    int n = 0;
    for (const QuestionItem& row : rows) {
        ++n;
        const QStringList lines = SplitLines(row.question);
        if (row.type == kFractionTypeText) {
            sheet.paragraphs << NumberPrefix(n);
            sheet.paragraphs << lines;
            sheet.questionSizes << 1 + int(lines.size());
        } else {
            sheet.paragraphs << NumberPrefix(n) + lines.value(0);
            sheet.paragraphs << lines.mid(1);
            sheet.questionSizes << std::max(1, int(lines.size()));
        }
    }
    return sheet;
}
