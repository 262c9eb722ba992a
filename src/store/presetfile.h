#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>

// The teacher's own question-generator presets ("出题方案"), kept by name in one file of
// the data folder. The file knows names and keeps each preset's rules as given; what
// the rules mean is the generator's business.

struct StoredPreset {
    QString name;
    QJsonObject rules;
    bool operator==(const StoredPreset&) const = default;
};

class PresetFile {
public:
    explicit PresetFile(QString path);

    // Data\self\ChuTiFangAn.json below the program folder.
    static QString DefaultPath();

    QString path() const { return path_; }

    // Reads the file; a missing file holds no presets. False when the file is there but
    // cannot be read or is not a presets file of ours: its presets are then unknown, and
    // every change is refused, so a damaged file is never written over.
    bool load();
    QString errorString() const { return error_; }

    const QList<StoredPreset>& presets() const { return presets_; }
    qsizetype indexOf(const QString& name) const;

    // Each change writes the whole file at once, crash-safe; when writing fails, the
    // presets stay as they were, in the file and here. Each gives the empty text on
    // success, otherwise why it was refused or failed.
    QString put(const StoredPreset& preset);  // adds it, or replaces the one of its name
    QString rename(const QString& from, const QString& to);
    QString remove(const QString& name);

private:
    QString refusal() const;
    QString write(const QList<StoredPreset>& presets);

    QString path_;
    QList<StoredPreset> presets_;
    QString error_;
    bool writable_ = true;
};

// A name a preset may have: one line a teacher can type and a command line can take,
// held to the rules of paper names. The refusal text otherwise.
bool IsSafePresetName(const QString& name);
QString UnsafePresetNameText();
