#include "app/application.h"
#include "app/firstpaint.h"
#include "app/windowset.h"
#include "platform/fonts.h"
#include "platform/keysound.h"
#include "platform/translations.h"
#include "store/datafolderlock.h"
#include "store/datapaths.h"
#include "windows/usplash.h"

int main(int argc, char* argv[])
{
    ZentaroApplication app(argc, argv);
    setProgramFolder(QCoreApplication::applicationDirPath());
    InstallFontSubstitutions();
    InstallChineseTranslations();
    // Held until the program ends.
    DataFolderLock lock(dataPath(QStringLiteral("Data")));
    if (!TakeDataFolder(lock))
        return 1;
    // Hidden windows must not keep the program alive: it ends when the start screen closes.
    app.setQuitOnLastWindowClosed(false);

    setKeySound(&MediaKeySound());
    CreateWindowSet();
    StampFirstPaint(Windows().frmsplash);
    Windows().frmsplash->show();
    const int rc = app.exec();
    DestroyWindowSet();
    return rc;
}
