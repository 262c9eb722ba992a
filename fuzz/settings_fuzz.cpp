// A settings file made of any bytes: every key the program reads, and every key the
// file seems to hold, can be read; writing one key stores exactly that value and
// leaves every other key as it was.
#include "fuzzsupport.h"

#include "store/atomicwrite.h"
#include "store/settings.h"
#include "text/lines.h"

#include <QPair>

#include <algorithm>

namespace {
using Entry = QPair<QString, QString>;  // section, key

// Section and key names the lines of the file seem to carry, plus the program's own.
QList<Entry> Entries(const QByteArray& bytes)
{
    QList<Entry> entries{{"AppSet", "AppName"}, {"AppSet", "FirstGuid"}, {"BasicSet", "bFullScreen"},
                         {"BasicSet", "MyPW"}, {"GradeSet", "GradeName1"}};
    QString section;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            section = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
        } else if (t.contains(QLatin1Char('='))) {
            const QString key = t.left(t.indexOf(QLatin1Char('='))).trimmed();
            if (!key.isEmpty() && entries.size() < 64)
                entries.append({section, key});
        }
    }
    return entries;
}

QStringList ReadAll(const SettingsStore& store, const QList<Entry>& entries)
{
    QStringList values;
    for (const Entry& e : entries) {
        const QString value = store.readText(e.first, e.second, QStringLiteral("\x01missing"));
        FUZZ_CHECK(value.size() <= SettingsStore::kMaxValueLength || value == QStringLiteral("\x01missing"));
        values.append(value);
    }
    return values;
}

// A value a window could write: one line, no control characters.
QString ValueFrom(const QByteArray& bytes)
{
    QString value = QString::fromUtf8(bytes.right(80));
    value.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = ScratchFolder() + QStringLiteral("/Set.ini");
    const QByteArray bytes = InputBytes(data, size);
    FUZZ_CHECK(WriteFileAtomically(path, bytes).isEmpty());

    const QList<Entry> entries = Entries(bytes);
    QStringList before;
    {
        SettingsStore store(path);
        (void)LoadSettings(store);
        (void)ListGrades(store);  // the hundred grade keys; the other grade scans read the same
        before = ReadAll(store, entries);
    }

    // The entry to write: one the file has, or one it lacks.
    const Entry written = entries.at(qsizetype(size % quint64(entries.size() + 1)) % entries.size());
    const Entry target = size % 7 == 0 ? Entry{QStringLiteral("NewSet"), QStringLiteral("NewKey")} : written;
    // Names no window writes: a key line that reads as a comment or a section header,
    // control characters.
    const auto hasControl = [](const QString& s) {
        return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20; });
    };
    if (target.second.contains(QLatin1Char('=')) || target.second.startsWith(QLatin1Char('['))
        || target.second.startsWith(QLatin1Char(';')) || target.second.startsWith(QLatin1Char('#'))
        || target.first.contains(QLatin1Char(']')) || hasControl(target.first) || hasControl(target.second))
        return 0;
    const QString value = ValueFrom(bytes);
    const QString expected = TrimBlanks(value);
    {
        SettingsStore store(path);
        store.writeText(target.first, target.second, value);
        FUZZ_CHECK(store.readText(target.first, target.second, QString()) == expected);
    }
    SettingsStore reread(path);
    FUZZ_CHECK(reread.readText(target.first, target.second, QString()) == expected);
    const QStringList after = ReadAll(reread, entries);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool same = entries[i].first.compare(target.first, Qt::CaseInsensitive) == 0
                          && entries[i].second.compare(target.second, Qt::CaseInsensitive) == 0;
        if (!same)
            FUZZ_CHECK(after[i] == before[i]);
    }
    return 0;
}
