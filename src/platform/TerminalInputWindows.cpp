/*
 * Reads a line from the console, clearing only the echo bit of the input mode for as long as that
 * takes.
 */
#include "TerminalInput.h"

#include <cstdio>
#include <iostream>

#include <io.h>
#include <windows.h>

bool TerminalInput::OnTerminal() {
    return _isatty(_fileno(stdin)) && _isatty(_fileno(stderr));
}

std::string TerminalInput::ReadLine(bool echo) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    // GetConsoleMode fails on redirected input, which leaves hide false: no mode is changed or
    // extra line break written.
    const bool hide = !echo && GetConsoleMode(input, &saved);
    if (hide)
        SetConsoleMode(input, saved & ~DWORD(ENABLE_ECHO_INPUT));
    std::string line;
    std::getline(std::cin, line);
    if (hide) {
        SetConsoleMode(input, saved);
        std::fputs("\n", stderr);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}
