#pragma once
#include <QUrl>
#include <functional>

// Opens a web address or a local file in the system's default browser. Tests put their
// own opener in place so nothing is launched.
using BrowserOpener = std::function<bool(const QUrl& url)>;

// True when the browser was asked to open it.
bool OpenInBrowser(const QUrl& url);
// Installs an opener; an empty one puts the desktop's default back.
void setBrowserOpener(BrowserOpener opener);
