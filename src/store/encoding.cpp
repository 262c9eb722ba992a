// Placeholder bodies so the tree builds; the encoding is being written.
#include "store/encoding.h"
QString EncodeText(const QString& t) { return t; }
QString DecodeText(const QString& t) { return t; }
