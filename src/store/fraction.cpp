// Placeholder bodies so the tree builds; the fraction layout is being written.
#include "store/fraction.h"
#include <QStringList>
std::optional<QString> ComposeFractionAnswer(const QString&, const QString&, const QString&) { return QString(); }
FractionParts SplitFractionAnswer(const QString&) { return {}; }
QStringList SplitLines(const QString& t) { return t.split(QLatin1Char('\n')); }
QString TrimBlanks(const QString& t) { return t.trimmed(); }
