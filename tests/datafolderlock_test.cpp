// Two copies of the program on one data folder: the second says so and ends, so the
// copies never save their own lists of a paper's questions over each other.
#include "app/application.h"
#include "store/datafolderlock.h"
#include "support/scriptedmessagebox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Another copy, holding (or failing to take) the lock on `folder` while it runs.
class OtherCopy {
public:
    explicit OtherCopy(const QString& folder)
    {
        process_.start(QStringLiteral(DATAFOLDERLOCK_CHILD), {folder});
        process_.waitForStarted();
        process_.waitForReadyRead(10000);
        outcome_ = QString::fromLatin1(process_.readLine().trimmed());
    }
    ~OtherCopy()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();  // ends it normally: it lets go of its lock
            process_.waitForFinished(10000);
        }
    }
    QString outcome() const { return outcome_; }
    // As a crash ends a copy: its lock file stays behind.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    QString outcome_;
};

// A folder this process cannot create files in, or the empty text.
QString UnwritableFolder(const QTemporaryDir& dir)
{
    if (geteuid() != 0) {
        const QString folder = dir.filePath(QStringLiteral("Data"));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        return folder;
    }
    // Root writes into read-only folders; the kernel's own folders refuse even root.
    const QString folder = QStringLiteral("/sys/kernel");
    const int fd = ::open("/sys/kernel/.zentaro-probe", O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink("/sys/kernel/.zentaro-probe");
        return {};
    }
    return errno == EACCES ? folder : QString();
}

} // namespace

class DataFolderLockTest : public QObject {
    Q_OBJECT
private slots:
    void secondCopyEndsFirstCopyKeepsTheFolder();
    void readOnlyFolderRunsWithoutALock();
};

void DataFolderLockTest::secondCopyEndsFirstCopyKeepsTheFolder()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("Data"));
    QVERIFY(QDir().mkpath(data));

    auto first = std::make_unique<OtherCopy>(data);
    QCOMPARE(first->outcome(), QStringLiteral("locked"));

    // This process is the second copy: it says so, and would end.
    ScriptedMessageBoxes boxes;
    {
        DataFolderLock lock(data);
        QVERIFY(!TakeDataFolder(lock));
    }
    QCOMPARE(boxes.captions(), QStringList{DataFolderLock::HeldCaption()});
    QCOMPARE(boxes.texts(), QStringList{DataFolderLock::HeldText()});
    QCOMPARE(OtherCopy(data).outcome(), QStringLiteral("held"));

    // The first copy crashes: its lock file stays, but its process is gone.
    first->kill();
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/.zentaro.lock")));
    {
        DataFolderLock lock(data);
        QVERIFY(TakeDataFolder(lock));
        QCOMPARE(OtherCopy(data).outcome(), QStringLiteral("held"));
    }
    // Ended normally, a copy leaves the folder free.
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/.zentaro.lock")));
    QCOMPARE(OtherCopy(data).outcome(), QStringLiteral("locked"));
    QCOMPARE(boxes.boxes().size(), 1);
}

void DataFolderLockTest::readOnlyFolderRunsWithoutALock()
{
    QTemporaryDir dir;
    const QString folder = UnwritableFolder(dir);
    if (folder.isEmpty())
        QSKIP("no folder here refuses this process");
    ScriptedMessageBoxes boxes;
    DataFolderLock lock(folder);
    QCOMPARE(lock.take(), DataFolderLock::Outcome::WithoutLock);
    QVERIFY(TakeDataFolder(lock));
    QVERIFY(boxes.boxes().isEmpty());
    QCOMPARE(OtherCopy(folder).outcome(), QStringLiteral("without"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

int main(int argc, char** argv)
{
    ZentaroApplication app(argc, argv);
    DataFolderLockTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "datafolderlock_test.moc"
