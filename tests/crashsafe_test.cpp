// Saves that are cut short must never cost the file: a child process saving a paper or
// the settings file is killed at random moments, and every time the file loads and holds
// one whole generation, the last one saved or the one being saved. Saves that fail leave
// the old file as it was and say so.
#include "crashsafe_content.h"
#include "store/paper.h"
#include "store/settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace {
constexpr int kKills = 200;
constexpr quint32 kSeed = 20240611;           // fixed, so a failure repeats
constexpr int kMaxSavesBeforeKill = 3;         // saves the child completes before the kill window
constexpr int kMaxKillDelayMicroseconds = 4000;  // about one save: the kill lands anywhere in it
constexpr int kChildTimeoutMs = 20000;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// One child run: started on the file, allowed a random number of saves, then killed a
// random few microseconds later. Gives the last generation the child reported as saved
// (`start` when none), or nullopt with the reason in `error`.
std::optional<int> RunAndKill(const char* mode, const QString& path, int start, QRandomGenerator& rng,
                              QString* error)
{
    QProcess child;
    child.setProgram(QStringLiteral(CRASHSAFE_CHILD));
    child.setArguments({QString::fromLatin1(mode), path});
    child.start();
    if (!child.waitForStarted(kChildTimeoutMs)) {
        *error = QStringLiteral("child did not start: ") + child.errorString();
        return std::nullopt;
    }
    int last = start;
    auto readLines = [&child, &last]() {
        bool ready = false;
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == "ready")
                ready = true;
            else
                last = line.toInt();
        }
        return ready;
    };
    const int savesWanted = int(rng.bounded(kMaxSavesBeforeKill + 1));
    bool ready = false;
    const QDeadlineTimer deadline(kChildTimeoutMs);
    while (!ready || last - start < savesWanted) {
        if (!child.canReadLine() && !child.waitForReadyRead(int(deadline.remainingTime()))) {
            child.kill();
            child.waitForFinished();
            *error = QStringLiteral("child stopped early (exit code %1): %2")
                         .arg(child.exitCode())
                         .arg(QString::fromLocal8Bit(child.readAllStandardError()));
            return std::nullopt;
        }
        ready = readLines() || ready;
    }
    QThread::usleep(rng.bounded(kMaxKillDelayMicroseconds));
    child.kill();  // SIGKILL
    child.waitForFinished(kChildTimeoutMs);
    if (child.exitStatus() != QProcess::CrashExit) {
        *error = QStringLiteral("child ended by itself (exit code %1): %2")
                     .arg(child.exitCode())
                     .arg(QString::fromLocal8Bit(child.readAllStandardError()));
        return std::nullopt;
    }
    readLines();  // what it printed before the signal arrived
    return last;
}

void writeFirstPaper(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><shijuan/>");
    f.close();
    PaperDocument paper;
    QVERIFY(paper.load(path));
    for (int n = 1; n <= crashsafe::kQuestions; ++n)
        paper.append(crashsafe::QuestionText(0, n), crashsafe::AnswerText(0), 0);
    QVERIFY(paper.save());
}

// Settings around the counter that must survive every kill unchanged.
const QList<std::pair<QString, QString>> kSteadyKeys = {
    {"AppSet", "AppName"}, {"GradeSet", "GradeName1"}, {"GradeSet", "GradeName2"},
    {"GradeSet", "GradeName3"}, {"BasicSet", "bFullScreen"}, {"BasicSet", "MyPW"}};

QString steadyValue(int i)
{
    return QStringLiteral("值%1：").arg(i) + QString(20 * (i + 1), QChar(u'年'));
}

// Makes a save fail for a file that exists (or existed) at `path`.
enum class Failure { DirectoryAtPath, FolderGone, NoFileHandles, DiskFull };

// While it lives, this process runs short of a resource, root included: no file grows
// beyond a few bytes (a full disk; the signal the kernel sends for it is ignored so the
// write just fails), or no file can be opened.
class ResourceShortage {
public:
    explicit ResourceShortage(Failure failure)
        : resource_(failure == Failure::DiskFull ? RLIMIT_FSIZE : RLIMIT_NOFILE)
    {
        if (failure != Failure::DiskFull && failure != Failure::NoFileHandles)
            return;
        getrlimit(resource_, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Descriptors 0 to 2 are taken, so a limit of 3 leaves none to open.
        limit.rlim_cur = failure == Failure::DiskFull ? kDiskFullBytes : 3;
        active_ = setrlimit(resource_, &limit) == 0;
    }
    ~ResourceShortage()
    {
        if (!active_)
            return;
        setrlimit(resource_, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    static constexpr rlim_t kDiskFullBytes = 1024;

private:
    int resource_;
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

// Breaks the place of `path` after it was read. Gives the path where the old file now
// is, or the empty text when it is gone.
QString breakPlace(Failure failure, const QString& path)
{
    const QString folder = QFileInfo(path).path();
    switch (failure) {
    case Failure::DirectoryAtPath:
        QFile::remove(path);
        QDir().mkpath(path + QStringLiteral("/inside"));
        return {};
    case Failure::FolderGone:
        QDir().rename(folder, folder + QStringLiteral("_moved"));
        return folder + QStringLiteral("_moved/") + QFileInfo(path).fileName();
    case Failure::NoFileHandles:
    case Failure::DiskFull:
        return path;
    }
    return path;
}

void addFailureRows()
{
    QTest::addColumn<Failure>("failure");
    QTest::addRow("directory_at_path") << Failure::DirectoryAtPath;
    QTest::addRow("parent_folder_gone") << Failure::FolderGone;
    QTest::addRow("no_file_handles_left") << Failure::NoFileHandles;
    QTest::addRow("disk_full") << Failure::DiskFull;
}

// What the failed save left: the old file byte for byte, no temporary beside it, and
// a directory that stood in the way untouched.
void checkLeftAlone(Failure failure, const QString& path, const QString& oldAt, const QByteArray& old)
{
    if (failure == Failure::DirectoryAtPath) {
        QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
        return;
    }
    QCOMPARE(readAll(oldAt), old);
    QCOMPARE(filesIn(QFileInfo(oldAt).path()), QStringList{QFileInfo(oldAt).fileName()});
    if (failure == Failure::FolderGone)
        QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
}
} // namespace

Q_DECLARE_METATYPE(Failure)

class CrashSafeTest : public QObject {
    Q_OBJECT
private slots:
    void killedPaperSaveLeavesOldOrNew();
    void killedSettingsWriteLeavesOldOrNew();
    void failedPaperSaveKeepsOldFile_data() { addFailureRows(); }
    void failedPaperSaveKeepsOldFile();
    void failedSettingsWriteKeepsOldFile_data() { addFailureRows(); }
    void failedSettingsWriteKeepsOldFile();
};

void CrashSafeTest::killedPaperSaveLeavesOldOrNew()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("一年级/第1套.tpz");
    QVERIFY(QDir().mkpath(dir.filePath("一年级")));
    writeFirstPaper(path);
    if (QTest::currentTestFailed())
        return;

    QRandomGenerator rng(kSeed);
    int generation = 0;
    int cutMidSave = 0;  // kills after a save had finished but before the child said so
    for (int kill = 1; kill <= kKills; ++kill) {
        QString error;
        const std::optional<int> reported = RunAndKill(crashsafe::kPaperMode, path, generation, rng, &error);
        QVERIFY2(reported, qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(error)));
        PaperDocument paper;
        QVERIFY2(paper.load(path), qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(paper.errorString())));
        const int found = crashsafe::PaperGeneration(paper.listQuestions());
        QVERIFY2(found == *reported || found == *reported + 1,
                 qPrintable(QStringLiteral("kill %1: reported %2, file holds %3").arg(kill).arg(*reported).arg(found)));
        cutMidSave += found != *reported;
        generation = found;
    }
    // Temporaries of interrupted saves may be left; they never pass for a paper.
    QCOMPARE(ListPapersIn(dir.filePath("一年级")), QStringList{"第1套"});
    qInfo("%d kills, %d generations saved, %d kills right after a save's rename, %lld leftover temporaries",
          kKills, generation, cutMidSave, qlonglong(filesIn(dir.filePath("一年级")).size() - 1));
}

void CrashSafeTest::killedSettingsWriteLeavesOldOrNew()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    {
        SettingsStore store(path);
        for (int i = 0; i < kSteadyKeys.size(); ++i)
            store.writeText(kSteadyKeys[i].first, kSteadyKeys[i].second, steadyValue(i));
        store.writeText(crashsafe::kCounterSection, crashsafe::kCounterKey, crashsafe::CounterValue(0));
        store.writeText("Zend", "Tail", "end");  // the last line: a cut file loses it first
    }

    QRandomGenerator rng(kSeed + 1);
    int generation = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        QString error;
        const std::optional<int> reported = RunAndKill(crashsafe::kSettingsMode, path, generation, rng, &error);
        QVERIFY2(reported, qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(error)));
        const SettingsStore store(path);
        const int found = crashsafe::CounterGeneration(
            store.readText(crashsafe::kCounterSection, crashsafe::kCounterKey, QString()));
        QVERIFY2(found == *reported || found == *reported + 1,
                 qPrintable(QStringLiteral("kill %1: reported %2, file holds %3").arg(kill).arg(*reported).arg(found)));
        for (int i = 0; i < kSteadyKeys.size(); ++i)
            QCOMPARE(store.readText(kSteadyKeys[i].first, kSteadyKeys[i].second, QString()), steadyValue(i));
        QCOMPARE(store.readText("Zend", "Tail", QString()), QStringLiteral("end"));
        generation = found;
    }
    qInfo("%d kills, %d generations written", kKills, generation);
}

void CrashSafeTest::failedPaperSaveKeepsOldFile()
{
    QFETCH(Failure, failure);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("folder/p.tpz"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFirstPaper(path);
    if (QTest::currentTestFailed())
        return;
    const QByteArray old = readAll(path);
    QVERIFY(old.size() > qsizetype(ResourceShortage::kDiskFullBytes));  // the new paper would not fit

    PaperDocument paper;
    QVERIFY(paper.load(path));
    paper.append(QStringLiteral("1＋1＝"), QStringLiteral("2"), 0);
    const QString oldAt = breakPlace(failure, path);
    bool saved = true;
    {
        const ResourceShortage shortage(failure);
        saved = paper.save();
    }
    QVERIFY(!saved);
    QVERIFY2(paper.errorString().contains(path), qPrintable(paper.errorString()));
    checkLeftAlone(failure, path, oldAt, old);
    QCOMPARE(paper.count(), crashsafe::kQuestions + 1);  // the change is still there to retry
}

void CrashSafeTest::failedSettingsWriteKeepsOldFile()
{
    QFETCH(Failure, failure);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("folder/Set.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    SettingsStore store(path);
    store.writeText("AppSet", "AppName", "旧标题");
    const QByteArray old = readAll(path);

    const QString oldAt = breakPlace(failure, path);
    const QString longValue(2000, QChar(u'新'));  // more than the full disk takes
    bool thrown = false;
    bool tried = true;
    QString what;
    {
        const ResourceShortage shortage(failure);
        try {
            store.writeText("AppSet", "AppName", longValue);
        } catch (const StoreError& e) {
            thrown = true;
            what = QString::fromUtf8(e.what());
        }
        tried = store.tryWriteText("AppSet", "AppName", longValue);
    }
    QVERIFY2(thrown, "the write reported success");
    QVERIFY2(what.contains(path), qPrintable(what));
    QVERIFY(!tried);
    checkLeftAlone(failure, path, oldAt, old);
    if (failure != Failure::DirectoryAtPath)
        QCOMPARE(SettingsStore(oldAt).readText("AppSet", "AppName", QString()), QStringLiteral("旧标题"));
}

QTEST_GUILESS_MAIN(CrashSafeTest)
#include "crashsafe_test.moc"
