#pragma once
#include <QDialog>

class TfrmBasicSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBasicSet(QWidget* parent = nullptr);
};
