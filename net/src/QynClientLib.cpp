/*
 * Supplies a wrapping 32-bit millisecond clock and the time-out test that goes with it, plus
 * sleeping, locked random numbers and error logging that leaves errno as it was.
 */
#include "net/QynClientLib.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "engine/Log.h"

namespace QYN_CLIENT_LIB {

uint32_t GetTickCount() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    const auto tick = static_cast<uint32_t>(ms);
    // 0 is kept for "no time noted"; one tick on is as good as now.
    return tick == 0 ? 1 : tick;
}

// Unsigned subtraction stays right when the tick wraps: start 0xFFFFFFF0 and a tick of 0x10 give
// 32 ms elapsed.
bool PUB_IsTimeOut(uint32_t start, uint32_t timeout, uint32_t* now) {
    const uint32_t t = GetTickCount();
    if (now) *now = t;
    return t - start >= timeout;
}

void PUB_Sleep(uint32_t ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint32_t PUB_Rand() {
    static std::mutex m;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard lock(m);
    return generator() & 0x7FFFFFFFu;
}

uint16_t PUB_Get16BitRandom() {
    return static_cast<uint16_t>(PUB_Rand());
}

void PUB_PrintError(const char* file, const char* function, int line) {
    // Taken first, since formatting and logging may change errno; it is put back at the end so the
    // caller can still test it.
    const int saved = errno;
    char text[256];
    std::snprintf(text, sizeof text, "%s %s %d %s", file, function, line, std::strerror(saved));
    engine::logError(text);
    errno = saved;
}

}  // namespace QYN_CLIENT_LIB
