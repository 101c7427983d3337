// "Lookup Diagnosis": searches the server's clinical lexicon (ICD-10-CM diagnoses, or clinical
// terms extended to ICD-9-CM diagnoses) and gives back the chosen term's code and text.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TLexTreeNode;
class TTreeGridFrame;

// The lexicon applications the window searches for.
namespace LexApp {
constexpr int Diagnosis = 12;
constexpr int Procedure = 13;
constexpr int ProblemList = 14;
} // namespace LexApp

class TfrmGVXLex : public QDialog {
    Q_OBJECT
public:
    // date: the encounter date as a server date number (-1 when there is none).
    TfrmGVXLex(QWidget *owner, int lexApp, bool extend, bool i10Active, double date);

    QLabel *lblSearch;
    QLineEdit *txtSearch;
    QPushButton *cmdSearch;
    QLabel *lblSelect;
    TTreeGridFrame *tgfLex;
    QLabel *lblStatus;
    QPushButton *cmdExtendedSearch;
    // Offers the search again, spelt as the code sets spell it or with the words of the other
    // code set's term; hidden until a search that found little has something to offer.
    QPushButton *cmdSuggestion;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    int FLexApp;
    double FDate;
    bool FI10Active;
    QString FICDVersion;
    bool FExtend;
    QString FCode; // the returned value; empty when cancelled
    QString FSuggestedSearch;

    // The version name: "ICD-10-CM" or "ICD-9-CM".
    QString VersionName() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtSearchChange();
    void cmdSearchClick();
    void cmdExtendedSearchClick();
    void cmdOKClick();
    void cmdCancelClick();
    void Search();
    QString SearchKind() const;
    QStringList FetchTerms(const QString &text);
    void ShowMatches(const QStringList &lines, const QString &kind);
    // True when it went on to the extended search, which then told its own outcome.
    bool ShowNoMatch(const QString &kind);
    void ShowHints(const QString &text, qsizetype found);
    void OfferSearch(const QString &text, const QString &caption);
    void cmdSuggestionClick();
    void WidenToTerms();
    void tvExpanding(QTreeWidgetItem *item);
    void tvSelect(TLexTreeNode *node);
    void EnableOKForSelection();
    void SetDefault(QPushButton *button);
    bool ResultsShown() const;
};

// Opens the lookup for the application and returns its value (empty when cancelled). A message,
// when given, is shown in the status line until the first search.
QString ShowLexiconLookup(QWidget *owner, int lexApp, bool extend, bool i10Active, const QString &message,
                          double date);

// The lookup as the main window opens it for the indication "Other": a diagnosis for the
// encounter's date (a server date-time text), with ICD-10-CM when it is in force. The value is
// code^text^code identifier^code system, or empty when the user cancelled.
QString LookupIndicationDiagnosis(QWidget *owner, bool icd10Active, const QString &encounterDateTime);
