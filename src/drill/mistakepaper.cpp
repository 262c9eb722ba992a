#include "drill/mistakepaper.h"

#include "drill/judge.h"
#include "drill/testrecord.h"
#include "store/datapaths.h"
#include "store/gradefolders.h"
#include "store/names.h"
#include "store/paper.h"
#include "store/paperwriter.h"

#include <QFileInfo>

namespace {
const QString kPaperSuffix = QStringLiteral(".tpz");
// Enough for a pupil's name in a list; the rest of the name is the date.
constexpr int kMaxNameChars = 40;
// After this many papers of the same name and day something else is wrong.
constexpr int kMaxCopies = 99;

// The name without the characters a file name cannot hold. Characters beyond the basic
// plane (rare ones do stand in Chinese names) are taken as their two halves together.
QString FileSafe(const QString& text)
{
    QString out;
    int kept = 0;
    for (qsizetype i = 0; i < text.size() && kept < kMaxNameChars; ++i) {
        QString c(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c += text.at(++i);
        if (IsSafeName(c) || c == QLatin1String(".")) {
            out += c;
            ++kept;
        }
    }
    return out.trimmed();
}

PaperWriteOutcome Failed(const QString& reason)
{
    return {false, QString(), reason};
}
} // namespace

QString MistakePaperName(const QString& pupil, const QDate& date)
{
    QString name = FileSafe(PupilDisplayName(CleanPupilName(pupil)));
    if (name.isEmpty())
        name = UnnamedPupil();
    return QStringLiteral("错题卷 %1 %2").arg(name, date.toString(QStringLiteral("yyyy-MM-dd")));
}

PaperWriteOutcome WriteMistakePaper(const QString& grade, const QString& name, const QList<QuestionItem>& questions,
                                    const QString& templatePath)
{
    if (questions.isEmpty())
        return Failed(QStringLiteral("没有错题，不需要保存错题卷。"));
    if (!StaysInFolder(grade) || !QFileInfo(GradeFolder(grade)).isDir())
        return Failed(QStringLiteral("找不到年级“%1”的试卷文件夹。").arg(grade));
    if (!QFileInfo(templatePath).isFile())
        return Failed(QStringLiteral("找不到空白试卷模板“%1”，请重新安装软件。").arg(templatePath));

    QList<NewQuestion> batch;
    batch.reserve(questions.size());
    for (const QuestionItem& item : questions)
        batch.append({item.question, item.answer, ParseQuestionType(item.type).value_or(0)});

    // The first free name of the day: "name", "name（2）", … A paper is never replaced.
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const QString candidate = copy == 1 ? name : QStringLiteral("%1（%2）").arg(name).arg(copy);
        if (!IsSafeName(candidate, kPaperSuffix))
            return Failed(UnsafeNameText());
        const QString path = PaperPath(grade, candidate);
        if (EntryExists(path))
            continue;
        const QString why = CreatePaperWith(templatePath, path, batch);
        if (!why.isEmpty())
            return Failed(QStringLiteral("错题卷没有写成：%1").arg(why));
        return {true, candidate, QString()};
    }
    return Failed(QStringLiteral("年级“%1”中同名的错题卷太多了，请先整理。").arg(grade));
}
