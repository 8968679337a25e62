// The store's two implementations side by side on the calls a game server
// makes most: a returning guest's login (one short write transaction and a
// read) and a game's result (its own transaction with its key, both
// players' records, the journal row's removal). SQLite is a file in /tmp
// (WAL, synchronous=NORMAL); PostgreSQL is on loopback: the private server
// the tests start (fsync off, so this is the round trips' and the
// statements' cost, not a disk's), or the one FIVARA_TEST_POSTGRES names.
//
// Run by hand: bench_StoreBench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "PostgresProcess.h"
#include "store/PostgresStore.h"
#include "store/SqliteStore.h"

namespace {

using namespace server;

// One store on a fresh file or database, gone with the object.
class BenchStore {
  public:
    explicit BenchStore(bool postgres) {
        std::string error;
        if (postgres) {
            db_ = std::make_unique<looptest::PostgresDatabase>();
            if (!db_->ok()) {
                error_ = db_->error();
                return;
            }
            PostgresSettings settings;
            settings.conninfo = db_->conninfo();
            store_ = openPostgresStore(settings, "bench", error);
        } else {
            char pattern[] = "/tmp/fivara-store-bench-XXXXXX";
            dir_ = ::mkdtemp(pattern) ? pattern : "";
            store_ = openSqliteStore(dir_ + "/fivara-server.db", error, 5000, "bench");
        }
        if (!store_) error_ = error;
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    Store* get() { return store_.get(); }
    const std::string& error() const { return error_; }

  private:
    std::unique_ptr<looptest::PostgresDatabase> db_;
    std::string dir_;
    std::unique_ptr<Store> store_;
    std::string error_;
};

const NewAccount kFresh{0, 100, 3, "guest"};

void BM_ReturningLogin(benchmark::State& state) {
    BenchStore place(state.range(0) == 1);
    Store* store = place.get();
    if (!store) {
        state.SkipWithError(place.error().c_str());
        return;
    }
    store->loginGuest("org.fivara.game", "device", kFresh);
    for (auto _ : state) {
        auto a = store->loginGuest("org.fivara.game", "device", kFresh);
        if (!a) state.SkipWithError("login failed");
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RecordResult(benchmark::State& state) {
    BenchStore place(state.range(0) == 1);
    Store* store = place.get();
    if (!store) {
        state.SkipWithError(place.error().c_str());
        return;
    }
    auto a = store->loginGuest("org.fivara.game", "device-a", kFresh);
    auto b = store->loginGuest("org.fivara.game", "device-b", kFresh);
    if (!a || !b) {
        state.SkipWithError("no accounts");
        return;
    }
    const std::vector<GameOutcome> outcomes = {{a->userId, GameResult::Win, 10},
                                               {b->userId, GameResult::Loss, -5}};
    int32_t desk = 0;
    for (auto _ : state) {
        auto out = store->recordResult(3, outcomes, -1000000, ResultKey{++desk, 1});
        if (out.size() != 2) state.SkipWithError("result not recorded");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ReturningLogin)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordResult)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
