#pragma once
// The stores that the store tests run against, each fresh for its test: the
// SQLite file in a temporary directory and a PostgreSQL database of its own
// (PostgresProcess.h). A suite derives from StoreFixture, writes TEST_P, and
// instantiates itself over kEveryStore.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "PostgresProcess.h"
#include "TestPeer.h"
#include "store/Store.h"

namespace server::test {

enum class StoreKind { Sqlite, Postgres };
// The kind by name in test listings (ctest's names show it).
inline void PrintTo(StoreKind kind, std::ostream* out) {
    *out << (kind == StoreKind::Postgres ? "Postgres" : "Sqlite");
}

// Where one test's store lives; open() again to see what a restart sees.
class StorePlace {
  public:
    virtual ~StorePlace() = default;
    virtual std::string error() const = 0;  // empty when the place is usable
    // A store on this place, for the game server `serverId`.
    virtual std::unique_ptr<Store> open(std::string& error, const std::string& serverId = "") = 0;
    // Leaves the schema version as a newer server would.
    virtual bool setSchemaVersion(int version) = 0;
    virtual int schemaVersion() = 0;
};

std::unique_ptr<StorePlace> makeStorePlace(StoreKind kind);

class StoreFixture : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override;
    // A new store on the same place (a restart, or another game server).
    std::unique_ptr<Store> reopen(const std::string& serverId = "");
    uint32_t guest(const std::string& device, int32_t gameId = 3);

    std::unique_ptr<StorePlace> place;
    std::unique_ptr<Store> store;
};

inline const auto kEveryStore = ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres);
std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info);

#define FIVARA_EVERY_STORE(Suite) INSTANTIATE_TEST_SUITE_P(Kinds, Suite, kEveryStore, storeKindName)

}  // namespace server::test
