#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// Raised when a settings or paper file cannot be written. The text names the file.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one open settings file (Data\self\Set.ini): INI sections and keys, names matched
// without regard to letter case, values up to 2047 characters. Every write goes to disk
// at once through a temporary file renamed over the old one. Reads accept UTF-8 and the
// legacy GBK/GB18030 encoding; writes are UTF-8.
class SettingsStore {
public:
    static constexpr int kMaxValueLength = 2047;

    explicit SettingsStore(const QString& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString path() const;

    QString readText(const QString& section, const QString& key, const QString& def) const;
    // Whole-number rule: non-zero is true, zero false, missing or not a number gives def.
    bool readFlag(const QString& section, const QString& key, bool def) const;

    // Throws StoreError when the file cannot be written; the old file stays intact.
    void writeText(const QString& section, const QString& key, const QString& value);
    // The same, reporting failure by the return value instead (for writes whose failure is ignored).
    bool tryWriteText(const QString& section, const QString& key, const QString& value) noexcept;
    // Removes the key's line. Throws StoreError when the file cannot be written.
    void deleteKey(const QString& section, const QString& key);

private:
    struct Impl;
    Impl* d;
};

// The values read once at start-up and kept for the life of the process.
struct LoadedSettings {
    QString StartTitle;
    bool FullScreenStart = false;
    QString AdminPassword;
    QString FirstGuid;  // "1": the first-use guide is still to be shown
};

// The settings as the program holds them: the one open settings file and the values read
// from it at start-up. The program owns it and hands it to the windows that use it.
struct ProgramSettings {
    explicit ProgramSettings(const QString& path)
        : store(path)
    {
    }
    SettingsStore store;
    LoadedSettings loaded;
};

inline constexpr int kMaxGrades = 100;

LoadedSettings LoadSettings(const SettingsStore& store);
QStringList ListGrades(const SettingsStore& store);
std::optional<int> FindGradeKey(const SettingsStore& store, const QString& name);
std::optional<int> FreeGradeKey(const SettingsStore& store);
QString GradeKeyName(int number);  // "GradeName" + number
