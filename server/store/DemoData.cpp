/*
 * Fills a store with an invented site: its names and greeting, two divisions, five users,
 * cosigning rules, and then the patients, visits and other records that further demo functions
 * add. The users come from a fixed table of seeds, and addDemoData turns each into a NewUser for
 * Users::add. Divisions go in before users and users before the cosigning rules, which refer to
 * users by number. The part of each seed meant for showing is returned, so the caller can tell
 * people how to sign on.
 */
#include "DemoData.h"

#include "DoseProtocolDemoData.h"
#include "Notes.h"
#include "PatientDemoData.h"
#include "ServiceConnectionDemoData.h"
#include "Store.h"
#include "Users.h"
#include "VisitServicesDemoData.h"
#include "WorkloadDemoData.h"

#include "Clock.h"

namespace {

// Four of the five seeds list this among their options; the clerk does not, which leaves one
// account for trying a sign-on without it.
const QString anticoagContext = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");

// One user to be made. The part named shown goes back to the caller as well as into the store; the
// rest only goes into the store. The seeds fill the fields by position, so a field added or moved
// here means changing every seed. A seed marked expired gets a verify code date of the day before
// seeding, 14 March when seeded on 15 March; the others get no date from here.
struct DemoUserSeed {
    DemoUser shown;
    qint64 duz;
    QString standardName;
    QString title;
    QString serviceSection;
    QStringList keys;
    QStringList options;
    QStringList stations;
    bool expired;
};

// The numbers 101 to 105 are fixed here so that other demo code can name a user by number, as
// addCosignRules does with 101 and 105. Renumbering a user means changing those places too.
QList<DemoUserSeed> demoUserSeeds() {
    return {
        {{QStringLiteral("provider, holds the programmer key"), QStringLiteral("PROVIDER,DEMO"),
          QStringLiteral("DEMOPROV1"), QStringLiteral("PROVIDER#1"), QStringLiteral("PROVSIG1")},
         101,
         QStringLiteral("Demo Provider"),
         QStringLiteral("PHYSICIAN"),
         QStringLiteral("MEDICINE"),
         {QStringLiteral("KNPROGMODE"), QStringLiteral("PROVIDER")},
         {anticoagContext},
         {QStringLiteral("500")},
         false},
        {{QStringLiteral("nurse whose verify code has expired"), QStringLiteral("NURSE,EXPIRED"),
          QStringLiteral("DEMOEXP1"), QStringLiteral("EXPIRED#1"), QStringLiteral("NURSESIG1")},
         102,
         QStringLiteral("Expired Nurse"),
         QStringLiteral("NURSE"),
         QStringLiteral("ANTICOAGULATION CLINIC"),
         {},
         {anticoagContext},
         {QStringLiteral("500")},
         true},
        {{QStringLiteral("pharmacist working in two divisions"), QStringLiteral("PHARMACIST,TWODIV"),
          QStringLiteral("DEMODIV1"), QStringLiteral("DIVISION#1"), QStringLiteral("PHARMSIG1")},
         103,
         QStringLiteral("Twodiv Pharmacist"),
         QStringLiteral("CLINICAL PHARMACIST"),
         QStringLiteral("PHARMACY"),
         {},
         {anticoagContext},
         {QStringLiteral("500"), QStringLiteral("500A")},
         false},
        {{QStringLiteral("clerk without the anticoagulation context"), QStringLiteral("CLERK,NOCONTEXT"),
          QStringLiteral("DEMOCLERK1"), QStringLiteral("NOCONTEXT#1"), QString()},
         104,
         QStringLiteral("Nocontext Clerk"),
         QStringLiteral("CLERK"),
         QStringLiteral("MEDICAL ADMINISTRATION"),
         {},
         {},
         {QStringLiteral("500")},
         false},
        {{QStringLiteral("nurse whose notes need a cosigner"), QStringLiteral("NURSE,DEMO"),
          QStringLiteral("DEMONURSE1"), QStringLiteral("NURSE#1"), QStringLiteral("NURSESIG2")},
         105,
         QStringLiteral("Demo Nurse"),
         QStringLiteral("NURSE"),
         QStringLiteral("ANTICOAGULATION CLINIC"),
         {},
         {anticoagContext},
         {QStringLiteral("500")},
         false},
    };
}

// The clinic's nurses have their progress notes cosigned, usually by the demo provider.
void addCosignRules(Store &store) {
    // The word NURSE must match the title the seeds give, so the rule fits both 102 and 105 and
    // neither the provider, the pharmacist nor the clerk.
    Notes notes(store);
    for (const char *title :
         {"ANTICOAGULATION INTAKE NOTE", "ANTICOAGULATION INTERIM NOTE", "ANTICOAGULATION DISCHARGE NOTE"})
        notes.requireCosigner(QString::fromLatin1(title), QStringLiteral("NURSE"));
    // The nurse comes first and the cosigner second: 105 is the demo nurse, 101 the demo provider.
    // Nurse 102 is given no default here.
    notes.setDefaultCosigner(105, 101);
}

} // namespace

// Writes throughout, so the caller must have a transaction open; a failure part way then leaves
// none of the demo data behind. The list returned is in the order of the seeds.
QList<DemoUser> addDemoData(Store &store) {
    store.setSiteValue("server_name", "ANTICOAG-DEMO");
    store.setSiteValue("volume", "DEMO");
    store.setSiteValue("uci", "ACM");
    store.setSiteValue("domain_name", "DEMO.ANTICOAG.LOCAL");
    store.setSiteValue("intro_text", "Anticoagulation Management demonstration server.\n"
                                     "\n"
                                     "Every patient and user on this server is invented. Do not enter\n"
                                     "real patient information.");

    // The station numbers 500 and 500A are the ones the seeds use; a station added to a seed needs
    // its division here. Only the pharmacist has both.
    Users users(store);
    users.addDivision("ANTICOAG CLINIC MAIN", "500");
    users.addDivision("ANTICOAG CLINIC NORTH", "500A");

    QList<DemoUser> made;
    for (const DemoUserSeed &seed : demoUserSeeds()) {
        NewUser user;
        user.record.duz = seed.duz;
        user.record.name = seed.shown.name;
        user.record.standardName = seed.standardName;
        user.record.title = seed.title;
        user.record.serviceSection = seed.serviceSection;
        user.record.language = QStringLiteral("ENGLISH");
        // Adding the user's number to a fixed base gives each a different ten-digit text: 101
        // becomes 1000000101.
        user.record.kpid = QString::number(1000000000 + seed.duz);
        // Demo codes never expire on their own, so the demo keeps working; one user starts expired.
        if (seed.expired)
            user.record.verifyExpires = Clock::today().addDays(-1);
        // The codes are handed over as they would be typed, and the same text is in the list
        // returned, where the caller can read it.
        user.accessCode = seed.shown.accessCode;
        user.verifyCode = seed.shown.verifyCode;
        user.signatureCode = seed.shown.signatureCode;
        user.keys = seed.keys;
        user.options = seed.options;
        user.stationNumbers = seed.stations;
        users.add(user);
        made.append(seed.shown);
    }
    // Has to follow the loop, since the default cosigner joins two users made there.
    addCosignRules(store);
    addPatientDemoData(store);
    addVisitServicesDemoData(store);
    addWorkloadDemoData(store);
    addServiceConnectionDemoData(store);
    addDoseProtocolDemoData(store);
    return made;
}
