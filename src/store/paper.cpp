// Placeholder bodies so the tree builds; the paper document is being written.
#include "store/paper.h"
#include "store/datapaths.h"

struct PaperDocument::Impl {};
PaperDocument::PaperDocument() : d(std::make_unique<Impl>()) {}
PaperDocument::~PaperDocument() = default;
bool PaperDocument::load(const QString&) { return false; }
bool PaperDocument::isLoaded() const { return false; }
QString PaperDocument::path() const { return {}; }
QString PaperDocument::errorString() const { return {}; }
int PaperDocument::count() const { return 0; }
PaperListing PaperDocument::listQuestions() const { return {}; }
void PaperDocument::append(const QString&, const QString&, int) {}
bool PaperDocument::replace(int, const QString&, const QString&, int) { return false; }
bool PaperDocument::remove(int) { return false; }
bool PaperDocument::save() { return false; }
QString PaperPath(const QString& grade, const QString& paper) { return dataPath(QStringLiteral("DATA\\ShiJuan\\") + grade + QStringLiteral("\\") + paper + QStringLiteral(".tpz")); }
QString GradeFolder(const QString& grade) { return dataPath(QStringLiteral("DATA\\ShiJuan\\") + grade); }
QStringList ListPapers(const QString& grade) { return ListPapersIn(GradeFolder(grade)); }
QStringList ListPapersIn(const QString&) { return {}; }
