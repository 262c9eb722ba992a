#pragma once
#include <QLockFile>
#include <QString>

// One copy of the program at a time works on a data folder. Two copies would each keep
// their own list of a paper's questions and save it over the other's, losing questions.
// The first copy holds a lock file in the data folder for as long as it runs; a second
// copy finds it held and ends. A lock left behind by a copy that crashed is taken over
// (its process is gone), never one whose process still runs, however old.
class DataFolderLock {
public:
    enum class Outcome {
        Locked,         // this copy holds the folder
        HeldByAnother,  // another copy runs on this folder
        // No lock can be made: the folder is read-only, so no copy can lose anything
        // there, or it cannot hold lock files at all. The copy runs without a lock.
        WithoutLock,
    };

    explicit DataFolderLock(const QString& dataFolder);
    // Takes the lock at once or not at all.
    Outcome take();
    QString lockFilePath() const { return lock_.fileName(); }

    // The message a second copy shows before it ends.
    static QString HeldCaption();
    static QString HeldText();

private:
    QLockFile lock_;
};
