#pragma once
#include <QString>

// Every file the program uses is addressed as "program folder + relative path",
// the relative path written Windows-style with backslashes ("Data\self\Set.ini").
// A data folder copied from a Windows machine may spell names in any letter case,
// so each component is matched against what exists without regard to case.

// The folder of the running program (tests point it at a temporary folder).
QString programFolder();
void setProgramFolder(const QString& folder);

// Resolves `relative` below `base`: "\" becomes "/", and each component that exists
// under another letter case takes the spelling found on disk. Components that do not
// exist yet keep the spelling given, so the result can name a file to be created.
QString resolvePath(const QString& base, const QString& relative);

// resolvePath(programFolder(), relative).
QString dataPath(const QString& relative);

// The data folder itself: dataPath("Data").
QString DataFolder();

// True when `path`, with every symbolic link on the way followed, lies strictly below
// `folder` with its links followed. A path that does not exist yet counts by its folder;
// a dangling link never lies anywhere.
bool RealPathIsBelow(const QString& path, const QString& folder);

// True when `path` is written below `folder` (no links followed; "." and ".." resolved).
bool PathIsBelow(const QString& path, const QString& folder);
