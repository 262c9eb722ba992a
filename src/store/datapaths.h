#pragma once
#include <QString>

// Every file the program uses is addressed as "program folder + relative path",
// the relative path written Windows-style with backslashes ("Data\self\Set.ini").
// A data folder copied from a Windows machine may spell names in any letter case,
// so each component is matched against what exists without regard to case.

// The folder of the running program (tests point it at a temporary folder). Setting it
// also makes its "Data" folder the data folder again.
QString programFolder();
void setProgramFolder(const QString& folder);

// The data folder in use: the one chosen at start-up (setDataFolder), or else the "Data"
// folder of programFolder(). Relative paths name it as their first component, spelt "Data"
// or "DATA"; the rest is found below whichever folder it is, whatever its own name.
QString dataFolder();
void setDataFolder(const QString& folder);

// Resolves `relative` below `base`: "\" becomes "/", and each component that exists
// under another letter case takes the spelling found on disk. Components that do not
// exist yet keep the spelling given, so the result can name a file to be created.
QString resolvePath(const QString& base, const QString& relative);

// The file `relative` names ("Data\self\Set.ini"): resolved below dataFolder() when its
// first component is the data folder, otherwise below programFolder().
QString dataPath(const QString& relative);

// The data folder itself: dataPath("Data").
QString DataFolder();

// True when `path`, with every symbolic link on the way followed, lies strictly below
// `folder` with its links followed. A path that does not exist yet counts by its folder;
// a dangling link never lies anywhere.
bool RealPathIsBelow(const QString& path, const QString& folder);

// True when `path` is written below `folder` (no links followed; "." and ".." resolved).
bool PathIsBelow(const QString& path, const QString& folder);
