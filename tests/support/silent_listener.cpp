/*
 * Listens on a loopback port that the kernel picks and never calls accept, so clients connect but
 * get no answer.
 */
#include "silent_listener.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

SilentListener::SilentListener() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Each step runs only if the one before it succeeded. The zeroed port in address makes bind
    // choose a free one, and getsockname then writes that port back into address for port_.
    const bool listening = socket_ >= 0 &&
                           ::bind(socket_, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
                           ::listen(socket_, 16) == 0 &&
                           ::getsockname(socket_, reinterpret_cast<sockaddr *>(&address), &size) == 0;
    EXPECT_TRUE(listening) << "no silent port on the loopback address";
    port_ = listening ? ntohs(address.sin_port) : 0;
}

SilentListener::~SilentListener() {
    if (socket_ >= 0) ::close(socket_);
}

bool SilentListener::Called(int waitMs) const {
    // A listening socket reads as ready once a connection is queued on it.
    pollfd waiting{socket_, POLLIN, 0};
    return socket_ >= 0 && ::poll(&waiting, 1, waitMs) == 1;
}
