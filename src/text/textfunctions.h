#pragma once
#include <QString>

// The round limits of ReplaceRepeated: the paper editor replaces at most 30
// occurrences per call, the test room at most 20.
inline constexpr int kEditorRounds = 30;
inline constexpr int kTestRoomRounds = 20;

// Replaces the first occurrence of `searched`, searching from the start each round,
// at most `rounds` times.
QString ReplaceRepeated(const QString& text, const QString& searched, const QString& replacement,
                        int rounds);

// Turns keyboard signs into the signs of school books (3*4= becomes 3×4＝), full-width
// digits into ASCII. Uses the editor's round limit.
QString NormaliseSymbols(const QString& text);

// The value of an arithmetic text ("25＋17＝", "8×（2＋3）＝（）") as text, worked exactly:
// whole values as plain digits, terminating decimals as they are (79.8－72.7 gives 7.1),
// others with at most 15 significant digits. Empty text when it cannot be computed.
QString EvalArithmetic(const QString& text, int rounds = kEditorRounds);
