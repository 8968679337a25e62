#pragma once
// Small utilities of the client library: the millisecond tick count, the
// time-out test, sleeps, random numbers and the one-line error report.
// Thread-safe.
#include <cstdint>

namespace QYN_CLIENT_LIB {

// Milliseconds of the monotonic clock, in 32 bits; never 0.
uint32_t GetTickCount();
// True when now - start >= timeout in unsigned 32-bit arithmetic, so the
// test survives the counter's wrap. Stores now when `now` is given.
bool PUB_IsTimeOut(uint32_t start, uint32_t timeout, uint32_t* now = nullptr);
// PUB_Sleep(0) only yields.
void PUB_Sleep(uint32_t ms);
uint32_t PUB_Rand();
uint16_t PUB_Get16BitRandom();

// "file function line " and the text of errno, as one error line.
void PUB_PrintError(const char* file, const char* function, int line);

}  // namespace QYN_CLIENT_LIB

#define SWL_PrintError() QYN_CLIENT_LIB::PUB_PrintError(__FILE__, __func__, __LINE__)
