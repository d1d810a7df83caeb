#include "batch/console.h"

#include <unistd.h>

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
