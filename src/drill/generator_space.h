#pragma once
#include "drill/drill_random.h"
#include "drill/generator_rules.h"

#include <QList>
#include <array>
#include <memory>
#include <optional>

// The questions a section could hold, numbered: every combination of its signs and of
// the numbers its ranges allow, split into segments (one per sign, form or bracket
// placing) so that a draw gives each segment the same chance whatever its size. A
// candidate still has to meet the section's rules (MeetsRules).
class QuestionSpace {
public:
    using Place = std::array<quint64, 3>;  // a position along each of up to three dimensions

    virtual ~QuestionSpace() = default;

    int segments() const { return int(segments_.size()); }
    // Candidates of a segment, and of all; both stop growing at the largest quint64.
    quint64 segmentSize(int segment) const;
    quint64 size() const;

    // The candidate at `offset` of a segment.
    std::optional<Question> decode(int segment, quint64 offset) const;
    // A random candidate: a segment first, all alike, then a place along each dimension.
    // Spaces may aim better (a dividend made from divisor and quotient).
    virtual std::optional<Question> draw(DrillRandom& random) const;

protected:
    struct Segment {
        Place dims{1, 1, 1};
        int tag = 0;  // what the space keeps about the segment (a sign, a form)
    };
    virtual std::optional<Question> build(const Segment& segment, const Place& place) const = 0;
    Place randomPlace(const Segment& segment, DrillRandom& random) const;
    int randomSegment(DrillRandom& random) const;

    QList<Segment> segments_;
};

std::unique_ptr<QuestionSpace> MakeQuestionSpace(const Section& section);
