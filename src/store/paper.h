#pragma once
#include "store/filestamp.h"
#include "store/questiontype.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Papers larger than this are refused at once when loaded: the largest real papers
// (100,000 questions) are a few megabytes, and reading gigabytes would freeze the program.
inline constexpr qint64 kMaxPaperBytes = 64 * 1024 * 1024;

// One question as the windows hold it, decoded.
struct QuestionItem {
    int number = 0;     // position in the paper, from 1
    QString question;   // may span several lines (CR LF)
    QString answer;
    QString type;       // as stored: normally "0", "1" or "2"
};

// What listing a paper delivered: every question up to the first malformed element.
struct PaperListing {
    QList<QuestionItem> items;
    bool complete = true;  // false: listing stopped at a malformed element
    QString error;         // why it stopped
};

// An open paper file: an XML document whose root holds one "lesson" element per question.
class PaperDocument {
public:
    PaperDocument();
    ~PaperDocument();
    PaperDocument(const PaperDocument&) = delete;
    PaperDocument& operator=(const PaperDocument&) = delete;

    // Parses the file and remembers its path. On failure the document is empty and
    // errorString() says why.
    bool load(const QString& path);
    bool isLoaded() const;
    QString path() const;
    QString errorString() const;
    // Whether the file still holds what was last loaded from it or saved to it, or was
    // changed or removed since by someone else.
    FileStamp::OnDisk checkOnDisk() const;

    int count() const;
    PaperListing listQuestions() const;

    void append(const QString& question, const QString& answer, int type);
    bool replace(int number, const QString& question, const QString& answer, int type);
    bool remove(int number);
    // Writes the whole document back to its path, crash-safe. False (and errorString())
    // when it cannot be written; the old file is then left as it was.
    bool save();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Path of a paper file: DATA\ShiJuan\<grade>\<paper>.tpz below the program folder; the
// empty text when the grade or paper name would lead outside its folder (PathInFolder).
// The paper's entry itself may be a link; reading and writing never follow one out of
// the data folder.
QString PaperPath(const QString& grade, const QString& paper);
// The grade's folder: DATA\ShiJuan\<grade>, to list, open or create things in; the empty
// text for a grade whose name or folder link leads outside the papers' folder.
QString GradeFolder(const QString& grade);
// The same folder as an entry of the papers' folder, to create, rename or delete it: a
// link there is taken as the link itself (deleting it leaves its target alone).
QString GradeFolderEntry(const QString& grade);
// The papers of a grade: its "*.tpz" files without the extension, in natural order
// ("第2套" before "第10套"). A missing folder, or a grade GradeFolder refuses, lists
// nothing.
QStringList ListPapers(const QString& grade);
QStringList ListPapersIn(const QString& folder);
