#pragma once
// One-line diagnostics. Everything goes to standard error; tests may install
// a sink to count or inspect the lines.

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Error };

using LogSink = std::function<void(LogLevel, const std::string&)>;

void logInfo(const std::string& line);
void logError(const std::string& line);
// Installs a sink that receives every line (in addition to standard error
// unless quiet is true). Pass nullptr to remove it. Returns the old sink.
LogSink setLogSink(LogSink sink, bool quiet = false);

}  // namespace engine
