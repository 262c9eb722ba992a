#pragma once
#include "store/paper.h"

#include <QString>
#include <optional>

// The paper editor's rules for one question being typed: computing the answer of a
// general arithmetic question, the checks before a save, and the fields that are
// stored. Texts use CR LF between lines, as the paper file keeps them.

// The answer of the question box: the whole text without surrounding blanks, square and
// curly brackets turned into round ones, evaluated. Empty when it cannot be computed.
QString ComputeAnswer(const QString& questionBox);

// A refusal shown to the user instead of saving.
struct EntryRefusal {
    QString caption;
    QString text;
    bool operator==(const EntryRefusal&) const = default;
};

// What the editor knows when " 保  存" is pressed.
struct SaveRequest {
    QString questionBox;  // whole text of the question box
    QString answerBox;
    QuestionType type = QuestionType::General;
    QString whole, numerator, denominator;  // fraction fields as typed
    bool hasPaper = true;                   // the paper list holds a paper
    bool modifying = true;                  // btnmodify down
    bool listEmpty = false;                 // the question list has no rows
};

// The checks made before anything is saved, in the order the user meets them; nullopt
// when the save may go on (to the answer check for general arithmetic).
std::optional<EntryRefusal> CheckSave(const SaveRequest& request);

// The answer check of general arithmetic questions.
enum class AnswerVerdict {
    FillComputed,  // answer box empty: it takes the computed value
    Keep,          // typed answer kept as it is
    Confirm,       // typed answer differs from the computed one: ask first
};
struct AnswerCheck {
    AnswerVerdict verdict = AnswerVerdict::Keep;
    QString computed;
};
AnswerCheck CheckAnswer(const QString& questionBox, const QString& answerBox);
// The question asked when the typed answer differs from the computed one.
EntryRefusal AnswerConfirmation(const QString& computed);

// Refusal when exactly one of numerator and denominator is blank.
std::optional<EntryRefusal> CheckFractionFields(const QString& numerator,
                                                const QString& denominator);

// The question as the editor stores it. For general arithmetic the stored question is
// line 1 of the box, with "＝" appended when asked and line 1 has no equals sign; the
// box itself shows the appended sign afterwards. Other types store the whole box.
struct StoredQuestion {
    QString questionBox;  // the box's text after the save
    QString question;     // normalised, ready for the file
};
StoredQuestion BuildStoredQuestion(QuestionType type, const QString& questionBox,
                                   bool appendEquals);

// The answer as stored: the fraction layout for fraction-line questions (nullopt when
// numerator or denominator alone is blank), otherwise the answer box without blanks.
std::optional<QString> BuildStoredAnswer(QuestionType type, const QString& answerBox,
                                         const QString& whole, const QString& numerator,
                                         const QString& denominator);

// The fraction fields shown for a stored fraction-line answer.
struct FractionFields {
    QString whole, numerator, denominator;
    bool operator==(const FractionFields&) const = default;
};
FractionFields FractionFieldsFromAnswer(const QString& answer);

// "智能保存": Enter in the question box saves a general arithmetic question being added.
bool SmartSaveApplies(const QString& questionBox, bool adding, QuestionType type,
                      bool smartSaveOn);

// "本试卷共有题目：" + rows + "，当前题：" + current (0 when none is selected).
QString QuestionCounterText(int rows, int current);

// Saving over a paper that someone else changed since the editor loaded it (another copy
// of the program, another program) would undo their change. The editor then saves
// nothing: it reloads the paper and keeps what was typed in the boxes.

// The row holding the same question, answer and type as `wanted`, the one nearest to
// `oldIndex` when several do; -1 when none does. Rows may have moved in the reloaded
// paper, so the question being changed is found by what it holds, not by its number.
int FindQuestionByContent(const QList<QuestionItem>& rows, const QuestionItem& wanted, int oldIndex);

// What the editor tells when the paper changed on disk. `deleting` for a deletion;
// `questionLost` when the question being changed or deleted is no longer in the paper.
EntryRefusal PaperChangedNotice(const QString& paper, bool deleting, bool questionLost);
// What the editor tells when the paper was deleted or renamed meanwhile; it is not made
// again by the save.
EntryRefusal PaperGoneNotice(const QString& paper);
