/*
 * Builds the proposed PDF name of a letter and takes the report engine through one letter in the
 * order it needs.
 */
#include "LetterPrinting.h"

#include "ReportEngine.h"

#include <QRegularExpression>

QString LetterPdfName(const QString &letter, const QString &patientName, QDate date) {
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|]+"));
    QString name = letter + QStringLiteral(" - ") + patientName.simplified() + QStringLiteral(" - ") +
                   date.toString(QStringLiteral("yyyy-MM-dd"));
    // The letter "Labs 5/6" for "LEE,ANN" becomes "Labs 5 6 - LEE,ANN - 2024-03-02.pdf".
    name.replace(refused, QStringLiteral(" "));
    return name.simplified() + QStringLiteral(".pdf");
}

bool RunLetterReport(TReportEngine &engine, const TLetterReport &letter, const QString &pdfName) {
    // The engine keeps its fields from one project file to the next, so an earlier letter's values
    // remain unless cleared here.
    if (letter.clearFieldsFirst)
        engine.ClearFields();
    engine.SetProjectFile(letter.projectFile);
    if (!engine.Open())
        return false;
    for (auto field = letter.fields.begin(); field != letter.fields.end(); ++field)
        engine.SetField(field.key(), field.value());
    const bool ran = engine.Execute(letter.reportName, pdfName);
    engine.Close();
    return ran;
}
