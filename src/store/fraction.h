#pragma once
#include <QString>
#include <optional>

// Fraction answers are stored as three lines (numerator, bar with an optional whole
// number before it, denominator) or as a single number.

// Composes the stored answer from the whole-number, numerator and denominator fields
// exactly as typed. Gives nullopt when exactly one of numerator and denominator is blank;
// the empty text when all three are blank.
std::optional<QString> ComposeFractionAnswer(const QString& whole, const QString& numerator,
                                             const QString& denominator);

// A stored answer taken apart by lines.
struct FractionParts {
    bool isFraction = false;  // three or more lines
    QString number;           // the single number, when !isFraction
    QString numerator;
    QString whole;            // empty when there is no whole-number part
    QString denominator;
};
FractionParts SplitFractionAnswer(const QString& answer);
