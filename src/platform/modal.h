#pragma once
#include <functional>

class QWidget;

// Shows a window modally and returns when it has closed. Tests replace the runner so a
// flow that opens a modal window can be driven without a nested event loop: the test's
// runner receives the window, acts on it (clicks, closes) and returns.
using ModalRunner = std::function<void(QWidget* window)>;

void ShowModal(QWidget* window);
// Installs a runner; an empty one puts the real modal loop back.
void setModalRunner(ModalRunner runner);
