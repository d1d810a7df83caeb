#pragma once

// A port on the loopback address that nothing listens on: taken from the
// system, then released (free_port_posix.cpp, free_port_windows.cpp).
int ClosedLoopbackPort();
