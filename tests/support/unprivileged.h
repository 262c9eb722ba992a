#pragma once

// Permissions do not bind root, yet CI runs the suite as root. A test that checks what a
// user may not do starts with
//     if (RanAsUnprivilegedChild()) return;
// As root, this runs the current test function (and data row) again in a child process
// as the user "nobody" (setpriv), records the child's verdict and returns true. As any
// other user it returns false and the test simply goes on. The test itself must not rely
// on files only root can read: it makes its own temporary folders.
bool RanAsUnprivilegedChild();

// True when this process runs as root (permissions do not hold for it).
bool RunningAsRoot();
