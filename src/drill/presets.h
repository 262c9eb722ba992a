#pragma once
#include "drill/generator_rules.h"
#include "store/presetfile.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// Presets of the question generator ("出题方案"): the built-in ones by grade, and the
// teacher's own, saved by name in the presets file. A preset holds one or more sections
// with their counts.

struct Preset {
    QString name;
    QString grade;  // "一年级" to "六年级" for the built-in ones, empty for a teacher's own
    QList<Section> sections;
    bool builtIn = false;
};

QList<Preset> BuiltInPresets();

// A one-section preset with another count; the refusal for a preset of several sections
// (which of them should change?) or a count out of range.
std::optional<QString> SetPresetCount(Preset& preset, int count);

// The rules as the presets file keeps them, and back. Reading gives nullopt (and why,
// in `error`) for anything it does not understand.
QJsonObject SectionsToJson(const QList<Section>& sections);
std::optional<QList<Section>> SectionsFromJson(const QJsonObject& json, QString* error = nullptr);

// The built-in presets and the teacher's own, the one list the window and the command
// line show. Built-in names belong to the built-in presets: no own preset takes one, and
// a built-in preset is neither renamed nor deleted.
class PresetLibrary {
public:
    explicit PresetLibrary(const QString& filePath);

    // Reads the presets file (see PresetFile::load). An own preset that cannot be read
    // is left out, and errorString() names it.
    bool load();
    QString errorString() const { return error_; }

    // Built-in presets by grade, then the teacher's own in the order saved.
    QList<Preset> all() const;
    std::optional<Preset> find(const QString& name) const;

    // Each gives the empty text on success, otherwise the refusal or failure to show.
    QString save(const QString& name, const QList<Section>& sections);  // new, or replacing an own one
    QString rename(const QString& from, const QString& to);
    QString remove(const QString& name);

private:
    std::optional<QString> refuseBuiltIn(const QString& name) const;

    PresetFile file_;
    QList<Preset> own_;
    QString error_;
};
