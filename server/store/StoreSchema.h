#pragma once
// The schema version both stores share: the SQLite and the PostgreSQL store
// run the same list of migrations (each written in its own dialect), so a
// version number means the same tables in either.
namespace server {

inline constexpr int kSchemaVersion = 6;

}  // namespace server
