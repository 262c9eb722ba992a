// Child process of results_crash_test: stores one test after the other in the results
// history until it is killed. Prints "ready" once the database is open, then the number
// of every test as soon as storing it has returned.
//   results_crash_child <database file>
#include "results_crash_content.h"
#include "results/resultsdb.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
void Say(const QByteArray& text)
{
    std::fputs(text.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // Qt SQL loads its driver through the application
    if (argc != 2)
        return 2;
    ResultsDatabase db(QString::fromLocal8Bit(argv[1]));
    const ResultsFetch<QList<TestSummary>> stored = db.listTests({});
    if (!stored.ok()) {
        std::fputs(stored.outcome.reason.toLocal8Bit().constData(), stderr);
        return 3;
    }
    int n = int(stored.value.size());
    Say("ready");
    for (;;) {
        ++n;
        const ResultsFetch<qint64> id = db.store(resultscrash::MakeTest(n));
        if (!id.ok()) {
            std::fputs(id.outcome.reason.toLocal8Bit().constData(), stderr);
            return 5;
        }
        Say(QByteArray::number(n));
    }
}
