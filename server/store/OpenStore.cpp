#include "store/OpenStore.h"

#include "store/PostgresStore.h"
#include "store/SqliteStore.h"

namespace server {

std::unique_ptr<Store> openConfiguredStore(const ServerConfig& config, const std::string& serverId,
                                           std::string& where, std::string& error) {
    const int busyMilliseconds = static_cast<int>(config.storeBusySeconds * 1000 + 0.5);
    if (config.store == ServerConfig::StoreKind::Postgresql) {
        where = "postgresql " + describeConninfo(config.postgres) + ", server id " + serverId;
        PostgresSettings settings;
        settings.conninfo = config.postgres;
        settings.password = config.postgresPassword;
        settings.busyMilliseconds = busyMilliseconds;
        return openPostgresStore(settings, serverId, error);
    }
    // A file is one server's alone: its rows keep the scope older files
    // have, unless the settings name the server.
    where = config.dataDir + "/fivara-server.db";
    return openSqliteStore(where, error, busyMilliseconds, config.serverId);
}

}  // namespace server
