/*
 * Keeps each clinic's protocol as one head row and a numbered row per band, both under the
 * clinic's number. Saving clears both tables for the clinic and writes them anew, so no band of an
 * earlier protocol lingers. Reading takes the head first, then the bands by their number, which
 * restores the order they were saved in.
 */
#include "DoseProtocols.h"

#include "Store.h"

std::optional<DoseProtocolRecord> DoseProtocols::forClinic(qint64 clinicIen) {
    Query head = store.db().query("SELECT name, reviewed_on FROM dose_protocols WHERE clinic_ien = ?1");
    // The head row alone decides whether the clinic has a protocol; one saved without bands comes
    // back with an empty list, not as none.
    if (!head.bind(1, clinicIen).next())
        return std::nullopt;
    DoseProtocolRecord protocol{head.text(0), head.date(1).value_or(QDate()), {}};
    Query q =
        store.db().query("SELECT upper_end, upper_offset, upper_inclusive, change_percent, omit_doses, "
                         "recheck_days, advice FROM dose_protocol_bands WHERE clinic_ien = ?1 ORDER BY seq");
    q.bind(1, clinicIen);
    while (q.next()) {
        DoseProtocolBand band;
        // No stored end means the top band, whose upTo stays unset; the empty check also keeps
        // at(0) off an empty string.
        if (const QString end = q.text(0); !q.isNull(0) && !end.isEmpty())
            band.upTo = DoseBandEdge{end.at(0), int(q.integer(1)), q.integer(2) != 0};
        band.changePercent = int(q.integer(3));
        band.omitDoses = int(q.integer(4));
        // Left unset on null, as 0 days would read as an interval and not as the clinic's usual
        // one.
        if (!q.isNull(5))
            band.recheckDays = int(q.integer(5));
        band.advice = q.text(6);
        protocol.bands.append(band);
    }
    return protocol;
}

void DoseProtocols::set(qint64 clinicIen, const DoseProtocolRecord &protocol, const QDateTime &setAt) {
    store.db().query("DELETE FROM dose_protocol_bands WHERE clinic_ien = ?1").bind(1, clinicIen).exec();
    store.db().query("DELETE FROM dose_protocols WHERE clinic_ien = ?1").bind(1, clinicIen).exec();
    store.db()
        .query("INSERT INTO dose_protocols (clinic_ien, name, reviewed_on, set_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, clinicIen)
        .bind(2, protocol.name)
        .bind(3, std::optional<QDate>(protocol.reviewed))
        .bind(4, setAt.toString(Qt::ISODate))
        .exec();
    int seq = 0;
    // seq counts from 1 in list order and nothing is sorted here, so the caller must pass the
    // bands lowest first.
    for (const DoseProtocolBand &band : protocol.bands) {
        Query insert = store.db().query(
            "INSERT INTO dose_protocol_bands (clinic_ien, seq, upper_end, upper_offset, upper_inclusive, "
            "change_percent, omit_doses, recheck_days, advice) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        insert.bind(1, clinicIen).bind(2, ++seq);
        // The three edge columns are filled or null together, as forClinic looks at upper_end
        // alone to tell whether there is an edge.
        if (band.upTo)
            insert.bind(3, QString(band.upTo->end))
                .bind(4, band.upTo->offset)
                .bind(5, band.upTo->inclusive ? 1 : 0);
        else
            insert.bind(3, std::nullopt).bind(4, std::nullopt).bind(5, std::nullopt);
        insert.bind(6, band.changePercent).bind(7, band.omitDoses);
        if (band.recheckDays)
            insert.bind(8, *band.recheckDays);
        else
            insert.bind(8, std::nullopt);
        insert.bind(9, band.advice).exec();
    }
}
