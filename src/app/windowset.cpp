/*
 * Windows() and App() return function-local statics made on first use. CreateWindowSet fills the
 * set with new windows, and DestroyWindowSet deletes them in reverse order.
 */
#include "app/windowset.h"

#include "windows/ubasicset.h"
#include "windows/upassword.h"
#include "windows/uset.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"
#include "windows/utest.h"
#include "windows/utestset.h"

WindowSet& Windows()
{
    static WindowSet set;
    return set;
}

AppState& App()
{
    static AppState state;
    return state;
}

void CreateWindowSet()
{
    WindowSet& w = Windows();
    w.frmsplash = new Tfrmsplash;
    w.frmBasicSet = new TfrmBasicSet;
    w.frmsystemset = new Tfrmsystemset;
    w.frmTestSet = new TfrmTestSet;
    w.frmtest = new Tfrmtest;
    w.frmpass = new Tfrmpass;
    w.frmset = new Tfrmset;
}

void DestroyWindowSet()
{
    WindowSet& w = Windows();
    delete w.frmset;
    delete w.frmpass;
    delete w.frmtest;
    delete w.frmTestSet;
    delete w.frmsystemset;
    delete w.frmBasicSet;
    delete w.frmsplash;
    // Null pointers and empty settings let a later CreateWindowSet start clean.
    w = WindowSet{};
    App().settings.reset();
    App().loaded = LoadedSettings{};
}
