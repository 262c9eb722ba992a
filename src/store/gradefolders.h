#pragma once
#include <QString>

// Whole-folder and whole-file operations of grade and paper administration. None of
// them ever replaces an existing entry, and none follows a symbolic link out of the
// folder it works on. Each one that fails puts the reason into `why` when given
// (FailureReason: "没有权限（Permission denied）").

// Creates one folder level (the parent must exist). True when it was created.
bool CreateGradeFolder(const QString& path, QString* why = nullptr);

// Renames a folder; fails (false) when anything already exists at `newPath`.
bool RenameFolder(const QString& oldPath, const QString& newPath, QString* why = nullptr);

// Deletes the folder with everything inside it, permanently. A symbolic link inside is
// removed as a link; its target is left alone. When `path` itself is a symbolic link,
// only the link goes. True when nothing is left at `path`.
bool DeleteFolderTree(const QString& path, QString* why = nullptr);

enum class CopyResult { Copied, AlreadyExists, Failed };
// A byte-for-byte copy of `from` to `to` that never overwrites: when `to` exists (also
// when it appears while copying) the result is AlreadyExists and `to` is untouched.
CopyResult CopyFileNoReplace(const QString& from, const QString& to, QString* why = nullptr);

// Moves a file within its file system; fails (false) when anything exists at `to`.
bool MoveFileNoReplace(const QString& from, const QString& to, QString* why = nullptr);

// Deletes a file (a symbolic link as a link). True when it is gone.
bool DeletePaperFile(const QString& path, QString* why = nullptr);

// True when something (a file, folder or even a dangling symbolic link) is at `path`.
bool EntryExists(const QString& path);

// The path for giving the entry at `oldPath` the name `newName` in the same folder.
// `resolved` is the path found for the new name by the usual case-insensitive lookup;
// when that lookup lands on the old entry itself (a change of letter case only), the
// new name is taken literally so the entry can be renamed to it.
QString RenameTarget(const QString& oldPath, const QString& resolved, const QString& newName);
