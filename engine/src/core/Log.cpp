/*
 * Writes lines to stderr and to an optional sink, one at a time under a mutex.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex gMutex;
LogSink gSink;
bool gQuiet = false;

void emit(LogLevel level, const std::string& line) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gQuiet) {
        std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "fivara: error: " : "fivara: ",
                     line.c_str());
    }
    // Runs with the mutex held, so a sink must not log or change the sink itself.
    if (gSink) gSink(level, line);
}
}  // namespace

void logInfo(const std::string& line) { emit(LogLevel::Info, line); }
void logError(const std::string& line) { emit(LogLevel::Error, line); }

LogSink setLogSink(LogSink sink, bool quiet) {
    std::lock_guard<std::mutex> lock(gMutex);
    LogSink old = std::move(gSink);
    gSink = std::move(sink);
    // Quiet needs a sink; otherwise the lines would go nowhere.
    gQuiet = gSink ? quiet : false;
    return old;
}

}  // namespace engine
