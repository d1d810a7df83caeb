#pragma once

// A port on the loopback address that accepts connections and never says a
// word: the kernel completes each connection into the listen queue, and
// nothing reads or writes. A client waiting for a server's greeting there
// waits until its own time-out.
class SilentListener {
public:
    SilentListener();  // fails the calling test when no port can be had
    ~SilentListener();
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    int Port() const { return port_; }
    // Whether a client's connection waits to be taken, within `waitMs`; it
    // is left waiting.
    bool Called(int waitMs) const;

private:
    int socket_ = -1;
    int port_ = 0;
};
