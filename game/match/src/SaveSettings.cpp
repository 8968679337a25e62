// The settings table, the changed marks and the puzzle progress.

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/GameGlobals.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "match/MatchGlobals.h"
#include "match/SaveFileManager.h"
#include "sound/SoundManager.h"

namespace {
// Keeps the settings in UserDefault and the puzzle progress in a file of its own, and holds the
// one SaveFileManager. saveValueToXML and getValueFromXmlOFile copy between the globals and the
// store under the same keys, so a key renamed in one must be renamed in the other. The progress
// table is loaded along with the settings, and saveInfoToDataFile updates the puzzle that current_
// names and writes the whole table again.
constexpr const char* kPuzzleFile = "challenge.dat";

SaveFileManager*& instanceSlot() {
    static SaveFileManager* instance = nullptr;
    return instance;
}

std::string writable(const std::string& name) {
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

// A save handed over just before the process ends still reaches the device,
// and the writer is stopped before the file services it uses are torn down.
void releaseMatchFileAtExit() {
    // Reads the slot instead of calling getInstance, which would build a new manager while the
    // process is ending.
    if (SaveFileManager* saves = instanceSlot()) saves->deleteFileFD();
}

using PuzzleProgress = std::array<_st_model_big_small, SaveFileManager::kPuzzleModels>;

// Why the bytes of "challenge.dat" are not a progress file ("" when they
// are: then progress holds them). Each record must carry its own number and
// every status must be 0, 1 or 2.
std::string puzzleProgressFault(const std::vector<unsigned char>& bytes, PuzzleProgress& progress) {
    if (bytes.size() != SaveFileManager::kPuzzleFileBytes) {
        return "has " + std::to_string(bytes.size()) + " bytes instead of 2020";
    }
    // The records are checked in a local copy, so progress keeps its old contents if any of them
    // is at fault.
    PuzzleProgress read;
    // The file is a raw image of the records, so changing the layout of _st_model_big_small
    // changes the file format too.
    std::memcpy(read.data(), bytes.data(), SaveFileManager::kPuzzleFileBytes);
    for (int m = 0; m < SaveFileManager::kPuzzleModels; ++m) {
        if (read[m].model != m) {
            return "record " + std::to_string(m) + " is numbered " + std::to_string(read[m].model);
        }
        for (int i = 0; i < static_cast<int>(std::size(read[m].status)); ++i) {
            const int32_t status = read[m].status[i];
            if (status < 0 || status > 2) {
                return "record " + std::to_string(m) + " holds status " + std::to_string(status) +
                       " for puzzle " + std::to_string(i);
            }
        }
    }
    progress = read;
    return "";
}
}  // namespace

SaveFileManager* SaveFileManager::getInstance() {
    SaveFileManager*& slot = instanceSlot();
    if (!slot) {
        // The static registers the hook once, even if resetForTesting leads to a second manager.
        // Exit handlers and static destructors run in reverse order, which is why FileUtils has to
        // be built before the registration.
        static const bool registered = [] {
            engine::FileUtils::getInstance();  // built first, so it outlives the exit hook
            return std::atexit(releaseMatchFileAtExit) == 0;
        }();
        (void)registered;
        slot = new SaveFileManager();  // never destroyed
    }
    return slot;
}

void SaveFileManager::resetForTesting() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

void SaveFileManager::saveValueToXML() {
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("fivara_type", g_fallModel);
    store->setBoolForKey("FallModeNotice", g_bFallModeNotice);
    store->setIntegerForKey("AiLevel", g_nLevel);
    store->setIntegerForKey("LevelPoints", g_levelPoints);
    store->setBoolForKey("operordinay", g_bOperater1);
    store->setBoolForKey("operPlayers", g_bOperater2);
    store->setBoolForKey("opercanju", g_bOperater3);
    store->setBoolForKey("bhandcut", g_bHandCut);
    // Marks the store as filled, so the next getValueFromXmlOFile takes the first player from it
    // instead of starting with 1.
    store->setIntegerForKey("fisrtGamePlay", 1);
    store->setIntegerForKey("fisertPlayer", g_nFirstPlayer);
    SoundManager::getInstance()->flushValueToXml();
    store->flush();
}

void SaveFileManager::getValueFromXmlOFile() {
    auto* store = engine::UserDefault::getInstance();
    g_fallModel = store->getIntegerForKey("fivara_type", 0);
    g_bFallModeNotice = store->getBoolForKey("FallModeNotice", false);
    g_nLevel = store->getIntegerForKey("AiLevel", 0);
    if (g_nLevel == 0) g_nLevel = 1;
    // A damaged store must not leave an impossible level behind.
    if (g_nLevel < 1 || g_nLevel > 7) g_nLevel = 1;
    g_levelPoints = store->getIntegerForKey("LevelPoints", 0);
    g_bOperater1 = store->getBoolForKey("operordinay", false);
    g_bOperater2 = store->getBoolForKey("operPlayers", false);
    g_bOperater3 = store->getBoolForKey("opercanju", false);
    g_bHandCut = store->getBoolForKey("bhandcut", false);
    getPlayedInfoFromDataFile();
    if (store->getIntegerForKey("fisrtGamePlay", 0) != 0) {
        // Any nonzero stored value becomes 1, so a damaged entry such as 7 still gives a usable
        // player.
        g_nFirstPlayer = store->getIntegerForKey("fisertPlayer", 0) != 0 ? 1 : 0;
    } else {
        g_nFirstPlayer = 1;
        store->setIntegerForKey("fisrtGamePlay", 1);
        store->flush();
    }
}

// Each mode has its own mark, chosen by g_nPlayModel as in setOperator; an unknown mode reads as
// unchanged.
bool SaveFileManager::isOperator() const {
    switch (g_nPlayModel) {
        case 0:
            return g_bOperater1;
        case 1:
            return g_bOperater2;
        case 2:
            return g_bOperater3;
        default:
            return false;
    }
}

void SaveFileManager::setOperator(bool changed) {
    switch (g_nPlayModel) {
        case 0:
            g_bOperater1 = changed;
            break;
        case 1:
            g_bOperater2 = changed;
            break;
        case 2:
            g_bOperater3 = changed;
            break;
        default:
            break;
    }
}

void SaveFileManager::getPlayedInfoFromDataFile() {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = writable(kPuzzleFile);
    // A missing file and a damaged one both end in a fresh table that is written at once; only the
    // damaged one is renamed first.
    if (auto bytes = files->getDataFromFile(path)) {
        const std::string why = puzzleProgressFault(*bytes, progress_);
        if (why.empty()) return;
        // A damaged file is kept aside, not silently overwritten.
        engine::logError(std::string(kPuzzleFile) + " " + why + "; kept as " + kPuzzleFile +
                         ".bad");
        files->renameFile(path, path + ".bad");
    }
    progress_ = {};
    // Each fresh record needs its own number, or puzzleProgressFault would refuse the file at the
    // next load.
    for (int m = 0; m < kPuzzleModels; ++m) progress_[m].model = m;
    writePuzzleProgress();
}

void SaveFileManager::saveInfoToDataFile(int result) {
    const int model = current_.model, number = current_.small;
    // If current_ lies outside the table, nothing is changed or written.
    if (model < 0 || model >= kPuzzleModels || number < 0 || number >= 100) return;
    int32_t& status = progress_[model].status[number];
    // Status 1 is final. A result of 0 turns status 0 into 2, a later result of 1 turns 2 into 1,
    // and after that no result changes it.
    if (status != 1) status = result == 1 ? 1 : 2;
    writePuzzleProgress();
}

void SaveFileManager::writePuzzleProgress() const {
    // A failed write is only logged. progress_ keeps the change in memory, and the next write
    // includes it because the whole table is written.
    if (!engine::FileUtils::getInstance()->writeFileAtomically(
            writable(kPuzzleFile), progress_.data(), kPuzzleFileBytes)) {
        engine::logError(std::string("cannot write ") + kPuzzleFile);
    }
}
