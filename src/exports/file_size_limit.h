#pragma once

// Without this, a write past the process's file-size limit (ulimit -f) ends
// the program at once (SIGXFSZ). Ignored, the write fails (EFBIG) and the
// save that made it reports the error and leaves nothing half-written.
void IgnoreFileSizeLimitSignal();
