// The clinic workload queries of the "Utilities" page: the three query rows with their hover
// explanations, and the shared results area with its percent panel and list panel.
#include "UtilitiesPage.h"

#include "ClinicWorkloadCalls.h"
#include "MessageBox.h"
#include "PageControls.h"
#include "Trpcb.h"

#include <QChartView>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Kept as text because the field and the query calls take text. The explanation of the
// lost-to-follow-up query also names 30, so the two change together.
const QString DefaultDays = QStringLiteral("30");
// Three digits make 999 the largest number of days. The validator's pattern and the message in
// DaysAsked state the same limit and must follow a change here.
constexpr int MostDaysCharacters = 3;

QLineEdit *daysField(const char *name, const QString &accessibleName, QWidget *parent) {
    QLineEdit *days = edit(name, parent);
    days->setText(DefaultDays);
    days->setMaxLength(MostDaysCharacters);
    // The pattern also accepts an empty field and zeros, so the lower limit is left to DaysAsked.
    // The field is the validator's parent and deletes it.
    days->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), days));
    days->setFixedWidth(days->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    days->setAccessibleName(accessibleName);
    return days;
}

// Result lines are columns the server lines up, so they are shown in a fixed-pitch font.
QPlainTextEdit *resultBox(const char *name, const QString &accessibleName, QWidget *parent) {
    QPlainTextEdit *box = memo(name, parent, true);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A wrapped line would break the columns, so long lines scroll sideways instead.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setAccessibleName(accessibleName);
    box->setMinimumHeight(120);
    return box;
}

// A heading the focus can rest on, so that a screen reader reads the answer out.
QLabel *heading(const char *name, QWidget *parent) {
    QLabel *text = label(QString(), name, parent);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    text->setFocusPolicy(Qt::StrongFocus);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return text;
}

// The server's reason, say a clinic that is no longer set up; the result stays empty.
void ShowQueryRefusal(const EBrokerError &error) {
    // The query handlers catch the error and come here, so a refused query ends in a message and
    // does not leave the click handler as an exception.
    ShowMessageBox(error.Message, QStringLiteral("Clinic Workload"),
                   MessageFlags::Ok | MessageFlags::IconError);
}

void setHeading(QLabel *heading, const QString &text) {
    // An empty text is also a state: ShownResult takes an empty percent heading to mean that there
    // is no percent answer. The accessible name then says "No result", so that a screen reader
    // still has something to read.
    heading->setText(text);
    heading->setAccessibleName(text.isEmpty() ? QStringLiteral("No result") : text);
}

} // namespace

QLabel *TUtilitiesPage::CreateHint(const QString &text, const char *name) {
    // The parent is the page and not the query's box, and no layout holds the label, so it can lie
    // over whatever is below the query without moving it.
    QLabel *hint = label(text, name, this);
    hint->setWordWrap(true);
    hint->setFrameShape(QFrame::Box);
    hint->setMargin(6);
    // A label normally lets what is behind it show through; filled, it stays readable over the
    // controls it covers.
    hint->setAutoFillBackground(true);
    QPalette colours = hint->palette();
    colours.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    colours.setColor(QPalette::WindowText, Qt::black);
    hint->setPalette(colours);
    // With the width fixed, the wrapped text decides the height that adjustSize gives in ShowHint.
    hint->setFixedWidth(380);
    hint->hide();
    return hint;
}

void TUtilitiesPage::ShowHint(QLabel *hint, QWidget *under) {
    hint->adjustSize();
    // The position is worked out in the label's own coordinates and then mapped to the page, the
    // hint's parent. Under a label 20 pixels high, the hint starts 22 pixels below the label's top
    // edge.
    hint->move(under->mapTo(this, QPoint(0, under->height() + 2)));
    // Widgets created later lie above earlier ones, and the unlock box and the results area are
    // created after the hints; without this they would cover the hint.
    hint->raise();
    hint->show();
}

QWidget *TUtilitiesPage::CreateWorkloadQueries(QWidget *parent) {
    auto *queries = new QWidget(parent);
    auto *grid = new QGridLayout(queries);
    grid->setContentsMargins(0, 0, 0, 0);

    lblPercent = label(QStringLiteral("Percent in Goal last"), "lblPercent", queries);
    edtPercentDays =
        daysField("edtPercentDays", QStringLiteral("Percent in goal over the last number of days"), queries);
    btnPercent = named(new QPushButton(QStringLiteral("&%"), queries), "btnPercent");
    btnPercent->setAccessibleName(QStringLiteral("Percent in goal"));
    lblLoad = label(QStringLiteral("45 day clinic load: "), "lblLoad", queries);
    btnLoad = named(new QPushButton(QStringLiteral("F&ind"), queries), "btnLoad");
    btnLoad->setAccessibleName(QStringLiteral("Find the 45 day clinic load"));
    lblLost = label(QStringLiteral("Pts lost to follow up"), "lblLost", queries);
    edtLostDays = daysField(
        "edtLostDays", QStringLiteral("Patients lost to follow up over the last number of days"), queries);
    btnLost = named(new QPushButton(QStringLiteral("&Lost"), queries), "btnLost");
    btnLost->setAccessibleName(QStringLiteral("Patients lost to follow up"));

    // The hints must exist before the table below, which copies their pointers and reads their
    // texts.
    pnlPercentHint = CreateHint(
        QStringLiteral(
            "This looks for the last patient visit within the specified number of DAYS and returns the "
            "percentage of patients who were within the goal range on their last visit, as well as the "
            "names of the patients who were NOT in the goal, or had no INR at their last visit."),
        "pnlPercentHint");
    pnlLoadHint = CreateHint(QStringLiteral("Displays date and number of patients scheduled over the next 45 "
                                            "days.  Missing days have no scheduled patients"),
                             "pnlLoadHint");
    pnlLostHint =
        CreateHint(QStringLiteral("Displays 'active' patients with no flow sheet activity over last n "
                                  "days (defaults to 30)."),
                   "pnlLostHint");

    grid->addWidget(lblPercent, 0, 0);
    grid->addWidget(edtPercentDays, 0, 1);
    grid->addWidget(label(QStringLiteral("days"), "lblPercentDays", queries), 0, 2);
    grid->addWidget(btnPercent, 0, 3);
    grid->addWidget(lblLoad, 1, 0);
    grid->addWidget(btnLoad, 1, 3);
    grid->addWidget(lblLost, 2, 0);
    grid->addWidget(edtLostDays, 2, 1);
    grid->addWidget(label(QStringLiteral("days"), "lblLostDays", queries), 2, 2);
    grid->addWidget(btnLost, 2, 3);

    // The mouse shows the explanations; the keyboard and a screen reader find them on the controls.
    const std::tuple<QLabel *, QLabel *, QList<QWidget *>> explained[] = {
        {lblPercent, pnlPercentHint, {edtPercentDays, btnPercent}},
        {lblLoad, pnlLoadHint, {btnLoad}},
        {lblLost, pnlLostHint, {edtLostDays, btnLost}}};
    // The filter brings the label's Enter and Leave to eventFilter, which has its own table of
    // labels and hints. A new query needs a row in both tables, and its hint belongs in the list
    // in hideEvent.
    for (const auto &[queryLabel, hint, controls] : explained) {
        queryLabel->installEventFilter(this);
        for (QWidget *control : controls)
            control->setAccessibleDescription(hint->text());
    }

    // Enter in a days field runs its query.
    connect(edtPercentDays, &QLineEdit::returnPressed, btnPercent, &QPushButton::click);
    // Going through click() gives Enter the same path as the mouse. QLineEdit emits returnPressed
    // only for input its validator accepts; the pattern accepts an empty field, so DaysAsked still
    // gets to explain what is needed.
    connect(edtLostDays, &QLineEdit::returnPressed, btnLost, &QPushButton::click);
    connect(btnPercent, &QPushButton::clicked, this, &TUtilitiesPage::btnPercentClick);
    connect(btnLoad, &QPushButton::clicked, this, &TUtilitiesPage::btnLoadClick);
    connect(btnLost, &QPushButton::clicked, this, &TUtilitiesPage::btnLostClick);
    return queries;
}

// Builds both result panels in one scroll area and leaves them hidden. The query handlers choose
// which of them show, and ShownResult reads that choice back from their hidden flags, so showing
// or hiding a panel also changes what is printed.
QWidget *TUtilitiesPage::CreateResults(QWidget *parent) {
    auto *area = new QWidget(parent);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    sbxResults = named(new QScrollArea(area), "sbxResults");
    // The content follows the size of the area, so the stretch factors of the panels and their
    // boxes can use the height of the page.
    sbxResults->setWidgetResizable(true);
    sbxResults->setAccessibleName(QStringLiteral("Clinic workload results"));
    sbxResults->setFocusPolicy(Qt::NoFocus);
    auto *results = new QWidget(sbxResults);
    auto *panels = new QVBoxLayout(results);

    pnlPercent = named(new QWidget(results), "pnlPercent");
    auto *percent = new QVBoxLayout(pnlPercent);
    percent->setContentsMargins(0, 0, 0, 0);
    lblPercentHeading = heading("lblPercentHeading", pnlPercent);
    memNotAtGoal =
        resultBox("memNotAtGoal", QStringLiteral("Patients not at goal at last visit"), pnlPercent);
    QLabel *notAtGoal = label(QStringLiteral("Patients not at goal at last visit (or no last INR):"),
                              "lblNotAtGoal", pnlPercent);
    notAtGoal->setBuddy(memNotAtGoal);
    percent->addWidget(lblPercentHeading);
    percent->addWidget(notAtGoal);
    percent->addWidget(memNotAtGoal, 1);
    pnlPercent->hide();

    pnlList = named(new QWidget(results), "pnlList");
    auto *list = new QVBoxLayout(pnlList);
    list->setContentsMargins(0, 0, 0, 0);
    lblListHeading = heading("lblListHeading", pnlList);
    lblListColumns = label(QStringLiteral("Date / Total Patients"), "lblListColumns", pnlList);
    memList = resultBox("memList", QStringLiteral("Clinic workload list"), pnlList);
    lblListColumns->setBuddy(memList);
    // CreateLoadChart also sets FLoadBars, which ChartClinicLoad empties and refills, so the chart
    // must be built before any list query runs.
    chtLoad = CreateLoadChart(pnlList);
    auto *beside = new QHBoxLayout;
    // List and chart share the width two to three. When the chart is hidden for the
    // lost-to-follow-up query, the layout gives the list the whole width.
    beside->addWidget(memList, 2);
    beside->addWidget(chtLoad, 3);
    list->addWidget(lblListHeading);
    list->addWidget(lblListColumns);
    list->addLayout(beside, 1);
    pnlList->hide();

    panels->addWidget(pnlPercent, 1);
    panels->addWidget(pnlList, 1);
    panels->addStretch();
    sbxResults->setWidget(results);
    layout->addWidget(sbxResults, 1);

    btnPrintResults = named(new QPushButton(QStringLiteral("&Print Results..."), area), "btnPrintResults");
    btnPrintResults->setAccessibleName(QStringLiteral("Print or save the shown results"));
    btnPrintResults->setEnabled(false);
    layout->addWidget(btnPrintResults, 0, Qt::AlignRight);
    connect(btnPrintResults, &QPushButton::clicked, this, &TUtilitiesPage::printResultsRequested);
    return area;
}

TWorkloadResult TUtilitiesPage::ShownResult() const {
    // Beside the lost-to-follow-up list the percent panel shows empty: the list is the result.
    if (!pnlPercent->isHidden() && !lblPercentHeading->text().isEmpty())
        return {lblPercentHeading->text(),
                QStringLiteral("Patients not at goal at last visit (or no last INR):"),
                memNotAtGoal->toPlainText().split(u'\n', Qt::SkipEmptyParts)};
    // isHidden tells whether the panel itself was hidden, whatever its parents do, so the result
    // is still found while another page covers this one. Empty parts are skipped, so an empty memo
    // gives no lines instead of one blank line.
    if (!pnlList->isHidden())
        return {lblListHeading->text(), lblListColumns->isHidden() ? QString() : lblListColumns->text(),
                memList->toPlainText().split(u'\n', Qt::SkipEmptyParts)};
    return {};
}

TWorkloadClinic TUtilitiesPage::AskedClinic() const {
    // Calling an empty std::function would throw, so an unset CurrentClinic yields a clinic with
    // empty name and key. It is asked anew for each query and so follows a change of clinic.
    return CurrentClinic ? CurrentClinic() : TWorkloadClinic{};
}

std::optional<QString> TUtilitiesPage::DaysAsked(QLineEdit *field) {
    bool number = false;
    const int days = field->text().toInt(&number);
    // An empty field fails the conversion and "000" gives 0, so both are refused. "007" passes and
    // is returned as typed, not as "7". The upper limit is kept by the field, not tested here.
    if (number && days >= 1)
        return field->text();
    ShowMessageBox(QStringLiteral("Enter the number of days to look back, from 1 to 999."),
                   QStringLiteral("Number of Days Needed"), MessageFlags::Ok | MessageFlags::IconWarning);
    field->setFocus();
    field->selectAll();
    return std::nullopt;
}

// Only an answer can be printed; until one comes there is nothing to print.
void TUtilitiesPage::StartResult() {
    btnPrintResults->setEnabled(false);
    // The area may still be scrolled down from a longer result; the new heading stands at the top.
    sbxResults->ensureVisible(0, 0);
}

void TUtilitiesPage::btnPercentClick() {
    // The days are checked before anything is cleared, so a refused number leaves the earlier
    // result on the page and printable.
    const auto days = DaysAsked(edtPercentDays);
    if (!days)
        return;
    // One copy supplies both the key for the query and the name for the heading, so the two belong
    // to the same clinic.
    const TWorkloadClinic clinic = AskedClinic();
    memNotAtGoal->clear();
    // A heading left from an earlier query would read as this one's answer.
    setHeading(lblPercentHeading, QString());
    pnlList->hide();
    pnlPercent->show();
    StartResult();
    std::optional<TClinicPercentInGoal> answer;
    try {
        answer = FetchClinicPercentInGoal(*days, clinic.ClinicKey);
    } catch (const EBrokerError &error) {
        ShowQueryRefusal(error);
        return;
    }
    // No answer can also come back without an exception. As after a refusal, the heading and memo
    // stay empty and printing stays disabled.
    if (!answer)
        return;
    setHeading(lblPercentHeading, ClinicPercentInGoalHeading(clinic.ClinicName, *answer, *days));
    memNotAtGoal->setPlainText(answer->notAtGoal.join(u'\n'));
    btnPrintResults->setEnabled(true);
    // The focus moves last, when the heading already holds the new answer for a screen reader to
    // read.
    lblPercentHeading->setFocus();
}

void TUtilitiesPage::ShowListPanel(const QString &headingText, bool clinicLoad) {
    // Hides the percent panel for both list queries; btnLostClick shows it again afterwards, so
    // its call must come first.
    pnlPercent->hide();
    setHeading(lblListHeading, headingText);
    lblListColumns->setVisible(clinicLoad);
    chtLoad->setVisible(clinicLoad);
    memList->clear();
    // Drops the bars of an earlier load, so that a refused query does not leave them standing.
    // With no days the date axis runs from -0.5 to 0.5 and the patient axis from 0 to 2.
    ChartClinicLoad({});
    pnlList->show();
    StartResult();
}

void TUtilitiesPage::btnLoadClick() {
    const TWorkloadClinic clinic = AskedClinic();
    ShowListPanel(ClinicLoadHeading(clinic.ClinicName), true);
    QStringList lines;
    try {
        // The heading, the cleared list and the empty chart are already in place, so a refusal
        // leaves them without lines and with printing disabled.
        lines = FetchClinicLoad(clinic.ClinicKey);
    } catch (const EBrokerError &error) {
        ShowQueryRefusal(error);
        return;
    }
    memList->setPlainText(lines.join(u'\n'));
    // List and chart are made from the same lines, so they cannot show different answers.
    // ShownResult takes its lines from the list, not from the chart.
    ChartClinicLoad(ClinicLoadDays(lines));
    btnPrintResults->setEnabled(true);
}

void TUtilitiesPage::btnLostClick() {
    const auto days = DaysAsked(edtLostDays);
    if (!days)
        return;
    const TWorkloadClinic clinic = AskedClinic();
    ShowListPanel(LostToFollowUpHeading(clinic.ClinicName), false);
    // Both panels show; the percent one is emptied, so that no figure of an earlier query stands
    // beside this list as if it belonged to it.
    setHeading(lblPercentHeading, QString());
    // The percent heading was emptied just above, and that is what makes ShownResult pass over
    // this visible panel and return the list.
    memNotAtGoal->clear();
    pnlPercent->show();
    QStringList lines;
    try {
        lines = FetchLostToFollowUp(*days, clinic.ClinicKey);
    } catch (const EBrokerError &error) {
        ShowQueryRefusal(error);
        return;
    }
    // An answer without patients leaves the list empty but still counts as a result, so printing
    // is enabled for it too.
    memList->setPlainText(lines.join(u'\n'));
    btnPrintResults->setEnabled(true);
}
