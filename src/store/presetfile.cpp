/*
 * Keeps named question-generator presets in a JSON file that holds a format tag, a version and a
 * list of name/rules objects. load fills presets_ and decides writable_. Each change (put, rename,
 * remove) checks writable_, builds a changed copy of the list and hands it to write. write saves
 * the whole file atomically and only then replaces presets_, so the list in memory matches the
 * last successful load or write.
 */
#include "store/presetfile.h"

#include "store/atomicwrite.h"
#include "store/datapaths.h"
#include "store/names.h"
#include "text/lines.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kFormat = QStringLiteral("zentaro-presets");
constexpr int kVersion = 1;
// A presets file is a few kilobytes; anything much larger is not ours.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

} // namespace

PresetFile::PresetFile(QString path)
    : path_(std::move(path))
{
}

QString PresetFile::DefaultPath()
{
    return dataPath(QStringLiteral("Data\\self\\ChuTiFangAn.json"));
}

bool PresetFile::load()
{
    presets_.clear();
    error_.clear();
    // Set false first, so that until a load succeeds every change is refused.
    writable_ = false;
    const QFileInfo info(path_);
    // A missing file is an empty list that may be written; the first change creates it.
    if (!info.exists()) {
        writable_ = true;
        return true;
    }
    QFile file(path_);
    // A directory or other non-file fails isFile, and the size limit refuses a huge file before
    // anything is read.
    if (!info.isFile() || info.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("无法读取出题方案文件“%1”。").arg(path_);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject root = doc.object();
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()
        || root.value(QStringLiteral("format")).toString() != kFormat
        || !root.value(QStringLiteral("presets")).isArray()) {
        error_ = QStringLiteral("出题方案文件“%1”已经损坏，无法读取。").arg(path_);
        return false;
    }
    // A file from a newer version is refused rather than rewritten; a missing version reads as 0
    // and is accepted.
    if (root.value(QStringLiteral("version")).toInt() > kVersion) {
        error_ = QStringLiteral("出题方案文件“%1”是新版本的程序写的，本程序无法读取。").arg(path_);
        return false;
    }
    for (const QJsonValue& entry : root.value(QStringLiteral("presets")).toArray()) {
        const QJsonObject object = entry.toObject();
        const QString name = object.value(QStringLiteral("name")).toString();
        // A non-object entry, a name IsSafePresetName rejects, or a name already seen makes the
        // whole file count as damaged; presets_ is cleared so no partial list remains.
        if (!entry.isObject() || !IsSafePresetName(name) || indexOf(name) >= 0) {
            presets_.clear();
            error_ = QStringLiteral("出题方案文件“%1”已经损坏，无法读取。").arg(path_);
            return false;
        }
        presets_.append({name, object.value(QStringLiteral("rules")).toObject()});
    }
    writable_ = true;
    return true;
}

qsizetype PresetFile::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < presets_.size(); ++i) {
        if (presets_.at(i).name == name)
            return i;
    }
    return -1;
}

QString PresetFile::refusal() const
{
    return error_.isEmpty() ? QStringLiteral("出题方案文件还没有读取。") : error_;
}

QString PresetFile::put(const StoredPreset& preset)
{
    if (!writable_)
        return refusal();
    if (!IsSafePresetName(preset.name))
        return UnsafePresetNameText();
    // The change is made on a copy, so a failed write leaves presets_ as it was.
    QList<StoredPreset> next = presets_;
    const qsizetype at = indexOf(preset.name);
    if (at >= 0)
        next[at] = preset;
    else
        next.append(preset);
    return write(next);
}

QString PresetFile::rename(const QString& from, const QString& to)
{
    if (!writable_)
        return refusal();
    const qsizetype at = indexOf(from);
    if (at < 0)
        return QStringLiteral("没有名为“%1”的出题方案。").arg(from);
    if (!IsSafePresetName(to))
        return UnsafePresetNameText();
    // Renaming a preset to its own name passes and rewrites the file unchanged.
    if (to != from && indexOf(to) >= 0)
        return QStringLiteral("已经有名为“%1”的出题方案了！").arg(to);
    QList<StoredPreset> next = presets_;
    next[at].name = to;
    return write(next);
}

QString PresetFile::remove(const QString& name)
{
    if (!writable_)
        return refusal();
    const qsizetype at = indexOf(name);
    if (at < 0)
        return QStringLiteral("没有名为“%1”的出题方案。").arg(name);
    QList<StoredPreset> next = presets_;
    next.removeAt(at);
    return write(next);
}

QString PresetFile::write(const QList<StoredPreset>& presets)
{
    QJsonArray list;
    for (const StoredPreset& p : presets)
        list.append(QJsonObject{{QStringLiteral("name"), p.name}, {QStringLiteral("rules"), p.rules}});
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("presets"), list}};
    // Writes indented JSON; an empty result from WriteFileAtomically means success, anything else
    // is the reason it failed.
    const QString why = WriteFileAtomically(path_, QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!why.isEmpty())
        return QStringLiteral("无法保存出题方案文件“%1”：%2").arg(path_, why);
    presets_ = presets;
    return QString();
}

bool IsSafePresetName(const QString& name)
{
    // A name with blanks at either end is refused rather than trimmed, because it differs from its
    // trimmed form; for example, " A" fails.
    return name == TrimBlanks(name) && IsSafeName(name);
}

QString UnsafePresetNameText()
{
    return QStringLiteral("方案名称不能为空，") + UnsafeNameText();
}
