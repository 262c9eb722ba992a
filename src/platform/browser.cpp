/*
 * Opens a valid URL through the installed opener when one is set, and otherwise through the
 * desktop services.
 */
#include "platform/browser.h"

#include <QDesktopServices>

namespace {
BrowserOpener& opener()
{
    static BrowserOpener o;
    return o;
}
} // namespace

void setBrowserOpener(BrowserOpener o)
{
    opener() = std::move(o);
}

bool OpenInBrowser(const QUrl& url)
{
    if (!url.isValid())
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}
