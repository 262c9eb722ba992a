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
// i.e. it is not empty, has no path separator or NUL (which would cut the path short),
// and is not made of dots and blanks alone ("..", and "..." or ". ." that Windows
// shortens to the folder itself or its parent).
bool StaysInFolder(const QString& name);

// How a path from PathInFolder will be used.
enum class LinkUse {
    GoneThrough,  // listed, opened, written or created in: a link must stay inside the folder
    AsEntry,      // the entry itself is renamed or deleted: a link there is never followed
};

// The one way from a stored grade or paper name to a path: `folder` + "/" + `name` +
// `suffix`, or the empty text when that would lead anywhere but an entry of `folder`:
// a name StaysInFolder refuses, or an empty folder. For LinkUse::GoneThrough also an
// entry that is a symbolic link (or junction) whose target, every link followed, does
// not lie inside `folder` (a dangling link counts as leaving). Nothing is created.
QString PathInFolder(const QString& folder, const QString& name, const QString& suffix = QString(),
                     LinkUse use = LinkUse::GoneThrough);

// The refusal shown for a name IsSafeName rejects.
QString UnsafeNameText();
