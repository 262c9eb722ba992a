#include "store/administration.h"

#include "store/gradefolders.h"
#include "store/names.h"
#include "store/paper.h"
#include "store/paperwriter.h"
#include "store/settings.h"
#include "text/lines.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString kGradeSection = QStringLiteral("GradeSet");
const QString kPaperSuffix = QStringLiteral(".tpz");

AdminOutcome Stop(AdminResult result, const QString& name = QString(), const QString& why = QString())
{
    AdminOutcome outcome;
    outcome.result = result;
    outcome.name = name;
    outcome.why = why;
    return outcome;
}

// The checks every new name goes through, in this order: something typed, not listed
// yet, fit for the disk. `fits` is the last of them.
std::optional<AdminResult> RefuseName(const QString& name, const QStringList& listed, bool fits)
{
    if (name.isEmpty())
        return AdminResult::EmptyName;
    if (listed.contains(name))
        return AdminResult::Duplicate;
    if (!fits)
        return AdminResult::UnsafeName;
    return std::nullopt;
}

// Puts the disk back as it was before the change: a grade folder that was made is removed
// again (it is still empty), a folder that was renamed gets its old name back, and a folder
// set aside for deleting (`path`, still whole) goes back to its place (`previousPath`).
void UndoDiskChange(AdminOutcome& outcome)
{
    bool undone = false;
    switch (outcome.change) {
    case DiskChange::FolderCreated:
        undone = QDir().rmdir(outcome.path);
        break;
    case DiskChange::FolderRenamed:
    case DiskChange::FolderDeleted:
        undone = RenameFolder(outcome.path, outcome.previousPath);
        break;
    default:
        break;
    }
    if (undone) {
        outcome.change = DiskChange::None;
        outcome.path.clear();
        outcome.previousPath.clear();
    }
}

// The settings write that ends a grade change. When it fails, the grade's folder goes back
// to what the settings file still says, so the grade keeps its papers; the failure is
// reported with the file's own error.
AdminOutcome& WriteSettings(AdminOutcome& outcome, const std::function<void()>& write)
{
    try {
        write();
    } catch (const StoreError& e) {
        outcome.result = AdminResult::SettingsNotWritten;
        outcome.why = QString::fromUtf8(e.what());
        UndoDiskChange(outcome);
    }
    return outcome;
}

// A stored grade name that would reach outside the papers' folder has no folder of its own.
QString ExistingGradeFolder(const QString& grade)
{
    const QString folder = StaysInFolder(grade) ? GradeFolderEntry(grade) : QString();
    return EntryExists(folder) ? folder : QString();
}

const QString kAsidePrefix = QStringLiteral(".zentaro-deleting-");

// Moves a grade folder (or a link in its place) out of the way under a hidden name beside
// it, in one rename: the grade's papers are then either all still there or all set aside.
// The name set aside, or empty with outcome.why telling why not.
QString SetFolderAside(const QString& folder, QString* why)
{
    const QString parent = QFileInfo(folder).path();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString aside = PathInFolder(
            parent, kAsidePrefix + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                            QLatin1Char('0')));
        if (EntryExists(aside))
            continue;
        if (RenameFolder(folder, aside, why))
            return aside;
        if (!EntryExists(aside))  // not a clash of names: the folder cannot be moved
            return QString();
    }
    return QString();
}

// What an earlier delete could not remove (a read-only folder inside) stays set aside
// under its hidden name; each delete tries those again.
void RemoveLeftoversBeside(const QString& folder)
{
    const QDir parent(QFileInfo(folder).path());
    const QStringList leftovers =
        parent.entryList({kAsidePrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : leftovers) {
        QString ignored;
        DeleteFolderTree(parent.filePath(name), &ignored);
    }
}

bool ChosenGradeFits(const std::optional<QString>& grade)
{
    return grade && StaysInFolder(*grade);
}

// What every rename checks before it changes anything: an entry is selected, the new name
// passes the checks (as a name for a folder or a file with `suffix`, in a grade that fits
// when `gradeFits`), and the question is answered Yes. The outcome to go on with has the
// result Done and both names.
AdminOutcome PrepareRename(const QStringList& listed, const std::optional<QString>& selected, const QString& typed,
                           const QString& suffix, bool gradeFits, const AskToProceed& ask)
{
    if (!selected)
        return Stop(AdminResult::NoSelection);
    const QString newName = TrimBlanks(typed);
    if (const auto refused = RefuseName(newName, listed, IsSafeName(newName, suffix) && gradeFits))
        return Stop(*refused, newName);
    if (!ask(*selected, newName))
        return Stop(AdminResult::Declined, newName);
    AdminOutcome outcome = Stop(AdminResult::Done, newName);
    outcome.oldName = *selected;
    return outcome;
}

// What every delete checks first: an entry is selected and the question is answered Yes.
AdminOutcome PrepareDelete(const std::optional<QString>& selected, const AskToProceed& ask)
{
    if (!selected)
        return Stop(AdminResult::NoSelection);
    return Stop(ask(*selected, QString()) ? AdminResult::Done : AdminResult::Declined, *selected);
}

// Notes one step on disk in the outcome: a failure ends the operation with `failure`
// (the step has put its reason into outcome.why), a success is what was changed.
bool Record(AdminOutcome& outcome, bool succeeded, AdminResult failure, DiskChange change, const QString& path,
            const QString& previousPath = QString())
{
    if (!succeeded) {
        outcome.result = failure;
        return false;
    }
    outcome.change = change;
    outcome.path = path;
    outcome.previousPath = previousPath;
    return true;
}

// Copies the template to a new paper's file. A file already there is left as it is
// (entryExisted); only a failed copy ends the operation.
bool CopyTemplate(AdminOutcome& outcome, const QString& path)
{
    const CopyResult copied = CopyFileNoReplace(PaperTemplatePath(), path, &outcome.why);
    outcome.entryExisted = copied == CopyResult::AlreadyExists;
    return outcome.entryExisted
        || Record(outcome, copied == CopyResult::Copied, AdminResult::TemplateNotCopied, DiskChange::PaperCopied, path);
}

// Makes the grade folder unless it is there already (then it is taken over as it is).
bool MakeGradeFolder(AdminOutcome& outcome, const QString& folder)
{
    return QFileInfo(folder).isDir()
        || Record(outcome, CreateGradeFolder(folder, &outcome.why), AdminResult::FolderNotCreated,
                  DiskChange::FolderCreated, folder);
}

// The last step of a rename or a delete: the grade's key, found by its old name, is
// rewritten or removed.
AdminOutcome& ChangeGradeKey(AdminOutcome& outcome, SettingsStore& store, const QString& name,
                             const std::function<void(const QString& key)>& change)
{
    const std::optional<int> key = FindGradeKey(store, name);
    if (!key) {
        outcome.result = AdminResult::KeyMissing;
        return outcome;
    }
    return WriteSettings(outcome, [&] { change(GradeKeyName(*key)); });
}

} // namespace

AdminOutcome AddGrade(SettingsStore& store, const QStringList& listed, const QString& typed)
{
    const QString name = TrimBlanks(typed);
    if (const auto refused = RefuseName(name, listed, IsSafeName(name)))
        return Stop(*refused, name);
    const std::optional<int> key = FreeGradeKey(store);
    if (!key)
        return Stop(AdminResult::NoFreeKey, name);

    AdminOutcome outcome = Stop(AdminResult::Done, name);
    if (!MakeGradeFolder(outcome, GradeFolder(name)))
        return outcome;
    return WriteSettings(outcome, [&] { store.writeText(kGradeSection, GradeKeyName(*key), name); });
}

AdminOutcome RenameGrade(SettingsStore& store, const QStringList& listed, const std::optional<QString>& selected,
                         const QString& typed, const AskToProceed& ask)
{
    AdminOutcome outcome = PrepareRename(listed, selected, typed, QString(), true, ask);
    if (!outcome.done())
        return outcome;
    const QString& oldName = outcome.oldName;
    const QString& newName = outcome.name;
    const QString oldFolder = ExistingGradeFolder(oldName);
    if (!oldFolder.isEmpty()) {
        const QString newFolder = RenameTarget(oldFolder, GradeFolder(newName), newName);
        if (!Record(outcome, RenameFolder(oldFolder, newFolder, &outcome.why), AdminResult::FolderNotRenamed,
                    DiskChange::FolderRenamed, newFolder, oldFolder))
            return outcome;
    } else if (!MakeGradeFolder(outcome, GradeFolder(newName))) {
        return outcome;
    }
    return ChangeGradeKey(outcome, store, oldName,
                          [&](const QString& key) { store.writeText(kGradeSection, key, newName); });
}

AdminOutcome DeleteGrade(SettingsStore& store, const std::optional<QString>& selected, const AskToProceed& ask)
{
    AdminOutcome outcome = PrepareDelete(selected, ask);
    if (!outcome.done())
        return outcome;
    const QString& name = outcome.name;
    const QString folder = ExistingGradeFolder(name);
    outcome.entryExisted = !folder.isEmpty();
    if (!outcome.entryExisted)
        return ChangeGradeKey(outcome, store, name, [&](const QString& key) { store.deleteKey(kGradeSection, key); });

    // The folder is set aside first and deleted only once the settings file no longer
    // names the grade: a settings write that fails puts the folder back whole, and a
    // folder that cannot be set aside leaves everything as it was.
    const QFileInfo info(folder);
    if (!info.isDir() && !info.isSymLink()) {
        outcome.result = AdminResult::FolderNotDeleted;
        return outcome;
    }
    const QString aside = SetFolderAside(folder, &outcome.why);
    if (!Record(outcome, !aside.isEmpty(), AdminResult::FolderNotDeleted, DiskChange::FolderDeleted, aside, folder))
        return outcome;
    ChangeGradeKey(outcome, store, name, [&](const QString& key) { store.deleteKey(kGradeSection, key); });
    if (outcome.change == DiskChange::FolderDeleted) {
        // Gone from the settings (or never there): the papers go for good. What cannot be
        // removed stays under the hidden name, which nothing lists.
        QString ignored;
        DeleteFolderTree(aside, &ignored);
        RemoveLeftoversBeside(folder);
        outcome.path = folder;
        outcome.previousPath.clear();
    }
    return outcome;
}

AdminOutcome AddPaper(const std::optional<QString>& grade, const QStringList& listed, const QString& typed)
{
    if (!grade)
        return Stop(AdminResult::NoGrade);
    const QString name = TrimBlanks(typed);
    if (const auto refused = RefuseName(name, listed, IsSafeName(name, kPaperSuffix) && ChosenGradeFits(grade)))
        return Stop(*refused, name);

    AdminOutcome outcome = Stop(AdminResult::Done, name);
    CopyTemplate(outcome, PaperPath(*grade, name));
    return outcome;
}

AdminOutcome AddPaperWith(const std::optional<QString>& grade, const QStringList& listed, const QString& typed,
                          const QList<NewQuestion>& questions)
{
    if (!grade)
        return Stop(AdminResult::NoGrade);
    const QString name = TrimBlanks(typed);
    if (const auto refused = RefuseName(name, listed, IsSafeName(name, kPaperSuffix) && ChosenGradeFits(grade)))
        return Stop(*refused, name);
    const QString path = PaperPath(*grade, name);
    if (path.isEmpty())
        return Stop(AdminResult::UnsafeName, name);
    // A file of that name that is not listed is a paper too: it is not written over.
    if (EntryExists(path))
        return Stop(AdminResult::Duplicate, name);
    const QString folder = GradeFolder(*grade);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    AdminOutcome outcome = Stop(AdminResult::Done, name);
    const QString why = CreatePaperWith(PaperTemplatePath(), path, questions);
    if (!why.isEmpty()) {
        outcome.result = AdminResult::TemplateNotCopied;
        outcome.why = why;
        return outcome;
    }
    outcome.change = DiskChange::PaperCopied;
    outcome.path = path;
    return outcome;
}

AdminOutcome RenamePaper(const std::optional<QString>& grade, const QStringList& listed,
                         const std::optional<QString>& selected, const QString& typed, const AskToProceed& ask)
{
    if (!grade)
        return Stop(AdminResult::NoGrade);
    AdminOutcome outcome = PrepareRename(listed, selected, typed, kPaperSuffix, ChosenGradeFits(grade), ask);
    if (!outcome.done())
        return outcome;
    const QString& oldName = outcome.oldName;
    const QString& newName = outcome.name;
    const QString oldPath = StaysInFolder(oldName) ? PaperPath(*grade, oldName) : QString();
    if (!oldPath.isEmpty() && EntryExists(oldPath)) {
        const QString newPath = RenameTarget(oldPath, PaperPath(*grade, newName), newName + kPaperSuffix);
        Record(outcome, MoveFileNoReplace(oldPath, newPath, &outcome.why), AdminResult::PaperNotMoved,
               DiskChange::PaperMoved, newPath, oldPath);
        return outcome;
    }
    // The old file has vanished: the paper starts again from the template. A file of the
    // new name that is there already stays as it is.
    CopyTemplate(outcome, PaperPath(*grade, newName));
    return outcome;
}

AdminOutcome DeletePaper(const std::optional<QString>& grade, const std::optional<QString>& selected,
                         const AskToProceed& ask)
{
    if (!grade)
        return Stop(AdminResult::NoGrade);
    AdminOutcome outcome = PrepareDelete(selected, ask);
    if (!outcome.done())
        return outcome;
    const QString& name = outcome.name;
    const QString path = StaysInFolder(name) && ChosenGradeFits(grade) ? PaperPath(*grade, name) : QString();
    outcome.entryExisted = !path.isEmpty() && EntryExists(path);
    if (outcome.entryExisted)
        Record(outcome, DeletePaperFile(path, &outcome.why), AdminResult::PaperNotDeleted, DiskChange::PaperDeleted,
               path);
    return outcome;
}
