#include "app/application.h"
#include "app/commandline.h"
#include "app/datafolderstart.h"
#include "app/firstpaint.h"
#include "app/generatecommand.h"
#include "app/coordinator.h"
#include "platform/fonts.h"
#include "platform/keysound.h"
#include "platform/ownfaces.h"
#include "platform/picturecache.h"
#include "platform/speech.h"
#include "platform/translations.h"
#include "store/datafolderlock.h"
#include "store/datapaths.h"
#include "windows/usplash.h"

#include <csignal>

int main(int argc, char* argv[])
{
    StampStartupPhase("main");
    // A speech daemon or sound server that goes away must not end the program: a write to
    // its closed socket then fails with an error instead of raising the signal that ends
    // a process without a word.
    std::signal(SIGPIPE, SIG_IGN);
    CommandLine commandLine;  // subcommands are added to it here, before it is read
    commandLine.addSubcommand(GenerateSubcommand());
    // --help, --version and subcommands need no display: settled before the window system.
    const CommandLine::Next next = commandLine.parse(ArgumentsOf(argc, argv));
    if (next != CommandLine::Next::StartProgram) {
        QCoreApplication core(argc, argv);
        if (next == CommandLine::Next::RunSubcommand && commandLine.subcommand()->usesDataFolder
            && !OpenDataFolderWithoutWindows(commandLine.options()))
            return 1;
        return commandLine.finish();
    }

    ZentaroApplication app(argc, argv);
    StampStartupPhase("application");
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zentaro.Zentaro"));
    setProgramFolder(QCoreApplication::applicationDirPath());
    if (!OpenDataFolder(commandLine.options()))
        return 1;
    InstallFontSubstitutions();
    // The start screen's captions from our own small faces (the system faces stay behind
    // them), and the windows' face as the default, so no other face is opened for the
    // first paint.
    InstallOwnFaces();
    UseWindowFaceAsDefault();
    InstallChineseTranslations();
    // Held until the program ends.
    DataFolderLock lock(dataPath(QStringLiteral("Data")));
    if (!TakeDataFolder(lock))
        return 1;
    // Hidden windows must not keep the program alive: it ends when the start screen closes.
    app.setQuitOnLastWindowClosed(false);

    setKeySound(&MediaKeySound());
    // The start screen's picture at the screen's size, kept between starts.
    const PictureCache pictures(PictureCache::DefaultFolder());
    WindowCoordinator windows;
    Tfrmsplash* splash = windows.startScreen();
    splash->setPictureCache(&pictures);
    AfterFirstPaint(splash, splash, [splash] { splash->keepBackgroundInCache(); });
    StampFirstPaint(splash);
    // Finding the speech engine and its Mandarin voice takes a while on a thread of its
    // own; the start screen is up first, and 听算 waits greyed until the answer comes.
    AfterFirstPaint(splash, &windows, [&windows] {
        setSpeech(&EngineSpeech());
        windows.useSpeech(speech());
    });
    splash->show();
    return app.exec();
}
