/*
 * Builds throwaway program folders for tests. CopyTree mirrors a folder tree. TempProgramFolder
 * fills a temporary folder, makes it the program folder, and restores the previous one when
 * destroyed. WritePaper builds a paper from the template inside whichever program folder is
 * current.
 */
#include "support/testdata.h"

#include "store/datapaths.h"
#include "store/paper.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    bool ok = true;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // The destination is `to` plus the part of the source path after `from`: with from "/a",
        // the source "/a/x/y.tpz" goes to to + "/x/y.tpz".
        const QString dst = to + src.mid(from.size());
        if (it.fileInfo().isDir())
            ok = QDir().mkpath(dst) && ok;
        else
            ok = QFile::copy(src, dst) && ok;
    }
    return ok;
}

TempProgramFolder::TempProgramFolder(Contents contents)
    : previous_(programFolder())
{
    if (contents == CopyOfData)
        CopyTree(QStringLiteral(ZENTARO_DATA_DIR), dir_.path() + QStringLiteral("/Data"));
    else
        QDir().mkpath(dir_.path() + QStringLiteral("/Data/self"));
    // Switched only after the data folder is in place.
    setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder()
{
    setProgramFolder(previous_);
    // Restore write bits a test may have taken away, so the folder can be removed.
    QDirIterator it(dir_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The iterator does not yield the root itself, so its bits are restored here. Only folders are
    // touched, because removing entries needs write and search rights on the folders that hold
    // them.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    while (it.hasNext()) {
        const QString p = it.next();
        if (it.fileInfo().isDir())
            QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

QString TempProgramFolder::file(const QString& relative) const
{
    return dir_.path() + QLatin1Char('/') + relative;
}

void TempProgramFolder::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString p = file(relative);
    // Creates the parent folders, so a nested relative path such as "Data/ShiJuan/x/y.tpz" can be
    // written into a fresh tree.
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TempProgramFolder::readFile(const QString& relative) const
{
    QFile f(file(relative));
    // A missing or unreadable file gives empty bytes, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool WritePaper(const QString& grade, const QString& name, const QList<PaperQuestion>& questions)
{
    const QString path = PaperPath(grade, name);
    // QFile::copy will not overwrite, so any old paper of that name is removed first.
    QFile::remove(path);
    if (!QFile::copy(dataPath(QStringLiteral("Data\\self\\basicSJ.tpz")), path))
        return false;
    // The copy carries the template's permissions over; making it owner-writable lets doc.save()
    // write it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    PaperDocument doc;
    if (!doc.load(path))
        return false;
    for (const PaperQuestion& q : questions)
        doc.append(q.question, q.answer, q.type);
    return doc.save();
}
