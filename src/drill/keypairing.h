#pragma once
#include <QSet>

// The keys pressed in one entry box. A key released there acts only when the box also saw
// it pressed: the Enter that closes a message box is released wherever the focus went
// back to, and must not submit or save from there.
class KeyPairing {
public:
    void pressed(int key) { pressed_.insert(key); }
    // True when `key` was pressed in this box; the press is used up.
    bool released(int key) { return pressed_.remove(key); }
    // The box lost the focus: keys pressed in it are released elsewhere.
    void clear() { pressed_.clear(); }

private:
    QSet<int> pressed_;
};
