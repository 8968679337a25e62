// The records file: wins, losses and draws per rank number.

#include <bit>
#include <cstring>
#include <limits>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "match/SaveFileManager.h"

// The files are little-endian int32 records, copied as they are in memory.
static_assert(std::endian::native == std::endian::little);

namespace {
constexpr const char* kRankFile = "herorank.dat";

std::string rankPath() { return engine::FileUtils::getInstance()->getWritablePath() + kRankFile; }
}  // namespace

std::array<_st_hero_rank, SaveFileManager::kRankRecords> SaveFileManager::readHeroRankInfo() const {
    std::array<_st_hero_rank, kRankRecords> records{};
    auto bytes = engine::FileUtils::getInstance()->getDataFromFile(rankPath());
    if (!bytes) return records;
    if (bytes->size() != kRankFileBytes) {
        engine::logError(std::string(kRankFile) + " has " + std::to_string(bytes->size()) +
                         " bytes instead of 144; read as zeros");
        return records;
    }
    std::memcpy(records.data(), bytes->data(), kRankFileBytes);
    return records;
}

void SaveFileManager::saveHeroRankInfo(int rank, int result) {
    if (rank < 0 || rank >= kRankRecords) return;
    auto* files = engine::FileUtils::getInstance();
    if (auto bytes = files->getDataFromFile(rankPath()); bytes && bytes->size() != kRankFileBytes) {
        // Counting on from zero must not destroy what a damaged file still holds.
        files->renameFile(rankPath(), rankPath() + ".bad");
    }
    auto records = readHeroRankInfo();
    int32_t* count = nullptr;
    switch (result) {
        case 1: count = &records[rank].wins; break;
        case 0: count = &records[rank].losses; break;
        case 2: count = &records[rank].draws; break;
        default: return;
    }
    // A garbled file may hold the top of the range: it stays there.
    if (*count < std::numeric_limits<int32_t>::max()) ++*count;
    if (!files->writeFileAtomically(rankPath(), records.data(), kRankFileBytes)) {
        engine::logError(std::string("cannot write ") + kRankFile);
    }
}
