/*
 * Sets SIGXFSZ to ignored for the whole process, every thread included.
 */
#include "exports/file_size_limit.h"

#include <csignal>

void IgnoreFileSizeLimitSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}
