// The dosing protocol's text table as a site writes it: read back as printed, and refused with
// the line named when its bands leave an INR without a band or give it two, or a value is out of
// bounds.
#include "DoseProtocolTable.h"

#include <QTest>

namespace {

// Feeds protocol tables as text to DoseProtocolTable::parse, which gives either a protocol or an
// error message. The six-band table is the valid baseline: it is read field by field, then printed
// and parsed again to show that nothing is lost. Most refusals are that same table with one line
// swapped by withLine, so each has a single cause and a known line number. The messages are
// compared whole, so a change of wording in the parser must be made here too.
const QString heading = QStringLiteral("Protocol: Lakeside maintenance dosing\nReviewed: 2026-11-04\n");

// Six bands, lines 4 to 9 after the heading and the column names.
const QString sixBands = heading + QStringLiteral(R"(Band | Change | Omit | Recheck | Advice
INR < L-0.5        | +15% | 0 | 7  | Well below goal
L-0.5 <= INR < L   | +10% | 0 | 14 | Below goal
L <= INR <= H      | 0%   | 0 | -  | In goal
H < INR <= H+1     | -10% | 0 | 14 | Above goal
H+1 < INR <= H+2   | -15% | 1 | 7  | Well above goal
INR > H+2          | -20% | 2 | 3  | Far above goal
)");

// Lines count from 1 as in the error messages: 1 is the name, 2 the review date, 3 the column
// names and 4 to 9 the bands. The number must be a line the table has, as the index isn't checked.
QString withLine(int line, const QString &text) {
    QStringList lines = sixBands.split(u'\n');
    lines[line - 1] = text;
    return lines.join(u'\n');
}

} // namespace

class TestServerProtocolTable : public QObject {
    Q_OBJECT
private slots:
    void readAsWritten() {
        const auto parsed = DoseProtocolTable::parse(sixBands);
        // On failure the parser's own message is shown, and the dereference below is never
        // reached.
        QVERIFY2(parsed.protocol.has_value(), qPrintable(parsed.error));
        const DoseProtocolRecord &protocol = *parsed.protocol;
        QCOMPARE(protocol.name, "Lakeside maintenance dosing");
        QCOMPARE(protocol.reviewed, QDate(2026, 11, 4));
        QCOMPARE(protocol.bands.size(), 6);
        // A band keeps only its upper edge, in hundredths: "INR < L-0.5" becomes L, -50, and false
        // because the edge itself is left out.
        QCOMPARE(protocol.bands[0],
                 (DoseProtocolBand{DoseBandEdge{u'L', -50, false}, 15, 0, 7, "Well below goal"}));
        // "<= H" gives true, as the edge belongs to the band, and "-" for the recheck gives no
        // value rather than 0.
        QCOMPARE(protocol.bands[2],
                 (DoseProtocolBand{DoseBandEdge{u'H', 0, true}, 0, 0, std::nullopt, "In goal"}));
        // The last band is open above, so it has no edge.
        QCOMPARE(protocol.bands[5], (DoseProtocolBand{std::nullopt, -20, 2, 3, "Far above goal"}));
    }

    void printedTableReadsBack() {
        const auto parsed = DoseProtocolTable::parse(sixBands);
        QVERIFY(parsed.protocol);
        const QString printed = DoseProtocolTable::print(*parsed.protocol);
        // Printing pads the columns to line up, so the text differs from the input in spacing;
        // that is why the round trip compares records and not text.
        QVERIFY2(printed.contains("L-0.5 <= INR < L | +10%   | 0    | 14      | Below goal\n"),
                 qPrintable(printed));
        QVERIFY2(printed.contains("INR > H+2        | -20%   | 2    | 3       | Far above goal\n"),
                 qPrintable(printed));
        const auto again = DoseProtocolTable::parse(printed);
        QVERIFY2(again.protocol.has_value(), qPrintable(again.error));
        QCOMPARE(*again.protocol, *parsed.protocol);
    }

    void edgesWithDecimalsAndInclusiveEnds() {
        // This table has no row of column names and writes a change as "0" without the percent
        // sign; both are accepted.
        const auto parsed = DoseProtocolTable::parse(heading + "INR <= L-0.25 | +10% | 0 | 7 | Low\n"
                                                               "L-0.25 < INR < H+0.05 | 0 | 0 | - | Keep\n"
                                                               "INR >= H+0.05 | -10% | 0 | 7 | High\n");
        QVERIFY2(parsed.protocol.has_value(), qPrintable(parsed.error));
        // "INR <= L-0.25" includes its edge, so the next band must start with a strict "L-0.25 <".
        QCOMPARE(parsed.protocol->bands[0].upTo, std::optional<DoseBandEdge>(DoseBandEdge{u'L', -25, true}));
        // H+0.05 is 5 hundredths, and false because the last band takes the edge itself with ">=".
        QCOMPARE(parsed.protocol->bands[1].upTo, std::optional<DoseBandEdge>(DoseBandEdge{u'H', 5, false}));
    }

    void refused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("a gap between bands")
            << withLine(5, "L-0.4 <= INR < L | +10% | 0 | 14 | Below goal")
            << "line 5: this band starts at L-0.4 but the band before ends at "
               "L-0.5: the INRs between fall in no band or in two";
        QTest::newRow("the low edge in no band")
            << withLine(5, "L-0.5 < INR < L | +10% | 0 | 14 | Below goal")
            << "line 5: an INR of L-0.5 falls in no band";
        QTest::newRow("the high edge in no band")
            << withLine(6, "L <= INR < H | 0% | 0 | - | In goal") << "line 7: an INR of H falls in no band";
        QTest::newRow("an edge in both bands") << withLine(7, "H <= INR <= H+1 | -10% | 0 | 14 | Above goal")
                                               << "line 7: an INR of H falls in this band and the one before";
        QTest::newRow("open below after the first")
            << withLine(5, "INR < L | +10% | 0 | 14 | Below goal")
            << "line 5: only the first band may be open below; this one takes "
               "INRs of the bands before it too";
        // The counterpart for the lowest band: a lower limit there leaves the smallest INRs
        // without advice.
        QTest::newRow("the first band closed below")
            << withLine(4, "L-1 <= INR < L-0.5 | +15% | 0 | 7 | Low")
            << "line 4: INRs below L-1 fall in no band: the first band is "
               "written INR < E or INR <= E";
        QTest::newRow("the last band closed above")
            << withLine(9, "H+2 < INR <= H+5 | -20% | 2 | 3 | Far above")
            << "line 9: INRs above H+5 fall in no band: the last band is "
               "written INR > E or INR >= E";
        // The band would end at H+0.5, below its own start at H+1.
        QTest::newRow("bands out of order")
            << withLine(8, "H+1 < INR <= H+0.5 | -15% | 1 | 7 | Well above")
            << "line 8: H+0.5 does not lie above H+1 for every goal from 1.0 to 5.0, "
               "so the bands would overlap";
        // L+0.5 lies below H only while the goal is wider than 0.5.
        QTest::newRow("an edge above H for narrow goals")
            << heading + "INR < L | +10% | 0 | 14 | Low\nL <= INR < H | 0% | 0 | - | Keep\n"
                         "H <= INR < L+0.5 | -5% | 0 | 14 | Just above\nINR >= L+0.5 | -10% | 0 | 7 | High\n"
            << "line 5: L+0.5 does not lie above H for every goal from 1.0 to 5.0, so the bands would "
               "overlap";
        QTest::newRow("a change above 50%")
            << withLine(4, "INR < L-0.5 | +60% | 0 | 7 | Well below goal")
            << "line 4: the change must be a whole percent from -50% to +50%, not "
               "\"+60%\"";
        // One past the limit, so the check can't be off by one; the recheck of 85 days and the 8
        // omitted doses do the same for theirs.
        QTest::newRow("a change below -50%")
            << withLine(9, "INR > H+2 | -51% | 2 | 3 | Far above goal")
            << "line 9: the change must be a whole percent from -50% to +50%, not "
               "\"-51%\"";
        QTest::newRow("a change with decimals")
            << withLine(5, "L-0.5 <= INR < L | +7.5% | 0 | 14 | Below goal")
            << "line 5: the change must be a whole percent from -50% to +50%, not "
               "\"+7.5%\"";
        // Zero isn't a way to say "no recheck"; that is written "-".
        QTest::newRow("a recheck of 0 days")
            << withLine(5, "L-0.5 <= INR < L | +10% | 0 | 0 | Below goal")
            << "line 5: the recheck must be 1 to 84 days, or - for the clinic's "
               "usual interval, not \"0\"";
        QTest::newRow("a recheck of 85 days")
            << withLine(5, "L-0.5 <= INR < L | +10% | 0 | 85 | Below goal")
            << "line 5: the recheck must be 1 to 84 days, or - for the clinic's "
               "usual interval, not \"85\"";
        QTest::newRow("doses to omit")
            << withLine(9, "INR > H+2 | -20% | 8 | 3 | Far above goal")
            << "line 9: the doses to omit must be a whole number from 0 to 7, not \"8\"";
        // The fifth column is there but holds only blanks, which count as empty.
        QTest::newRow("no advice") << withLine(9, "INR > H+2 | -20% | 2 | 3 |  ")
                                   << "line 9: the band has no advice";
        // The omit column is left out, so four remain; the row is refused rather than read with
        // its values shifted.
        QTest::newRow("a column missing")
            << withLine(6, "L <= INR <= H | 0% | - | In goal")
            << "line 6: a band row has five columns: band | change | omit | recheck | "
               "advice";
        QTest::newRow("no band")
            << withLine(6, "in goal | 0% | 0 | - | In goal")
            << "line 6: \"in goal\" is no band: write INR < E, E <= INR < E or INR > E (with <= "
               "or >= as needed), E being L or H, plus or minus up to two decimals";
        // Edges are held in hundredths, so 0.125 could not be kept exactly.
        QTest::newRow("three decimals")
            << withLine(4, "INR < L-0.125 | +15% | 0 | 7 | Well below goal")
            << "line 4: \"INR < L-0.125\" is no band: write INR < E, E <= INR < E or INR "
               "> E (with <= or >= as needed), E being L or H, plus or minus up to two "
               "decimals";
        QTest::newRow("a stray line")
            << withLine(3, "Bands follow")
            << "line 3: expected \"Protocol: NAME\", \"Reviewed: YYYY-MM-DD\" or a band row";
        // The line starting with # is passed over, so the date is missing from the file as a whole
        // and the message names no line.
        QTest::newRow("no review date") << withLine(2, "# reviewed by the lead")
                                        << "the file gives no review date (\"Reviewed: YYYY-MM-DD\")";
        QTest::newRow("a review date in another form")
            << withLine(2, "Reviewed: 11/04/26")
            << "line 2: the review date is written YYYY-MM-DD, not "
               "\"11/04/26\"";
        QTest::newRow("no name") << withLine(1, "Protocol:") << "line 1: the protocol has no name";
        // This band isn't open below either, yet the message is about the number of bands: the row
        // also settles which objection is reported.
        QTest::newRow("one band") << heading + "INR >= L | 0% | 0 | - | Keep\n"
                                  << "a protocol has two bands at least; the file has 1";
    }
    // A refusal must give no protocol at all, not a partly filled one, along with exactly the
    // expected message.
    void refused() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        const auto parsed = DoseProtocolTable::parse(text);
        QVERIFY(!parsed.protocol);
        QCOMPARE(parsed.error, error);
    }
};

QTEST_GUILESS_MAIN(TestServerProtocolTable)
#include "tst_server_protocoltable.moc"
