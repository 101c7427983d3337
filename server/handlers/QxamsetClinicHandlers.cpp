// The site's anticoagulation set-up: its clinics, each clinic's parameters and the list of
// indications for therapy.
#include "Handlers.h"

#include "RpcRegistry.h"
#include "store/ClinicalDates.h"
#include "store/Clinics.h"

namespace {

// Encounters from this day on are coded in ICD-10-CM, earlier ones in ICD-9-CM.
const QDate icd10From(2015, 10, 1);

// Without an encounter date the coding of today applies.
bool icd10On(const RpcCall &call, int encounterParameter) {
    const auto when = ClinicalDates::parseServerDateTime(call.text(encounterParameter));
    return (when ? when->date() : call.today()) >= icd10From;
}

// Where each stored parameter goes in the answer: line, piece, and the "|"-part of the piece
// (0 for the whole piece).
struct ParameterPlace {
    const char *name;
    int line, piece, part;
};

const ParameterPlace parameterPlaces[] = {
    {"intake_note_title", 0, 4, 0},
    {"interim_note_title", 0, 5, 0},
    {"discharge_note_title", 0, 6, 0},
    {"visit_phone_simple", 0, 7, 0},
    {"visit_subsequent_office", 0, 8, 0},
    {"visit_phone_complex", 0, 9, 0},
    {"visit_orientation_class", 0, 10, 0},
    {"visit_initial_office", 0, 11, 0},
    {"consults_enabled", 0, 12, 0},
    {"file_encounters", 0, 13, 0},
    {"visit_letter", 0, 14, 0},
    {"clinic_address1", 0, 16, 0},
    {"clinic_address2", 0, 17, 0},
    {"clinic_address3", 0, 18, 0},
    {"letter_signer_name", 1, 1, 0},
    {"letter_signer_title", 1, 2, 0},
    {"letter_clinic_name", 1, 3, 0},
    {"clinic_phone", 1, 4, 1},
    {"clinic_fax", 1, 4, 2},
    {"letter_heading", 1, 5, 0},
    {"default_pill_strength", 1, 6, 0},
    {"appointment_time", 1, 7, 0},
    {"toll_free_number", 1, 8, 0},
    {"office_location", 2, 1, 1},
    {"phone_location", 2, 1, 2},
    {"nodata_location", 2, 1, 3},
    {"inr_order_item", 2, 2, 1},
    {"cbc_order_item", 2, 2, 2},
    {"encounter_code_param", 2, 5, 0},
    {"consult_service", 2, 6, 0},
    {"report_folder", 2, 8, 0},
    {"auto_primary_code", 2, 9, 0},
    {"auto_primary_text", 2, 10, 0},
    {"auto_secondary_code", 3, 1, 0},
    {"auto_secondary_text", 3, 2, 0},
};

// Pieces per line; a clinic without parameters answers line 0 as seventeen carets.
const int piecesPerLine[] = {18, 8, 11, 2};

void place(QList<QStringList> &lines, int line, int piece, int part, const QString &value) {
    QString &text = lines[line][piece - 1];
    if (part == 0) {
        text = value;
        return;
    }
    QStringList parts = text.split(u'|');
    while (parts.size() < part)
        parts << QString();
    parts[part - 1] = value;
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    text = parts.join(u'|');
}

// Header line: the number of clinics set up ("0" when none is); then name^key per clinic. A
// clinic whose parameters are not set yet is left out, since starting with it could only stop.
RpcAnswer clinicList(RpcCall &call) {
    Clinics clinics(call.store());
    QStringList items;
    for (const Clinic &c : clinics.clinics())
        if (clinics.isSetUp(c.ien))
            items << c.name + u'^' + c.key;
    return RpcAnswer::lines(QStringList{QString::number(items.size())} + items);
}

// Lines 0-3 of the clinic's parameters. A key that names no clinic (the tool sends an empty one
// before a clinic is chosen) gets the first clinic that is set up, so that a patient new to a
// site with several clinics can still be started; with none set up every piece is empty.
RpcAnswer clinicParameters(RpcCall &call) {
    Clinics clinics(call.store());
    std::optional<Clinic> clinic = clinics.byKey(call.text(0));
    if (!clinic)
        for (const Clinic &c : clinics.clinics())
            if (!clinic && clinics.isSetUp(c.ien))
                clinic = c;

    QList<QStringList> lines;
    for (int count : piecesPerLine)
        lines.append(QStringList(count));
    if (clinic && clinics.isSetUp(clinic->ien)) {
        const QHash<QString, QString> values = clinics.parameters(clinic->ien);
        lines[0][0] = clinic->name;
        for (const ParameterPlace &p : parameterPlaces)
            place(lines, p.line, p.piece, p.part, values.value(p.name));
        lines[2][10] = icd10On(call, 1) ? "1" : "0";
    }
    QStringList out;
    for (const QStringList &line : lines)
        out << line.join(u'^');
    return RpcAnswer::lines(out);
}

// text^code per indication, coded for the encounter's date; "0" when the site has none.
RpcAnswer indicationList(RpcCall &call) {
    const bool icd10 = icd10On(call, 0);
    QStringList lines;
    for (const Indication &i : Clinics(call.store()).indications())
        lines << i.text + u'^' + (icd10 ? i.icd10 : i.icd9);
    return RpcAnswer::lines(lines.isEmpty() ? QStringList{"0"} : lines);
}

} // namespace

void registerQxamsetClinicHandlers(RpcRegistry &registry) {
    registry.add("QXAMSET GETCLINS", clinicList);
    registry.add("QXAMSET GET", clinicParameters);
    registry.add("QXAMSET INDICS", indicationList);
}
