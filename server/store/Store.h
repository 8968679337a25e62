#pragma once
// Everything the server keeps on disk, behind one interface so that the
// embedded SQLite store can give way to another database later. Calls block
// on disk and run on the store thread only (StoreThread), never on the event
// loop.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace server {

class Store {
  public:
    virtual ~Store() = default;

    // The ranking service's game flag of a device: the same non-zero flag
    // every time for the same game number and device, a new one the first
    // time; 0 when nothing could be stored.
    virtual int32_t registerDevice(int32_t gameNumber, std::string_view deviceId) = 0;
};

}  // namespace server
