// An edit field that carries the name assistive technology reads for it.
#pragma once

#include <QLineEdit>

class TCaptionEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCaptionEdit(QWidget *parent = nullptr) : QLineEdit(parent) {}
    QString Caption() const { return FCaption; }
    void setCaption(const QString &caption) {
        FCaption = caption;
        setAccessibleName(caption);
    }

private:
    QString FCaption;
};
