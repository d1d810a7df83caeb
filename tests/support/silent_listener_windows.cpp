#include "silent_listener.h"

// winsock2.h first: it must come before anything that pulls in windows.h.
#include <winsock2.h>

#include <gtest/gtest.h>

SilentListener::SilentListener() {
    WSADATA data;
    const bool started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    const SOCKET s = started ? ::socket(AF_INET, SOCK_STREAM, 0) : INVALID_SOCKET;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    const bool listening =
        s != INVALID_SOCKET && ::bind(s, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
        ::listen(s, 16) == 0 && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &size) == 0;
    EXPECT_TRUE(listening) << "no silent port on the loopback address";
    // A SOCKET is an index the system gives out, well within an int.
    socket_ = s != INVALID_SOCKET ? static_cast<int>(s) : -1;
    port_ = listening ? ntohs(address.sin_port) : 0;
    if (!started) return;
    if (socket_ < 0) WSACleanup();
}

SilentListener::~SilentListener() {
    if (socket_ < 0) return;
    ::closesocket(static_cast<SOCKET>(socket_));
    WSACleanup();
}

bool SilentListener::Called(int waitMs) const {
    // A listening socket reads as ready once a connection is queued on it.
    if (socket_ < 0) return false;
    fd_set waiting;
    FD_ZERO(&waiting);
    FD_SET(static_cast<SOCKET>(socket_), &waiting);
    timeval bound{waitMs / 1000, (waitMs % 1000) * 1000};
    return ::select(0, &waiting, nullptr, nullptr, &bound) == 1;
}
