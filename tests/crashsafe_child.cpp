// Child process of crashsafe_test: saves a paper or the settings file over and over,
// one generation after the other, until it is killed. Prints "ready" once it has read
// the file, then every generation number as soon as its save has returned.
//   crashsafe_child paper <file> | crashsafe_child settings <file>
#include "crashsafe_content.h"
#include "store/settings.h"

#include <cstdio>
#include <cstring>

namespace {
void Say(const char* text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int SavePapers(const QString& path)
{
    PaperDocument paper;
    if (!paper.load(path))
        return 3;
    int generation = crashsafe::PaperGeneration(paper.listQuestions());
    if (generation < 0)
        return 4;
    Say("ready");
    for (;;) {
        ++generation;
        for (int n = 1; n <= crashsafe::kQuestions; ++n)
            paper.replace(n, crashsafe::QuestionText(generation, n), crashsafe::AnswerText(generation), 0);
        if (!paper.save())
            return 5;
        Say(QByteArray::number(generation).constData());
    }
}

int SaveSettings(const QString& path)
{
    SettingsStore store(path);
    int generation = crashsafe::CounterGeneration(
        store.readText(crashsafe::kCounterSection, crashsafe::kCounterKey, QString()));
    if (generation < 0)
        return 4;
    Say("ready");
    for (;;) {
        ++generation;
        if (!store.tryWriteText(crashsafe::kCounterSection, crashsafe::kCounterKey,
                                crashsafe::CounterValue(generation)))
            return 5;
        Say(QByteArray::number(generation).constData());
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], crashsafe::kPaperMode) == 0)
        return SavePapers(path);
    if (std::strcmp(argv[1], crashsafe::kSettingsMode) == 0)
        return SaveSettings(path);
    return 2;
}
