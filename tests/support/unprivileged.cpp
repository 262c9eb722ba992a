/*
 * Reruns the current test as the user nobody when the suite runs as root. It copies the test
 * binary into a temp folder that everyone may read and run, then starts it under setpriv with only
 * the current function and data row. It reports a failure unless the child exits with 0 and its
 * output shows that function passing. As root it always returns true, even on failure, because the
 * verdict is already recorded and the test must not go on with root's powers.
 */
#include "support/unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
// The child gets two minutes (120000 ms) before it counts as failed.
constexpr int kChildTimeoutMs = 120000;
// Owner gets read, write and run; group and others get read and run, so nobody can enter the
// folder and start the copy.
const QFile::Permissions kEveryoneReadsAndRuns = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
} // namespace

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

bool RanAsUnprivilegedChild()
{
    if (!RunningAsRoot())
        return false;
    // Kept for the file location that qFail reports.
    const char* file = __FILE__;
    // The build folder may lie where "nobody" cannot reach (root's home in CI): the child
    // runs a copy from a folder everyone may read.
    QTemporaryDir dir(QStringLiteral("/tmp/zentaro-unprivileged-XXXXXX"));
    const QString program = dir.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!dir.isValid() || !QFile::setPermissions(dir.path(), kEveryoneReadsAndRuns)
        || !QFile::copy(QCoreApplication::applicationFilePath(), program)
        || !QFile::setPermissions(program, kEveryoneReadsAndRuns)) {
        QTest::qFail("could not copy the test program for the unprivileged run", file, __LINE__);
        return true;
    }
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    // QtTest takes "function:tag" on the command line to run a single data row.
    if (QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited HOME and TMPDIR come from root's environment; pointing them at /tmp and
    // dropping XDG_RUNTIME_DIR gives nobody places it can use.
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(QStringLiteral("/tmp"));
    // Merged, so the output holds stderr too, both for the failure message and for the PASS check.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), program, test});
    const bool finished = child.waitForStarted() && child.waitForFinished(kChildTimeoutMs);
    const QByteArray output = child.readAll();
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        // A timed-out child is killed and reaped, so it is not left running.
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
        // The exit code when the child finished; otherwise QProcess's error text, for example when
        // setpriv could not start or the wait timed out.
        const QByteArray why = finished ? "exit code " + QByteArray::number(child.exitCode())
                                        : child.errorString().toUtf8();
        const QByteArray message = "the run as \"nobody\" failed (" + why + "):\n" + output;
        QTest::qFail(message.constData(), file, __LINE__);
        return true;
    }
    // A wrong function name or row would run nothing and still end well.
    const QByteArray passed = "PASS   : " + QByteArray(QTest::testObject()->metaObject()->className()) + "::"
        + QByteArray(QTest::currentTestFunction()) + "(";
    if (!output.contains(passed)) {
        QTest::qFail(("the run as \"nobody\" ran nothing:\n" + output).constData(), file, __LINE__);
        return true;
    }
    return true;
}
