/*
 * Gathers text lines from registered providers, in registration order; a key holds one provider,
 * and registering it again replaces that provider in place.
 */
#include "engine/StateProbe.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
std::vector<std::pair<std::string, StateProvider>>& providers() {
    // Allocated and never freed, so the list stays usable while other statics are destroyed at
    // exit.
    static auto* list = new std::vector<std::pair<std::string, StateProvider>>();
    return *list;
}
}  // namespace

void registerStateProvider(const std::string& key, StateProvider provider) {
    auto& list = providers();
    for (auto& [k, p] : list) {
        if (k == key) {
            p = std::move(provider);
            return;
        }
    }
    list.emplace_back(key, std::move(provider));
}

void unregisterStateProvider(const std::string& key) {
    std::erase_if(providers(), [&](const auto& entry) { return entry.first == key; });
}

std::vector<std::string> collectStateLines() {
    std::vector<std::string> lines;
    const auto snapshot = providers();  // a provider may register or remove others
    for (const auto& [key, provider] : snapshot) {
        // Calling an empty std::function would throw.
        if (!provider) continue;
        for (auto& line : provider()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace engine
