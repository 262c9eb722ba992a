#pragma once
#include <QString>

// Orders names the way people count: runs of digits compare by their value, so
// "第2套" comes before "第10套"; a run of full-width (or any other) digits counts like
// ASCII digits, by its value and against text alike; other characters compare without
// regard to letter case.
// Names that only differ in leading zeros or letter case fall back to a plain comparison,
// so the order is total and the same on every run.
int NaturalCompare(const QString& a, const QString& b);
inline bool NaturalLess(const QString& a, const QString& b) { return NaturalCompare(a, b) < 0; }
