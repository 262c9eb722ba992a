#pragma once
#include <QByteArray>
#include <QString>

class QFile;

// The one place where data files meet the operating system below Qt: every call here
// that only POSIX offers carries a note of what a Windows build would use instead.
//
// The rule for links: a data file may be reached through a symbolic link only while its
// real place lies inside the data folder (DataFolder()); so may a file whose path is
// written inside the data folder but whose folder is a link to elsewhere. Files outside
// the data folder that are not links (tests, fuzzing) are read and written as they are.

// Replaces the file at `path` with `bytes`: written to a temporary file in the same
// folder, flushed to disk and renamed over the old one, so a crash or a failed write
// never leaves a half-written file behind. The new file keeps the old one's permission
// bits (and owner and group where the system lets us). Refused, leaving everything as it
// was: a link leading out of the data folder, a file the user may not write, anything
// but a regular file in the way. Gives the empty text on success, otherwise why it
// failed (the old file is then untouched).
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Opens `file` (constructed on its path) for reading when it is a regular file of at most
// `maxBytes` bytes (no limit when negative) that the link rule above lets us read. A FIFO,
// device or folder in its place is refused at once: the open never waits. Gives the
// empty text when `file` is open, otherwise why not.
QString OpenForReading(QFile& file, qint64 maxBytes = -1);

enum class NoReplace { Done, Exists, Failed, Unsupported };

// Renames a file or folder unless something exists at `to`, atomically.
// Unsupported: the file system cannot refuse atomically; the caller falls back.
NoReplace RenameNoReplace(const QString& from, const QString& to);

// A second name `to` for the file `from`; never replaces anything at `to`.
// Unsupported: the file system has no hard links.
NoReplace LinkNoReplace(const QString& from, const QString& to);
