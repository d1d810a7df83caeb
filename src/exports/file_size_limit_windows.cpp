#include "exports/file_size_limit.h"

// Windows has no file-size limit of the process and no signal for it: a
// write that fails reports its error as any other.
void IgnoreFileSizeLimitSignal() {}
