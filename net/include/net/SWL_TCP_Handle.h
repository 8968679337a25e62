#pragma once
// Socket handles. A handle owns its descriptor; it is made by the connect
// functions with new and destroyed only through Release (or a TcpHandlePtr,
// which calls it). One handle is used by one thread at a time.
#include <memory>

enum class SWL_SOCK_HANDLE_TYPE { Tcp = 1 };
enum class SWL_TCP_STATUS { Listening = 0, Connected = 1 };

class CSWL_Sock_Handle {
  public:
    CSWL_Sock_Handle(int fd, SWL_SOCK_HANDLE_TYPE type) : fd_(fd), type_(type) {}
    CSWL_Sock_Handle(const CSWL_Sock_Handle&) = delete;
    CSWL_Sock_Handle& operator=(const CSWL_Sock_Handle&) = delete;

    virtual void Release() = 0;

    int Descriptor() const { return fd_; }
    SWL_SOCK_HANDLE_TYPE Type() const { return type_; }
    // Set once a send or receive failed for a reason other than that the
    // socket would block (or the peer closed); sends are refused from then on.
    bool Failed() const { return error_; }

  protected:
    virtual ~CSWL_Sock_Handle() = default;
    int fd_;
    SWL_SOCK_HANDLE_TYPE type_;
    bool error_ = false;
};

class CSWL_TCP_Handle : public CSWL_Sock_Handle {
  public:
    CSWL_TCP_Handle(int fd, SWL_TCP_STATUS status)
        : CSWL_Sock_Handle(fd, SWL_SOCK_HANDLE_TYPE::Tcp), status_(status) {}

    // Bytes sent, 0 when the socket would block, negative on failure (which
    // sets the error flag).
    int Send(const char* buffer, int length);
    // Sends everything within timeoutMs for the whole call (0: no limit),
    // waiting for the socket to drain rather than spinning. The count sent
    // (short on time-out), or -1 on failure or when the error flag is set.
    int SendAll(const char* buffer, int length, int timeoutMs);
    // Bytes received, 0 when nothing is waiting, -1 at the end of the stream
    // or on failure (both set the error flag).
    int Recv(char* buffer, int size);
    // Receives exactly length bytes; timeoutMs is an inactivity limit (it
    // restarts with every byte; 0: return as soon as nothing is waiting).
    // length, the count so far on time-out or failure, -1 when the peer closed.
    int RecvAll(char* buffer, int length, int timeoutMs);

    // Shuts down a connected socket, closes it and deletes the handle.
    void Release() override;

  private:
    ~CSWL_TCP_Handle() override = default;
    SWL_TCP_STATUS status_;
};

struct SWL_HandleRelease {
    void operator()(CSWL_Sock_Handle* h) const {
        if (h) h->Release();
    }
};
using TcpHandlePtr = std::unique_ptr<CSWL_TCP_Handle, SWL_HandleRelease>;
