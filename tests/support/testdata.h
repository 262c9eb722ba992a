#pragma once
#include <QList>
#include <QString>
#include <QTemporaryDir>

// A temporary program folder for one test, with a copy of the installed data folder
// (or an empty one), made the program folder while it lives.
class TempProgramFolder {
public:
    enum Contents { CopyOfData, EmptyData };
    explicit TempProgramFolder(Contents contents = CopyOfData);
    ~TempProgramFolder();

    QString path() const { return dir_.path(); }
    // Absolute path of a file below the program folder ("Data/self/Set.ini").
    QString file(const QString& relative) const;
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Copies a folder tree; true when everything was copied.
bool CopyTree(const QString& from, const QString& to);

// One question of a paper written for a test.
struct PaperQuestion {
    QString question;
    QString answer;
    int type;
};

// Writes the paper `name` of `grade` in the current program folder: a copy of the
// template holding `questions`, over any paper of that name. True when it was saved.
bool WritePaper(const QString& grade, const QString& name, const QList<PaperQuestion>& questions);
