/*
 * Binds a Winsock socket to get a loopback port, then closes it.
 */
#include "free_port.h"

#include <winsock2.h>

int ClosedLoopbackPort() {
    WSADATA data;
    // Winsock must be started before any socket call; WSACleanup balances this.
    WSAStartup(MAKEWORD(2, 2), &data);
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr *>(&address), &size);
    closesocket(s);
    WSACleanup();
    return ntohs(address.sin_port);
}
