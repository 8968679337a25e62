#pragma once
// The command manager the ranking client sends through: one request and its
// reply over a fresh connection per command. Worker thread only.
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

struct SUserCreateParam {
    int32_t gameNumber = 0;
    std::string deviceId;  // at most 47 bytes are sent
};

class ICmdManager {
  public:
    virtual ~ICmdManager() = default;
    // The process-wide manager for the service at host:port, pointed there
    // anew on every call; null for an empty host (nothing may be sent then).
    static ICmdManager* GetInterfaceInstance(const char* host, unsigned short port);

    // The game flag the service gives the device; 0 on any failure.
    virtual int CreateUser(const SUserCreateParam& param) = 0;
};

class CCmdManager : public ICmdManager {
  public:
    bool init(const char* host, unsigned short port);
    int CreateUser(const SUserCreateParam& param) override;
    // One request and its reply over a fresh connection; true when a reply came.
    bool CmdSender(std::span<const uint8_t> request, std::vector<uint8_t>& reply);
    // The flag of a registration reply: 0 unless the mark is 0x1001, the
    // command 1, the body length 4 and the reply that long.
    static int DecodeCreateUser(std::span<const uint8_t> reply);

  private:
    std::mutex mutex_;  // host_ and port_: re-pointed from the main thread
    std::string host_;
    unsigned short port_ = 0;
};
