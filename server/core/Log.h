#pragma once
// One line per event, UTC time first. The sink is process-wide and set once
// at start (stderr by default, or a file); only the event-loop thread and the
// start-up code write to it.
#include <cstdio>
#include <string>
#include <string_view>

namespace server {

void setLogSink(std::FILE* sink);
// Silences the log (benchmarks with thousands of connections).
void setLogQuiet(bool quiet);
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A text from a peer as it may appear in the log: control characters become
// '?', so no peer can break a line or forge one.
std::string logSafe(std::string_view text);

}  // namespace server
