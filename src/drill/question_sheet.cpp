#include "drill/question_sheet.h"

#include "store/fraction.h"

namespace {

const QString kFractionType = QStringLiteral("1");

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
    QStringList paragraphs;
    int n = 0;
    for (const QuestionItem& row : rows) {
        ++n;
        const QStringList lines = SplitLines(row.question);
        if (row.type == kFractionType) {
            paragraphs << NumberPrefix(n);
            paragraphs << lines;
        } else {
            paragraphs << NumberPrefix(n) + lines.value(0);
            paragraphs << lines.mid(1);
        }
    }
    return paragraphs;
}

QuestionSheet BuildQuestionSheet(const QString& grade, const QString& paper,
                                 const QList<QuestionItem>& rows)
{
    return QuestionSheet{SheetTitle(grade, paper), SheetParagraphs(rows)};
}
