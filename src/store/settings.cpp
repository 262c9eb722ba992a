#include "store/settings.h"

#include "store/atomicwrite.h"
#include "store/encoding.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
// A settings file is a few hundred bytes; anything beyond this is not ours to read.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

const QString kAppSet = QStringLiteral("AppSet");
const QString kBasicSet = QStringLiteral("BasicSet");
const QString kGradeSet = QStringLiteral("GradeSet");

// What identifies one state of the file on disk; a change means someone wrote it.
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    QDateTime changed;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

bool decodesAs(QStringDecoder decoder, const QByteArray& bytes, QString* text)
{
    if (!decoder.isValid())
        return false;
    *text = decoder.decode(bytes);
    return !decoder.hasError();
}

QStringDecoder utf8Decoder()
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
}

QStringDecoder gbDecoder()
{
    return QStringDecoder("GB18030", QStringDecoder::Flag::Stateless);
}

// UTF-8 when the bytes are valid UTF-8 (a BOM is skipped), otherwise the GBK/GB18030
// that Windows programs write for Chinese text. A damaged file that is neither is taken
// line by line, so the intact lines keep their names whichever encoding they are in.
QString decodeSettings(const QByteArray& bytes)
{
    QString text;
    if (decodesAs(utf8Decoder(), bytes, &text) || decodesAs(gbDecoder(), bytes, &text))
        return text;
    text.clear();
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line;
        if (!decodesAs(utf8Decoder(), lines.at(i), &line))
            line = gbDecoder().isValid() ? gbDecoder().decode(lines.at(i)) : QString::fromLatin1(lines.at(i));
        if (i > 0)
            text += QLatin1Char('\n');
        text += line;
    }
    return text;
}

// Blanks are the characters of code 32 or less. A full-width space is text: a title may
// well be indented with them, and it must read back as it was written.
QString blanksTrimmed(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin).toString();
}

// "[name]" (blanks around allowed): the section's name, or a null text for other lines.
QString sectionName(const QString& line)
{
    const QStringView t = QStringView(line).trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    QString name = blanksTrimmed(t.mid(1, close - 1));
    if (name.isNull())
        name = QLatin1String("");
    return name;
}

bool isComment(const QString& line)
{
    const QStringView t = QStringView(line).trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// The key of a "key=value" line, or a null text.
QString keyOf(const QString& line)
{
    if (isComment(line))
        return {};
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {};
    return blanksTrimmed(QStringView(line).left(eq));
}

QString valueOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return blanksTrimmed(QStringView(line).mid(eq + 1)).left(SettingsStore::kMaxValueLength);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A settings value is one line of the file: a line break inside it would end the entry
// and turn the rest into a line of its own. Line breaks are therefore dropped, which is
// also how a long encoded password (CR LF every 76 characters) is stored; it reads back
// the same through DecodeText.
QString oneLineValue(const QString& value)
{
    QString v = value;
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return v;
}
} // namespace

struct SettingsStore::Impl {
    QString path;
    QStringList lines;                               // the file as it stands, line by line
    QString lineEnd = QStringLiteral("\r\n");        // kept as the file has it
    FileStamp stamp;
    bool cached = false;
    bool unreadable = false;  // the file is there but could not be read

    void refresh()
    {
        const FileStamp now = stampOf(path);
        if (cached && now == stamp)
            return;
        stamp = now;
        cached = true;
        lines.clear();
        unreadable = false;
        if (!now.exists)
            return;
        QFile file(path);
        if (!OpenForReading(file).isEmpty()) {  // a FIFO or device here must not hang us
            unreadable = true;
            return;
        }
        // At the file's size: reading reserves as much as it is asked for.
        QByteArray bytes = file.read(qBound(qint64(0), file.size(), kMaxFileBytes));
        if (!file.atEnd()) {
            // Cut at a line end so no character is split.
            const qsizetype lastLine = bytes.lastIndexOf('\n');
            bytes.truncate(lastLine < 0 ? 0 : lastLine + 1);
        }
        // NUL bytes have no place in a text file. They go before decoding, as a save drops
        // them: a byte-order mark behind them then reads the same now as after the next save.
        bytes.removeIf([](char c) { return c == '\0'; });
        QString text = decodeSettings(bytes);
        const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
        if (firstBreak >= 0)
            lineEnd = (firstBreak > 0 && text.at(firstBreak - 1) == QLatin1Char('\r'))
                          ? QStringLiteral("\r\n") : QStringLiteral("\n");
        lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();  // the final line break
    }

    // Index of the entry's line, or -1. `sectionEnd` gets where a new entry of the
    // section goes: after the last entry of its first occurrence (-1: no such section).
    qsizetype find(const QString& section, const QString& key, qsizetype* sectionEnd = nullptr) const
    {
        bool inside = false;
        bool first = true;
        qsizetype end = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines.at(i);
            const QString name = sectionName(line);
            if (!name.isNull()) {
                if (inside)
                    first = false;
                inside = sameName(name, section);
                if (inside && end < 0)
                    end = i + 1;
                continue;
            }
            if (!inside)
                continue;
            const QString k = keyOf(line);
            if (k.isNull())
                continue;
            if (first)
                end = i + 1;
            if (sameName(k, key))
                return i;
        }
        if (sectionEnd)
            *sectionEnd = end;
        return -1;
    }

    void store(const QStringList& newLines)
    {
        // Writing what we have would replace a file we could not read with a few lines.
        if (unreadable)
            throw StoreError(QStringLiteral("无法读取设置文件“%1”，未作修改").arg(path).toStdString());
        QString text = newLines.join(lineEnd);
        if (!newLines.isEmpty())
            text += lineEnd;
        const QString error = WriteFileAtomically(path, text.toUtf8());
        if (!error.isEmpty()) {
            throw StoreError(QStringLiteral("无法写入设置文件“%1”：%2").arg(path, error).toStdString());
        }
        lines = newLines;
        stamp = stampOf(path);
    }

    void write(const QString& section, const QString& key, const QString& rawValue)
    {
        refresh();
        const QString value = oneLineValue(rawValue);
        QStringList newLines = lines;
        qsizetype sectionEnd = -1;
        const qsizetype at = find(section, key, &sectionEnd);
        if (at >= 0) {
            const QString line = keyOf(lines.at(at)) + QLatin1Char('=') + value;
            if (line == lines.at(at))
                return;  // already stored
            newLines[at] = line;
        } else if (sectionEnd >= 0) {
            newLines.insert(sectionEnd, key + QLatin1Char('=') + value);
        } else {
            newLines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            newLines.append(key + QLatin1Char('=') + value);
        }
        store(newLines);
    }
};

SettingsStore::SettingsStore(const QString& path)
    : d(new Impl)
{
    d->path = path;
}

SettingsStore::~SettingsStore()
{
    delete d;
}

QString SettingsStore::path() const
{
    return d->path;
}

QString SettingsStore::readText(const QString& section, const QString& key, const QString& def) const
{
    d->refresh();
    const qsizetype at = d->find(section, key);
    if (at < 0)
        return def;
    return valueOf(d->lines.at(at));
}

bool SettingsStore::readFlag(const QString& section, const QString& key, bool def) const
{
    bool ok = false;
    const int value = readText(section, key, QString()).toInt(&ok);
    return ok ? value != 0 : def;
}

void SettingsStore::writeText(const QString& section, const QString& key, const QString& value)
{
    d->write(section, key, value);
}

bool SettingsStore::tryWriteText(const QString& section, const QString& key, const QString& value) noexcept
{
    try {
        d->write(section, key, value);
        return true;
    } catch (...) {
        return false;
    }
}

void SettingsStore::deleteKey(const QString& section, const QString& key)
{
    d->refresh();
    // Every line of that key goes, so a duplicate further down cannot take its place.
    QStringList newLines;
    bool inside = false;
    for (const QString& line : std::as_const(d->lines)) {
        const QString name = sectionName(line);
        if (!name.isNull())
            inside = sameName(name, section);
        else if (inside && sameName(keyOf(line), key))
            continue;
        newLines.append(line);
    }
    if (newLines.size() != d->lines.size())
        d->store(newLines);
}

LoadedSettings LoadSettings(const SettingsStore& store)
{
    LoadedSettings loaded;
    loaded.StartTitle = store.readText(kAppSet, QStringLiteral("AppName"), QStringLiteral("Zentaro秀"));
    loaded.FullScreenStart = store.readFlag(kBasicSet, QStringLiteral("bFullScreen"), true);
    const QString stored = store.readText(kBasicSet, QStringLiteral("MyPW"), QString());
    loaded.AdminPassword = stored.isEmpty() ? QString() : DecodeText(stored);
    loaded.FirstGuid = store.readText(kAppSet, QStringLiteral("FirstGuid"), QStringLiteral("0"));
    return loaded;
}

QString GradeKeyName(int number)
{
    return QStringLiteral("GradeName") + QString::number(number);
}

QStringList ListGrades(const SettingsStore& store)
{
    QStringList grades;
    for (int n = 1; n <= kMaxGrades; ++n) {
        const QString name = store.readText(kGradeSet, GradeKeyName(n), QString());
        if (!name.isEmpty())
            grades.append(name);
    }
    return grades;
}

std::optional<int> FindGradeKey(const SettingsStore& store, const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;  // an empty value marks a free key, never a grade
    for (int n = 1; n <= kMaxGrades; ++n) {
        if (store.readText(kGradeSet, GradeKeyName(n), QString()) == name)
            return n;
    }
    return std::nullopt;
}

std::optional<int> FreeGradeKey(const SettingsStore& store)
{
    for (int n = 1; n <= kMaxGrades; ++n) {
        if (store.readText(kGradeSet, GradeKeyName(n), QString()).isEmpty())
            return n;
    }
    return std::nullopt;
}
