/*
 * Moves bytes over one TCP socket that the handle owns until Release. Send and Recv try once and
 * return 0 when the socket is not ready, while SendAll and RecvAll repeat and wait between tries.
 * A hard failure in Send, Recv or SendAll's wait sets error_, which makes a later SendAll with
 * bytes to send fail at once.
 */
#include "net/SWL_TCP_Handle.h"

#include <sys/socket.h>

#include <cerrno>

#include "net/QynClientLib.h"
#include "net/SWL_Public.h"

using QYN_CLIENT_LIB::GetTickCount;

int CSWL_TCP_Handle::Send(const char* buffer, int length) {
    const int n = SWL_TCP_Send(fd_, buffer, length);
    if (n >= 0) return n;
    if (SWL_EWOULDBLOCK() || errno == EINTR) return 0;
    error_ = true;
    return n;
}

// timeoutMs limits the whole call, and 0 or less means no limit. When time runs out the count sent
// so far is returned, so a result below length is a partial send.
int CSWL_TCP_Handle::SendAll(const char* buffer, int length, int timeoutMs) {
    const uint32_t start = GetTickCount();
    int sent = 0;
    while (sent < length) {
        if (error_) return -1;
        const int n = Send(buffer + sent, length - sent);
        if (n < 0) {
            SWL_PrintError();
            return -1;
        }
        sent += n;
        // After any progress the next send is tried straight away; only a full socket buffer leads
        // to the wait below.
        if (n > 0 || sent == length) continue;
        int wait = -1;
        if (timeoutMs > 0) {
            wait = timeoutMs - static_cast<int>(GetTickCount() - start);
            if (wait <= 0) break;
        }
        if (SWL_WaitWritable(fd_, wait) < 0) {
            error_ = true;
            return -1;
        }
    }
    return sent;
}

int CSWL_TCP_Handle::Recv(char* buffer, int size) {
    const int n = SWL_TCP_Recv(fd_, buffer, size);
    if (n > 0) return n;
    if (n < 0 && (SWL_EWOULDBLOCK() || errno == EINTR)) return 0;
    error_ = true;
    return -1;
}

int CSWL_TCP_Handle::RecvAll(char* buffer, int length, int timeoutMs) {
    int got = 0;
    while (got < length) {
        const int n = SWL_TCP_Recv(fd_, buffer + got, length - got);
        if (n > 0) {
            got += n;
            continue;
        }
        if (n == 0) return -1;
        if (!SWL_EWOULDBLOCK() && errno != EINTR) return got;
        if (timeoutMs == 0) return got;
        // Waiting for readiness restarts with each arrival: an inactivity limit.
        const int ready = SWL_WaitReadable(fd_, timeoutMs);
        if (ready == 0) return got;
        if (ready < 0) return got;
    }
    return length;
}

// The handle must come from new, and no pointer to it may be used afterwards.
void CSWL_TCP_Handle::Release() {
    if (fd_ >= 0) {
        if (status_ == SWL_TCP_STATUS::Connected) SWL_TCP_Shutdown(fd_, SHUT_RDWR);
        SWL_Closesocket(fd_);
        fd_ = -1;
    }
    delete this;
}
