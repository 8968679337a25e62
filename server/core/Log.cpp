/*
 * Formats each event and writes it to one stdio stream, reading the process-wide sink and quiet
 * flag on every call.
 */
#include "core/Log.h"

#include <cstdarg>
#include <ctime>

namespace server {
namespace {

std::FILE* gSink = nullptr;
bool gQuiet = false;

}  // namespace

void setLogSink(std::FILE* sink) {
    gSink = sink;
}
void setLogQuiet(bool quiet) {
    gQuiet = quiet;
}

void logLine(const char* format, ...) {
    if (gQuiet) return;
    std::FILE* out = gSink ? gSink : stderr;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(out, "%s ", stamp);
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
    std::fputc('\n', out);
    // A file sink is normally block-buffered; without this, the last lines would be lost if the
    // process were killed.
    std::fflush(out);
}

std::string logSafe(std::string_view text) {
    std::string out(text);
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and become
    // '?'.
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
    return out;
}

}  // namespace server
