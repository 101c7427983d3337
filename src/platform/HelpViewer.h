// The application's help file and the viewer that opens it. Windows switch the help file while
// they are open (the server choice shows the broker's help) and put the previous one back.
#pragma once

#include <QString>

namespace HelpViewer {

QString helpFile();
void setHelpFile(const QString &fileName);

// Opens the current help file at a topic (0: its start): help pages in the tool's own help window,
// other kinds of file in the desktop's viewer for them. False when there is no help file or it
// cannot be opened.
bool showTopic(int topic);

// Sets a help file for as long as it lives, then puts the previous one back.
class HelpFileSwitch {
public:
    explicit HelpFileSwitch(const QString &fileName) : previous(helpFile()) { setHelpFile(fileName); }
    ~HelpFileSwitch() { setHelpFile(previous); }
    HelpFileSwitch(const HelpFileSwitch &) = delete;
    HelpFileSwitch &operator=(const HelpFileSwitch &) = delete;

private:
    QString previous;
};

} // namespace HelpViewer
