// Another copy of the program, as far as the data folder lock goes: takes the lock on the
// folder given, prints "locked", "held" or "without", and holds it until its standard
// input closes or it is killed.
#include "store/datafolderlock.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Zentaro"));  // as the program names itself
    if (argc < 2)
        return 2;
    DataFolderLock lock(QString::fromLocal8Bit(argv[1]));
    const DataFolderLock::Outcome outcome = lock.take();
    std::puts(outcome == DataFolderLock::Outcome::Locked          ? "locked"
              : outcome == DataFolderLock::Outcome::HeldByAnother ? "held"
                                                                  : "without");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}
