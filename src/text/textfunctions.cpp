// Placeholder bodies so the tree builds; the text functions are being written.
#include "text/textfunctions.h"
QString ReplaceRepeated(const QString& t, const QString&, const QString&, int) { return t; }
QString NormaliseSymbols(const QString& t) { return t; }
QString EvalArithmetic(const QString&, int) { return {}; }
