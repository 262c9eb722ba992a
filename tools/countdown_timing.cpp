// Measures how long a 1-minute test really takes to run out when nobody types: starts a
// test on the start screen exactly as a pupil would and waits, with real timers, for the
// time-up message.
//   countdown_timing [--busy]
// --busy holds the event loop up for 250 ms every 2 s (a slow machine, a long repaint),
// which a countdown that merely counts timer callbacks would lose.
#include "app/coordinator.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "store/datapaths.h"
#include "windows/controlnames.h"
#include "windows/usplash.h"
#include "windows/utest.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

QElapsedTimer sinceStart;
qint64 timeUpMs = -1;
QString timeUpText;

class StopAtFirstMessage final : public MessageBoxService {
public:
    MsgAnswer show(QWidget*, const QString& caption, const QString& text, MsgIcon, bool) override
    {
        if (caption != QStringLiteral("测试完成！"))
            return MsgAnswer::Ok;  // e.g. the first-use guide
        if (timeUpMs < 0) {
            timeUpMs = sinceStart.elapsed();
            timeUpText = text;
        }
        QCoreApplication::quit();
        return MsgAnswer::Ok;
    }
};

bool CopyData(const QString& from, const QString& to)
{
    bool ok = QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        ok = (it.fileInfo().isDir() ? QDir().mkpath(dst) : QFile::copy(src, dst)) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const bool busy = app.arguments().contains(QStringLiteral("--busy"));
    InstallFontSubstitutions();

    // Work on a copy: the start screen writes to its settings file.
    QTemporaryDir folder;
    if (!CopyData(QStringLiteral(ZENTARO_SOURCE_DIR "/Data"), folder.path() + QStringLiteral("/Data"))) {
        std::fprintf(stderr, "cannot copy the data folder\n");
        return 2;
    }
    setProgramFolder(folder.path());
    StopAtFirstMessage boxes;
    setMessageBoxService(&boxes);
    auto windows = std::make_unique<WindowCoordinator>();
    setMessageBoxService(&boxes);
    timeUpMs = -1;

    Tfrmsplash* splash = windows->startScreen();
    if (FindControl<QComboBox>(splash, "cmbshijuan")->count() == 0) {
        std::fprintf(stderr, "no paper to start\n");
        return 2;
    }
    FindControl<QComboBox>(splash, "cmbtime")->setCurrentIndex(0);  // 1分钟
    FindControl<QTimer>(splash, "tim_reg")->stop();

    QTimer stall;
    if (busy) {
        stall.setInterval(2000);
        QObject::connect(&stall, &QTimer::timeout, [] { QThread::msleep(250); });
        stall.start();
    }
    QTimer guard;  // never wait for ever
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::quit(); });
    guard.start(90000);

    sinceStart.start();
    splash->btn_beginClick();
    app.exec();

    const qint64 target = 60000;
    std::printf("%s: time-up after %lld ms (target %lld ms, off by %+lld ms)%s\n",
                busy ? "busy event loop" : "idle event loop", static_cast<long long>(timeUpMs),
                static_cast<long long>(target), static_cast<long long>(timeUpMs - target),
                timeUpMs < 0 ? " -- no time-up seen" : "");
    std::printf("message: %s\n", qPrintable(timeUpText.replace(QLatin1Char('\r'), QLatin1Char(' '))));
    windows.reset();
    const bool within = timeUpMs >= 0 && qAbs(timeUpMs - target) <= 300;
    return within ? 0 : 1;
}
