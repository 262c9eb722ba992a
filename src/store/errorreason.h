#pragma once
#include <QString>

// Why a file could not be written, moved or deleted, in words a teacher understands: the
// common system errors get a Chinese reason, followed by the system's own text in
// brackets ("磁盘空间已满（No space left on device）"). Every save and file operation
// that reports a failure words it through here.

enum class FailureKind { NoPermission, DiskFull, FileTooLarge, NotFound, ReadOnlyFileSystem, AlreadyExists, Other };

// The kind of a C library error number (errno).
FailureKind FailureKindOfErrno(int code);
// The kind of an error as the system or Qt words it ("Permission denied", or a text that
// contains it, such as QFile's "Cannot open …: Permission denied").
FailureKind FailureKindOfText(const QString& systemText);
QString ChineseReason(FailureKind kind);

// The reason for a failure known by its text and, where the caller caught it, its errno
// (0 when unknown). The text decides where it names the error; else the errno does.
// A text that says nothing ("Unknown error", empty) gives way to the errno's own text.
QString FailureReason(const QString& systemText, int errnoCode = 0);
QString FailureReason(int errnoCode);
