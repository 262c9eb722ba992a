#pragma once
#include "store/paper.h"

#include <QWidget>

class QComboBox;

// The start screen, the program's main window: closing it ends the program.
class Tfrmsplash : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmsplash(QWidget* parent = nullptr);

    QComboBox* cmbgrade = nullptr;
    QComboBox* cmbshijuan = nullptr;
    QComboBox* cmbtime = nullptr;  // index 6: no time limit
    PaperDocument xmldoc;          // the paper of the current or last test

    // Refills the paper list from the selected grade's folder.
    void cmbgradeChange();
    // Clears and refills the grade list, selects the first grade, refills the papers.
    void RefillGrades();
    // Caption and big title from StartTitle, vertical positions, focus (after every show
    // and whenever an administration window closes).
    void RefreshLayout();

protected:
    void closeEvent(QCloseEvent* event) override;
};
