#include "batch/console.h"

// windows.h first: the other system headers need its types.
#include <windows.h>

#include <shellapi.h>

namespace {

HANDLE ConsoleOf(std::FILE *stream) {
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

std::atomic<bool> *interruptedFlag = nullptr;

// Runs on a thread of its own: TRUE keeps the process alive, so that the
// stations under way end and resumo.csv is written. For the console's
// closing Windows ends the process as soon as this returns, so it waits
// there for main to end it (the system still does after its few seconds).
BOOL WINAPI Interrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    *interruptedFlag = true;
    if (event == CTRL_CLOSE_EVENT) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

// From the wide command line: argv holds it in the ANSI code page, which
// loses what that page lacks.
QStringList ProgramArguments(int, char *[]) {
    QStringList arguments;
    int count = 0;
    if (LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) arguments << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
    }
    return arguments;
}

// A console is written in UTF-16, whatever its code page; a file or a pipe
// gets UTF-8, as on Linux.
void PrintText(std::FILE *stream, const QString &text) {
    if (const HANDLE console = ConsoleOf(stream)) {
        std::fflush(stream);
        DWORD written = 0;
        WriteConsoleW(console, reinterpret_cast<const wchar_t *>(text.utf16()),
                      static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

bool IsTerminal(std::FILE *stream) {
    return ConsoleOf(stream) != nullptr;
}

void InterruptOnSignals(std::atomic<bool> *interrupted) {
    interruptedFlag = interrupted;
    SetConsoleCtrlHandler(Interrupt, TRUE);
}
