// The indications for care a clinic offers ("QXAMSET INDICS") for the Pt Preferences page.
#pragma once

#include "ClinicParameters.h"

#include <QStringList>

struct TIndicationList {
    // The site's list is broken: the user is told, and the built-in entries stand in.
    bool corrupt = false;
    QStringList items;
};

// The clinic's automatic indications are shown beside the box, so they are not offered in it;
// "Other" ends the list.
TIndicationList ParseIndicationsAnswer(const QStringList &lines, const TClinicParameters &parameters);

// An entry of the list ("text^code") and the lookup's answer ("code^text...") read in one place.
QString IndicationEntryText(const QString &entry);
QString IndicationEntryCode(const QString &entry);
struct TLookedUpIndication {
    QString code;
    QString text;
};
TLookedUpIndication ParseLookedUpIndication(const QString &answer);

// The banner's indication: none for an empty box or "Other" without a diagnosis.
QString BannerIndicationText(const QString &indication);

// The list once the diagnosis lookup has given "Other" a diagnosis: the entries without "Other",
// sorted, the new one, and "Other" last. A diagnosis already in the list leaves it as it was.
QStringList IndicationsWithChosen(const QStringList &items, const QString &text, const QString &code);
