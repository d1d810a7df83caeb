#pragma once

// The batch program's command line and terminal, one file per system
// (console_posix.cpp, console_windows.cpp; CMake picks one).

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdio>

// The arguments after the program's name, as the user typed them.
QStringList ProgramArguments(int argc, char *argv[]);

// Writes the text to the stream (stdout or stderr) and flushes it: in the
// locale's encoding on Linux; on Windows to a console as its characters,
// whatever its code page, and to a file or pipe as UTF-8.
void PrintText(std::FILE *stream, const QString &text);

// Whether the stream is a terminal (a console window on Windows).
bool IsTerminal(std::FILE *stream);

// From now on Ctrl+C sets *interrupted instead of ending the program: TERM
// too on Linux; Ctrl+Break and the console closing on Windows.
void InterruptOnSignals(std::atomic<bool> *interrupted);
