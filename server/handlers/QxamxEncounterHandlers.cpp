// The encounter (workload) data of a completed visit with its service-connection answers.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "ServiceQuestions.h"
#include "Session.h"
#include "store/ClinicalDates.h"
#include "store/Encounters.h"
#include "store/Users.h"

namespace {

// Gives the number back only when the text reads as one and a user record exists under it, so a
// caller holding a value needs no second lookup.
std::optional<qint64> user(Store &store, const QString &text) {
    const auto duz = PatientCalls::patientIen(text);
    return duz && Users(store).user(*duz) ? duz : std::nullopt;
}

// Parameter 2: provider | encounter code | visit type | diagnosis | service-connection answers,
// the provider as "cosigner~provider" when a cosigner or ordering provider was chosen.
std::optional<QString> readVisit(Store &store, const QString &text, EncounterRecord &e) {
    // An empty result means success, and text is the reason for refusal. Since e is filled as the
    // checks go, it may be half filled on refusal and must then be dropped, as fileEncounter does.
    // Empty parts still count: "34|||250.00|" has five and fails later, on its visit type.
    const QStringList parts = text.split(u'|');
    if (parts.size() != 5)
        return QStringLiteral("The visit has %1 parts, not 5.").arg(parts.size());
    // The provider is the last name and the cosigner the first: "12~34" gives provider 34 and
    // cosigner 12, while "34" alone gives provider 34 and leaves the cosigner unset.
    const QStringList people = parts[0].split(u'~');
    const auto provider = user(store, people.last());
    if (people.size() > 2 || !provider)
        return QStringLiteral("%1 names no provider.").arg(parts[0]);
    e.providerDuz = *provider;
    if (people.size() == 2) {
        e.cosignerDuz = user(store, people.first());
        if (!e.cosignerDuz)
            return QStringLiteral("%1 names no cosigner.").arg(people.first());
    }
    // Kept as sent, even when empty, unlike the visit type and diagnosis, which are required.
    e.encounterCode = parts[1];
    e.visitType = parts[2].trimmed();
    if (e.visitType.isEmpty() || e.visitType == QLatin1String("0"))
        return QStringLiteral("The visit has no visit type.");
    e.diagnosisCode = parts[3].trimmed();
    if (e.diagnosisCode.isEmpty())
        return QStringLiteral("The visit has no diagnosis.");
    const auto answers = ServiceQuestions::readAnswers(parts[4]);
    if (!answers)
        return QStringLiteral("The service-connection answers %1 are not readable.").arg(parts[4]);
    e.serviceAnswers = *answers;
    return std::nullopt;
}

// "QXAMX GVXSET": patient, visit, location, date-time, type ("A" or "T"), indication text,
// primary and secondary code^text. "1", or "0^" + why nothing was filed.
RpcAnswer fileEncounter(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::notFiled(QStringLiteral("%1 is not a patient number.").arg(call.text(0)));
    // Comes before the visit is read, so this refusal takes precedence over any problem in the
    // other parameters.
    if (const auto refusal = PatientCalls::filingRefusal(call, *ien))
        return *refusal;
    EncounterRecord e;
    e.patientIen = *ien;
    if (const auto problem = readVisit(call.store(), call.text(1), e))
        return RpcAnswer::notFiled(*problem);
    e.location = call.text(2).trimmed();
    if (e.location.isEmpty())
        return RpcAnswer::notFiled(QStringLiteral("The encounter has no location."));
    // The parse is only a check; the record keeps the trimmed text in the server's form.
    e.encounterDateTime = call.text(3).trimmed();
    if (!ClinicalDates::parseServerDateTime(e.encounterDateTime))
        return RpcAnswer::notFiled(QStringLiteral("%1 is not a date and time.").arg(e.encounterDateTime));
    e.encounterType = call.text(4).trimmed();
    if (e.encounterType != QLatin1String("A") && e.encounterType != QLatin1String("T"))
        return RpcAnswer::notFiled(
            QStringLiteral("The encounter type %1 is not A or T.").arg(e.encounterType));
    e.indicationText = call.text(5);
    // The code ends at the first caret and the text is all that follows, later carets included.
    // Without a caret the whole value is the code and the text is empty.
    e.primaryCode = call.text(6).section(u'^', 0, 0);
    e.primaryText = call.text(6).section(u'^', 1);
    e.secondaryCode = call.text(7).section(u'^', 0, 0);
    e.secondaryText = call.text(7).section(u'^', 1);
    // Reached only after every check has passed, so a refused encounter leaves nothing filed. The
    // signed-on user is passed separately from the provider, who may be someone else.
    Encounters(call.store()).file(e, call.session.duz, call.now());
    return RpcAnswer::filed();
}

} // namespace

void registerQxamxEncounterHandlers(RpcRegistry &registry) {
    registry.add("QXAMX GVXSET", fileEncounter, {.effect = RpcEffect::Files});
}
