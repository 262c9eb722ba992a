// The start screen alone, as the program will build it once the other windows are built on
// first show: which font files it has mapped when it has been painted for the first time,
// and how much of each is resident.
//
//   startscreen_probe PROGRAM_FOLDER [--own-faces] [--default-face] [--shot FILE]
//
// --own-faces installs the program's own small faces (platform/ownfaces.h) and
// --default-face makes the windows' face the default font, as start-up will. --shot saves
// the painted window as a PNG. Prints one line "font <resident kB> <file>" per font file,
// then "fonts <count> <resident kB>", "libraries <count>", "cpu_ms <processor time of the
// process so far>" and "hwm_kb <peak resident memory so far>", and ends.
#include "platform/fonts.h"
#include "platform/ownfaces.h"
#include "store/datapaths.h"
#include "store/settings.h"
#include "windows/usplash.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

bool IsFontFile(const QString& path)
{
    const QString lower = path.toLower();
    for (const char* ext : {".ttf", ".ttc", ".otf", ".otc", ".pfb"}) {
        if (lower.endsWith(QLatin1String(ext)))
            return true;
    }
    return false;
}

void PrintMappings()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    long peakKb = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peakKb = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    QMap<QString, long> fontKb;
    QSet<QString> libraries;
    QString current;
    for (const QByteArray& raw : smaps.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("Rss:"))) {
            if (fontKb.contains(current))
                fontKb[current] += line.mid(4).trimmed().split(QLatin1Char(' ')).value(0).toLong();
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A mapping's header: address range, permissions, offset, device, inode, path.
        if (fields.size() < 6 || !fields.at(0).contains(QLatin1Char('-')))
            continue;
        current = fields.mid(5).join(QLatin1Char(' '));
        if (IsFontFile(current))
            fontKb[current] += 0;
        else if (current.contains(QLatin1String(".so")))
            libraries.insert(current);
    }
    long total = 0;
    for (auto it = fontKb.cbegin(); it != fontKb.cend(); ++it) {
        std::printf("font %ld %s\n", it.value(), qPrintable(it.key()));
        total += it.value();
    }
    std::printf("fonts %lld %ld\n", static_cast<long long>(fontKb.size()), total);
    std::printf("libraries %lld\n", static_cast<long long>(libraries.size()));
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("cpu_ms %.1f\n", double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
    std::printf("hwm_kb %ld\n", peakKb);
    std::fflush(stdout);
}

class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget* window, QString shot)
        : window_(window)
        , shot_(std::move(shot))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Once the paint has gone out, as the timing script reads it.
            QTimer::singleShot(0, this, [this] {
                PrintMappings();
                if (!shot_.isEmpty())
                    window_->grab().save(shot_);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    QString shot_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentaro"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: startscreen_probe PROGRAM_FOLDER [--own-faces] [--default-face] [--shot FILE]\n");
        return 2;
    }
    setProgramFolder(args.at(1));
    InstallFontSubstitutions();
    if (args.contains(QStringLiteral("--own-faces")))
        InstallOwnFaces();
    if (args.contains(QStringLiteral("--default-face")))
        UseWindowFaceAsDefault();
    const int shotAt = args.indexOf(QStringLiteral("--shot"));
    const QString shot = shotAt > 0 ? args.value(shotAt + 1) : QString();

    ProgramSettings settings(dataPath(QStringLiteral("Data\\self\\Set.ini")));
    auto* splash = new Tfrmsplash(settings);
    FirstPaint watcher(splash, shot);
    splash->show();
    const int rc = app.exec();
    delete splash;
    return rc;
}
