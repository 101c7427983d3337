// Typing at the terminal for the command-line client: whether it runs on one, and a line read
// without echo for codes. POSIX termios (TerminalInputPosix.cpp) or the Windows console
// (TerminalInputWindows.cpp), chosen by the build.
#pragma once

#include <string>

namespace TerminalInput {

// True when both standard input and standard error are a terminal (a console on Windows).
bool OnTerminal();

// One line from standard input; with echo off the typed characters are not shown, and a line
// break is written to standard error afterwards in place of the one the user typed.
std::string ReadLine(bool echo);

} // namespace TerminalInput
