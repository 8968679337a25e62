#pragma once
// State lines that screens publish for the script driver and tests ("board
// ...", "player 1"). A screen registers a provider while it is shown and
// removes it when it goes; `dump` prints every line of every provider.
//
// Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace engine {

using StateProvider = std::function<std::vector<std::string>()>;

// Replaces any provider already registered under the same key.
void registerStateProvider(const std::string& key, StateProvider provider);
void unregisterStateProvider(const std::string& key);
// Every provider's lines, providers in the order they were registered.
std::vector<std::string> collectStateLines();

}  // namespace engine
