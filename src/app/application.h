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

// Shows the general error report for `what`.
void ReportUnhandledError(const QString& what);
