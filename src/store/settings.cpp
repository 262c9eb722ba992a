// Placeholder bodies so the tree builds; the settings store is being written.
#include "store/settings.h"

struct SettingsStore::Impl { QString path; };
SettingsStore::SettingsStore(const QString& path) : d(new Impl{path}) {}
SettingsStore::~SettingsStore() { delete d; }
QString SettingsStore::path() const { return d->path; }
QString SettingsStore::readText(const QString&, const QString&, const QString& def) const { return def; }
bool SettingsStore::readFlag(const QString&, const QString&, bool def) const { return def; }
void SettingsStore::writeText(const QString&, const QString&, const QString&) {}
bool SettingsStore::tryWriteText(const QString&, const QString&, const QString&) noexcept { return true; }
void SettingsStore::deleteKey(const QString&, const QString&) {}
LoadedSettings LoadSettings(const SettingsStore&) { return {}; }
QStringList ListGrades(const SettingsStore&) { return {}; }
std::optional<int> FindGradeKey(const SettingsStore&, const QString&) { return {}; }
std::optional<int> FreeGradeKey(const SettingsStore&) { return {}; }
QString GradeKeyName(int n) { return QStringLiteral("GradeName") + QString::number(n); }
