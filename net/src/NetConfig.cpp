/*
 * Keeps one process-wide configuration behind a mutex, built with the defaults on first use;
 * readers get a copy, so a later setNetConfig leaves theirs unchanged.
 */
#include "net/NetConfig.h"

#include <mutex>

#include "bridge/PlatformBridge.h"

namespace net {
namespace {

std::mutex& configMutex() {
    static std::mutex m;
    return m;
}

NetConfig& currentConfig() {
    static NetConfig config;
    return config;
}

}  // namespace

NetConfig configFromOnlineParams() {
    return configFromParams(tavrin::common::getOnlineConfigParams);
}

void setNetConfig(const NetConfig& config) {
    std::lock_guard lock(configMutex());
    currentConfig() = config;
}

NetConfig netConfig() {
    std::lock_guard lock(configMutex());
    return currentConfig();
}

}  // namespace net
