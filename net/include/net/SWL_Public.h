#pragma once
// The socket layer: TCP sockets with connect time-outs, peer addresses and
// the dotted-address helpers. Blocking or polling code for worker threads;
// nothing here touches the engine's main thread. Every function may be
// called from any thread.
#include <sys/socket.h>

#include <cstdint>
#include <string>

class CSWL_TCP_Handle;

// The first call makes a write on a closed connection return an error
// instead of ending the process (SIGPIPE ignored). Returns 0.
int SWL_Init();
void SWL_Quit();

// A resolved peer address; family 0 when nothing was resolved.
struct _Socket_Address {
    int32_t family = 0;  // AF_INET, AF_INET6 or 0
    sockaddr_storage address{};
    int32_t length = 0;
};

// A non-blocking stream socket of the family with address reuse on, or -1.
int _SWL_TCP_CreateSocket(int family);

// Connects the non-blocking socket within timeoutMs: 0 connected, 1 still in
// progress (timeoutMs 0 only), -1 failed (refused, unreachable, timed out).
// The socket's pending error is read once the wait ends, so a refused
// connect fails rather than looking connected.
int _SWL_TCP_Connect(int fd, const _Socket_Address& address, int timeoutMs);

// Resolves host (IPv4 or IPv6) for a connect; true when an address was found.
bool GetAvalidIpAddr(const char* host, uint16_t port, _Socket_Address& out);

// Resolves, creates a socket and connects within timeoutMs; null on any
// failure, with the socket closed. localPort is not used.
CSWL_TCP_Handle* SWL_TCP_Connect1(uint16_t port, const char* host, uint16_t localPort,
                                  int timeoutMs);

int SWL_TCP_Send(int fd, const char* buffer, int length);
// One receive that does not wait.
int SWL_TCP_Recv(int fd, char* buffer, int size);
bool SWL_EWOULDBLOCK();
int SWL_TCP_Shutdown(int fd, int how);
int SWL_Closesocket(int fd);

// Waits until the socket is readable (or writable) for at most timeoutMs,
// resuming after signals: 1 ready, 0 timed out, -1 failed or hung up
// (readable also counts a hang-up as ready, so the read sees the end).
int SWL_WaitReadable(int fd, int timeoutMs);
int SWL_WaitWritable(int fd, int timeoutMs);

// Four decimal parts of at most 255 separated by '.', the last followed by
// the end or a white-space character; the address in network order. 0 or -1.
int SWL_inet_aton(const char* text, uint32_t* address);
// Writes the address's bytes in memory order as a dotted text (a buffer of
// 16 bytes at least); returns its length.
int SWL_inet_ntoa_r(uint32_t address, char* buffer);
// The address, or all bits set.
uint32_t SWL_inet_addr(const char* text);
// "a.b.c.d:port" or "*:port" (address 0); at most 31 characters are looked
// at. 0 or -1 (the outputs are untouched on failure).
int SWL_StringAddrToDigit(const char* text, uint32_t* address, uint16_t* port);
int SWL_DigitToStringAddr(uint32_t address, uint16_t port, char* buffer);

std::string SWL_DottedText(uint32_t address);
