#pragma once
// Wall-clock seconds since 1970, as the store keeps its dates (last seen,
// reward days, purchases).
#include <cstdint>
#include <ctime>

namespace server {

inline int64_t unixNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace server
