#pragma once
// The store that the settings name (`store`): the SQLite file in the data
// directory, or a PostgreSQL database several game servers share.
#include <memory>
#include <string>

#include "config/ServerConfig.h"
#include "store/Store.h"

namespace server {

// Opens and migrates it; `serverId` is the scope of what belongs to one game
// server (StoreKind::Sqlite: '' unless `server-id` names one, as in files of
// older servers). `where` says what was opened, for the log (never a
// password). Null with `error` set on failure.
std::unique_ptr<Store> openConfiguredStore(const ServerConfig& config, const std::string& serverId,
                                           std::string& where, std::string& error);

}  // namespace server
