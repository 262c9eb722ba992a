#pragma once
#include <QString>

// Grade and paper names become folder and file names on disk, so a name typed by the
// administrator must stay one plain entry of its folder and be a name every file system
// the data folder may be copied to accepts.

// The most bytes of UTF-8 a file name may have on the usual Linux file systems.
inline constexpr int kMaxFileNameBytes = 255;

// True when `name` (already trimmed) may be used for a new grade folder or paper file:
// not empty; no "/", "\", control character or any of :*?"<>|; not "." or "..", not
// starting with "."; no lone surrogate (it has no UTF-8 form); and name + suffix
// ("" for a grade, ".tpz" for a paper) is at most kMaxFileNameBytes bytes of UTF-8.
bool IsSafeName(const QString& name, const QString& suffix = QString());

// A weaker test for names that already exist (read from the settings file or a folder
// listing): true when the name addresses an entry inside its folder and nothing else,
// i.e. it is not empty, not "." or "..", and has no path separator.
bool StaysInFolder(const QString& name);

// The refusal shown for a name IsSafeName rejects.
QString UnsafeNameText();
