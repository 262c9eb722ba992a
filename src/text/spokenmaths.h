#pragma once
#include <QString>
#include <QStringView>

// Questions read out as a teacher reads them in a dictation (听算): "25＋17＝" becomes
// 二十五加十七等于几. Pure text to text; the words are ordinary Chinese characters, so any
// Mandarin voice can say them.

struct SpokenText {
    QString speech;        // what is said; never empty
    bool complete = true;  // false: something could not be read, the pupil must see the text
};

// What is said instead of a question that cannot be read at all.
inline const QString kUnreadableSpeech = QStringLiteral("请看屏幕上的题目");

// A question is never longer than a few dozen characters; anything past this is not read.
inline constexpr qsizetype kMaxSpokenChars = 300;

// Reads a one-line or multi-line question whose fractions, if any, are written inline:
// "3/4" 四分之三, "2又3/4" 二又四分之三. Full-width and half-width signs alike; letters
// by their names (x 艾克斯); "²" 的平方; brackets that hold one operation as 与…的和,
// others as 左括号…右括号; "＝" at the end, or followed only by an empty answer
// bracket, as 等于几; "＝" followed only by words in brackets ("＝（化成小数）") as
// 等于几，化成小数. Characters it cannot read are left out and make the result
// incomplete; a text with nothing readable gives kUnreadableSpeech.
SpokenText SpeakArithmetic(QStringView text);

// How a number stands in a sentence. A counted quantity ("2个", "2元") reads a lone 2
// as 两; in arithmetic it stays 二.
enum class NumberUse { Arithmetic, Counting };

// A number written with ASCII digits and at most one "." (leading zeros allowed):
// "25" 二十五, "3.05" 三点零五, "10000" 一万, "2000" 两千. Whole parts longer than
// sixteen digits are read digit by digit. Empty for a text that is not such a number.
QString SpeakNumber(QStringView digits, NumberUse use = NumberUse::Arithmetic);

// A fraction in words, denominator first: (whole "2", numerator "3", denominator "4")
// 二又四分之三; an empty whole gives the proper fraction 四分之三. Parts that are not
// numbers give an empty text.
QString SpeakFraction(QStringView whole, QStringView numerator, QStringView denominator);
