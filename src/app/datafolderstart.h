#pragma once
#include "store/datafolder.h"

struct StartOptions;

// Where the program looks for its data folders on this computer.
DataFolderRequest DataFolderRequestFor(const StartOptions& options);

// Settles the data folder of this start of the program, before any window exists: carries
// out --import DIR first (asking before it replaces the user's own folder), then chooses
// the folder by the rules of ChooseDataFolder and makes it the data folder of dataPath().
// A failure is shown in a message box and written to standard error; false then, and the
// program cannot go on.
bool OpenDataFolder(const StartOptions& options);

// The same for a subcommand, which has no windows: failures go to standard error only,
// and --import is not offered.
bool OpenDataFolderWithoutWindows(const StartOptions& options);

// The captions of the boxes shown here.
inline constexpr char16_t kDataFolderErrorCaption[] = u"数据文件夹出错！";
inline constexpr char16_t kImportCaption[] = u"导入数据";
