#pragma once
#include <QDateTime>
#include <QString>

// Which data folder a start of the program uses, decided once before any window exists:
//   1. the folder given on the command line (--data DIR);
//   2. a folder "Data" beside the program, when there is one (a copied, portable program);
//   3. otherwise the user's own folder "Data" in the platform's per-user application data
//      location, made at the first start as a copy of the data folder shipped with the
//      program and never overwritten afterwards.
// Letter case is matched as everywhere else (resolvePath): "DATA" or "data" will do.

enum class DataFolderSource { Given, BesideProgram, PerUser };

struct DataFolderRequest {
    QString given;            // --data DIR; empty when not given
    QString programFolder;    // the folder of the running program
    QString perUserLocation;  // e.g. ~/.local/share/Zentaro; the data folder is its "Data"
    QString installedData;    // the shipped data folder at the install prefix
};

struct DataFolderChoice {
    QString folder;  // the data folder to use; empty on failure
    DataFolderSource source = DataFolderSource::BesideProgram;
    bool made = false;  // made at this start from the shipped data folder
    QString error;      // why no folder can be used, in Chinese, naming the folder; "\r" breaks lines
    bool ok() const { return error.isEmpty(); }
};

DataFolderChoice ChooseDataFolder(const DataFolderRequest& request);

// The data folder shipped with the program: "../share/zentaro/Data" from the program's
// folder (an unpacked or relocated package), then `installedData`. Empty when neither exists.
QString FindShippedDataFolder(const QString& programFolder, const QString& installedData);

// The data folder a user means by `folder`: the folder itself when it holds the data
// folder's "self" or "ShiJuan", or its "Data" when that does (a program folder copied
// from another computer). Empty when it is neither.
QString DataFolderWithin(const QString& folder);

// Copying a data folder from elsewhere (--import DIR) into the user's own folder. The old
// folder, if any, is not lost: it is renamed to `backup` beside the new one.
struct ImportPlan {
    QString source;  // the data folder to copy
    QString target;  // the user's own data folder
    QString backup;  // where the present target goes; empty when there is none yet
    QString error;   // why the import cannot be done, in Chinese, naming the folder
    bool ok() const { return error.isEmpty(); }
    bool replaces() const { return !backup.isEmpty(); }
};

ImportPlan PlanImport(const QString& given, const QString& perUserLocation, const QDateTime& now);
// Carries the plan out; gives the empty text on success, otherwise why it failed (the
// user's own folder is then as it was).
QString RunImport(const ImportPlan& plan);

// Copies the tree `from` to the new folder `to` (which must not exist yet) through a
// temporary folder beside it, so `to` appears whole or not at all. Copies can be written
// by their owner whatever the originals' permissions. Gives the empty text or the error.
QString CopyFolderWhole(const QString& from, const QString& to);
