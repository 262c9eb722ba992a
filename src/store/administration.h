#pragma once
#include "store/paperwriter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class SettingsStore;

// The rules of grade and paper administration: adding, renaming and deleting a grade
// (a settings key and a folder of papers) or a paper (a file in its grade's folder). Each
// operation checks the name, then changes the disk and the settings file, and tells in its
// outcome how far it got. The windows only read their boxes, call these and turn the
// outcome into a message.
//
// The duplicate checks look at the names the calling window lists (`listed`), not at the
// disk: a paper file that is in the folder but not in the list is taken over by an add,
// as the window shows it.

enum class AdminResult {
    Done,
    NoGrade,             // papers: no grade is chosen
    NoSelection,         // rename, delete: no entry is selected
    EmptyName,           // the trimmed name is empty
    Duplicate,           // the name is listed already (the selected entry counts too)
    UnsafeName,          // not a name for a folder or file, or the grade leads outside its folder
    NoFreeKey,           // all grade keys are taken: nothing changes and nothing is said
    Declined,            // the question before the change was answered No
    FolderNotCreated,
    FolderNotRenamed,
    FolderNotDeleted,
    KeyMissing,          // the grade is not in the settings file
    SettingsNotWritten,  // the settings file could not be written; a folder step is undone where it can be
    TemplateNotCopied,   // a new paper could not be made from the template
    PaperNotMoved,
    PaperNotDeleted,
};

// What was changed on disk before the operation ended. When the settings write after it
// fails, a created or renamed grade folder is put back (the change is then None); a
// deleted folder cannot be, and stays recorded.
enum class DiskChange {
    None,
    FolderCreated,   // at `path`
    FolderRenamed,   // from `previousPath` to `path`
    FolderDeleted,   // `path`, with everything in it
    PaperCopied,     // the template, to `path`
    PaperMoved,      // from `previousPath` to `path`
    PaperDeleted,    // `path`
};

struct AdminOutcome {
    AdminResult result = AdminResult::Done;
    QString name;     // the name worked on: the one added, a rename's new name, the one deleted
    QString oldName;  // a rename's old name
    QString why;      // the reason a disk step or the settings write failed, in words for the user
    // Delete: whether there was a folder or file to delete. Add of a paper: whether a file
    // of the name was there already and has been taken over.
    bool entryExisted = false;
    DiskChange change = DiskChange::None;
    QString path;
    QString previousPath;

    bool done() const { return result == AdminResult::Done; }
};

// Asked after the checks and before anything changes: true to go on. A rename passes the
// old and the new name, a delete the name and an empty text.
using AskToProceed = std::function<bool(const QString& name, const QString& newName)>;

// Adds the grade `typed` (trimmed): its folder (an existing one is taken over with its
// papers) and its name under the lowest free grade key.
AdminOutcome AddGrade(SettingsStore& store, const QStringList& listed, const QString& typed);
// Gives the selected grade the name `typed` (trimmed): its folder is renamed (or, when it
// is missing, created under the new name) and the name is written under the same key.
AdminOutcome RenameGrade(SettingsStore& store, const QStringList& listed, const std::optional<QString>& selected,
                         const QString& typed, const AskToProceed& ask);
// Deletes the selected grade: its folder with every paper in it, then its key.
AdminOutcome DeleteGrade(SettingsStore& store, const std::optional<QString>& selected, const AskToProceed& ask);

// Adds the paper `typed` (trimmed) to `grade`: a copy of the template, or the file of that
// name already in the folder.
AdminOutcome AddPaper(const std::optional<QString>& grade, const QStringList& listed, const QString& typed);
// Makes the new paper `typed` (trimmed) in `grade`, holding `questions`, with the checks
// of AddPaper. Unlike AddPaper it never takes over a file of that name: the paper is new
// and appears whole or not at all (TemplateNotCopied, with `why`, when it cannot be made).
AdminOutcome AddPaperWith(const std::optional<QString>& grade, const QStringList& listed, const QString& typed,
                          const QList<NewQuestion>& questions);
// Gives the selected paper the name `typed` (trimmed): its file is moved, or, when it has
// vanished, a fresh copy of the template is made under the new name.
AdminOutcome RenamePaper(const std::optional<QString>& grade, const QStringList& listed,
                         const std::optional<QString>& selected, const QString& typed, const AskToProceed& ask);
// Deletes the selected paper's file (a vanished file counts as deleted).
AdminOutcome DeletePaper(const std::optional<QString>& grade, const std::optional<QString>& selected,
                         const AskToProceed& ask);
