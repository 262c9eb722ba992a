#pragma once
#include <QStringList>

// Every entry below `root`, one line each: relative path, kind and, for files, a hash of
// the content; symbolic links show their target. Two listings compare equal exactly
// when nothing on disk below `root` changed.
QStringList ListTree(const QString& root);
