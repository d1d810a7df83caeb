// A loadable shared library that is not a client library. Loading it
// records the current directory, so a test sees where the layer stood
// while it loaded the file.
#include <unistd.h>
#include <cstdlib>

__attribute__((constructor)) static void RecordLoadDirectory() {
    char folder[4096];
#ifdef _WIN32
    if (getcwd(folder, sizeof folder)) _putenv_s("QE_PROBE_LOAD_DIRECTORY", folder);
#else
    if (getcwd(folder, sizeof folder)) setenv("QE_PROBE_LOAD_DIRECTORY", folder, 1);
#endif
}
