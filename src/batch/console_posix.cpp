/*
 * Converts arguments and output through the locale's 8-bit encoding, and turns SIGINT and SIGTERM
 * into a flag for the run to poll.
 */
#include "batch/console.h"

#include <signal.h>
#include <unistd.h>

namespace {

std::atomic<bool> *interruptedFlag = nullptr;
// A signal handler may touch only lock-free atomics: a lock could be held by the very thread it
// interrupted.
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void Interrupt(int) {
    *interruptedFlag = true;
}

}  // namespace

QStringList ProgramArguments(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void PrintText(std::FILE *stream, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

bool IsTerminal(std::FILE *stream) {
    return isatty(fileno(stream)) == 1;
}

void InterruptOnSignals(std::atomic<bool> *interrupted) {
    // Set before the handlers are installed, since Interrupt writes through it unchecked.
    interruptedFlag = interrupted;
    struct sigaction action {};
    action.sa_handler = Interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
