#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a data file held when the program last read or wrote it: its size, its
// modification time and a hash of its bytes. Before the program writes the file again,
// the stamp tells whether someone else changed or removed it meanwhile (another copy of
// the program, another program), so their change is not overwritten unseen.
class FileStamp {
public:
    enum class OnDisk { Unchanged, Changed, Gone };

    // No knowledge of the file: every check finds it unchanged.
    FileStamp() = default;
    // `bytes` as read from the file, whose modification time was taken just before
    // reading (a write landing in between then only costs a hash on the next check).
    FileStamp(const QDateTime& modifiedBeforeRead, const QByteArray& bytes);
    // `bytes` as just written; the time is not known for sure (another write may follow
    // at once), so the next check compares the bytes.
    static FileStamp Written(const QByteArray& bytes) { return FileStamp(QDateTime(), bytes); }

    // The file's modification time now (invalid when it is not there).
    static QDateTime ModificationTime(const QString& path);

    bool isKnown() const { return size_ >= 0; }
    // Compares the file at `path` with the stamp: a different size tells at once; the same
    // size and time mean unchanged when the time was well past when the file was read
    // (a coarse clock cannot hide a later write then); otherwise the bytes are compared.
    OnDisk check(const QString& path) const;

private:
    qint64 size_ = -1;
    QDateTime modified_;
    QByteArray hash_;
    bool settled_ = false;  // the time alone can prove the file unchanged
};
