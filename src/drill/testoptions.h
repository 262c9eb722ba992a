#pragma once
#include "store/pupiloptions.h"

#include <QString>

// What the pupil chose in the start screen's options strip for the next test, beside the
// grade, the paper and the time limit. The strip fills it; the coordinator hands it on.
// A new option is one more field here (with its default: the strip's control starts there).
struct TestOptions {
    QString pupil;  // as typed or picked; empty means 未署名 (CleanPupilName gives the stored form)
    // 听算 and the on-screen keypad, as kept in the settings file. All off: the test room
    // is exactly as it always was.
    PupilOptions aids;
};
