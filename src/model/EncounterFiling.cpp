/*
 * Turns the chosen visit type and the clinic's parameters into codes, a location and an encounter
 * type, and lays out the filing call's parameters. In both choice functions doNotFile is tested
 * first and overrides the visit type. An empty EncounterType in the result means no change, so a
 * caller must not store it over the session's value.
 */
#include "EncounterFiling.h"

namespace {

const QString Telephone = QStringLiteral("T");
const QString Ambulatory = QStringLiteral("A");

bool isPhoneOrLetter(TVisitType type) {
    return type == TVisitType::PhoneSimple || type == TVisitType::PhoneComplex ||
           type == TVisitType::LetterSent;
}

} // namespace

TEncounterChoice VisitTypeCodeOf(TVisitType type, bool doNotFile, const TClinicParameters &parameters) {
    if (doNotFile)
        return {QStringLiteral("0"), QString()};
    switch (type) {
    case TVisitType::PhoneSimple:
        return {parameters.VisitTypePhoneSimple, Telephone};
    case TVisitType::PhoneComplex:
        return {parameters.VisitTypePhoneComplex, Telephone};
    case TVisitType::InitialOffice:
        return {parameters.VisitTypeInitialOffice, QString()};
    case TVisitType::SubsequentOffice:
        return {parameters.VisitTypeSubsequentOffice, QString()};
    case TVisitType::OrientationClass:
        return {parameters.VisitTypeOrientationClass, QString()};
    // A letter leaves the encounter type alone here, though EncounterLocationOf gives it the
    // telephone type.
    case TVisitType::LetterSent:
        return {parameters.VisitTypeLetter, QString()};
    case TVisitType::None:
        break;
    }
    return {};
}

TEncounterChoice EncounterLocationOf(TVisitType type, bool doNotFile, const TClinicParameters &parameters) {
    if (doNotFile)
        return {parameters.NoDataLocation, QString()};
    if (isPhoneOrLetter(type))
        return {parameters.PhoneLocation, Telephone};
    // TVisitType::None ends up here too, so a visit without a chosen type gets the office
    // location.
    return {parameters.OfficeLocation, Ambulatory};
}

QStringList EncounterFilingParameters(const TEncounterFiling &encounter,
                                      const TClinicParameters &parameters) {
    const QString provider = encounter.CosignerIEN.isEmpty()
                                 ? encounter.ProviderIEN
                                 : encounter.CosignerIEN + u'~' + encounter.ProviderIEN;
    // The parts are positional: an empty one still keeps its bar. Cosigner 12 and provider 34 open
    // the value with "12~34|"; without a cosigner it starts "34|".
    const QString visit = QStringList{provider, parameters.EncounterCodeParam, encounter.VisitTypeCode,
                                      encounter.IndicationCode.trimmed(), encounter.SCString}
                              .join(u'|');
    return {
        encounter.PatientIEN,
        visit,
        encounter.EncounterLocation,
        encounter.EncounterDateTime,
        encounter.EncounterType,
        encounter.EncounterIndication,
        parameters.AutoPrimaryCode + u'^' + parameters.AutoPrimaryText,
        parameters.AutoSecondaryCode + u'^' + parameters.AutoSecondaryText,
    };
}
