/*
 * Switches the terminal's echo off around a single line read, then puts the saved settings back.
 */
#include "TerminalInput.h"

#include <cstdio>
#include <iostream>

#include <termios.h>
#include <unistd.h>

bool TerminalInput::OnTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
}

std::string TerminalInput::ReadLine(bool echo) {
    termios saved{};
    // Piped input has no terminal settings, so tcgetattr fails and the line is read without
    // touching them.
    const bool hide = !echo && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (hide) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (hide) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    return line;
}
