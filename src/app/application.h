#pragma once
#include <QApplication>

// The application object. An exception that escapes any handler ends up in the
// general error report: a box captioned "Zentaro" with the error's text, after which
// the program goes on.
class ZentaroApplication : public QApplication {
public:
    ZentaroApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

class DataFolderLock;
// Takes the data folder for this copy of the program. When another copy runs on it, says
// so and gives false: the program then ends without showing any window.
bool TakeDataFolder(DataFolderLock& lock);
