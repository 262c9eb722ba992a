#pragma once
#include <QDialog>

class TfrmTestSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTestSet(QWidget* parent = nullptr);
};
