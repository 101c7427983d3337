// The "Utilities" page: the clinic workload queries a clinic lead runs every morning (percent in
// goal, the 45-day load with its chart, patients lost to follow-up) and releasing the record lock
// another session left on a patient.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QBarSet;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TQXListBox;
struct TClinicLoadDay;

// The clinic the queries ask about, as the window holds it.
struct TWorkloadClinic {
    QString ClinicName;
    QString ClinicKey;
};

// A result as it is shown, for printing.
struct TWorkloadResult {
    QString heading;
    QString caption;
    QStringList lines;
};

class TUtilitiesPage : public QWidget {
    Q_OBJECT
public:
    explicit TUtilitiesPage(QWidget *parent = nullptr);

    // Set by the window.
    std::function<TWorkloadClinic()> CurrentClinic;
    // The result the last query shows; empty before any.
    TWorkloadResult ShownResult() const;

signals:
    void printResultsRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // An explanation the mouse left by changing pages is not there on coming back.
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *CreateWorkloadQueries(QWidget *parent);
    QWidget *CreateResults(QWidget *parent);
    QLabel *CreateHint(const QString &text, const char *name);
    void ShowHint(QLabel *hint, QWidget *under);
    QChartView *CreateLoadChart(QWidget *parent);
    void ChartClinicLoad(const QList<TClinicLoadDay> &days);
    TWorkloadClinic AskedClinic() const;
    // The days field's text, or nothing after telling the user it needs a number.
    std::optional<QString> DaysAsked(QLineEdit *field);
    void ShowListPanel(const QString &heading, bool clinicLoad);
    void StartResult();

    void btnPercentClick();
    void btnLoadClick();
    void btnLostClick();

    void btnUnlockClick();
    void lbxUnlockEnter();
    void btnUnlockOKClick();
    void btnUnlockCancelClick();

    QBarSet *FLoadBars = nullptr;

    QGroupBox *gbxWorkload;
    QLabel *lblPercent;
    QLineEdit *edtPercentDays;
    QPushButton *btnPercent;
    QLabel *lblLoad;
    QPushButton *btnLoad;
    QLabel *lblLost;
    QLineEdit *edtLostDays;
    QPushButton *btnLost;
    QLabel *pnlPercentHint;
    QLabel *pnlLoadHint;
    QLabel *pnlLostHint;
    QScrollArea *sbxResults;
    QWidget *pnlPercent;
    QLabel *lblPercentHeading;
    QPlainTextEdit *memNotAtGoal;
    QWidget *pnlList;
    QLabel *lblListHeading;
    QLabel *lblListColumns;
    QPlainTextEdit *memList;
    QChartView *chtLoad;
    QPushButton *btnPrintResults;
    QGroupBox *gbxUnlock;
    QPushButton *btnUnlock;
    QWidget *pnlUnlock;
    TQXListBox *lbxUnlock;
    QPushButton *btnUnlockOK;
    QPushButton *btnUnlockCancel;
};
