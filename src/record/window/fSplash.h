// The window shown while the program starts: the product and "version " with the file version.
#pragma once

#include <QWidget>

class QLabel;

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    TfrmSplash();

    QLabel *lblTitle;
    QLabel *lblVersion;
};
