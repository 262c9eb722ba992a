#pragma once
#include "store/settings.h"

#include <memory>

class Tfrmsplash;
class TfrmBasicSet;
class Tfrmsystemset;
class TfrmTestSet;
class Tfrmtest;
class Tfrmpass;
class Tfrmset;

// The seven windows, created once in this order and kept until the program ends.
struct WindowSet {
    Tfrmsplash* frmsplash = nullptr;      // start screen, the main window
    TfrmBasicSet* frmBasicSet = nullptr;  // paper editor
    Tfrmsystemset* frmsystemset = nullptr;
    TfrmTestSet* frmTestSet = nullptr;
    Tfrmtest* frmtest = nullptr;          // test room
    Tfrmpass* frmpass = nullptr;          // password change
    Tfrmset* frmset = nullptr;            // administrator login
};

WindowSet& Windows();
void CreateWindowSet();
// Deletes the windows in reverse order (tests create a fresh set per case).
void DestroyWindowSet();

// Process-wide state every window may reach: the open settings file (set up by the
// start screen when it is created) and the values read from it at start-up.
struct AppState {
    std::unique_ptr<SettingsStore> settings;
    LoadedSettings loaded;
};
AppState& App();
