// The match save files of the three modes: names, saving, loading, removal.

#include <cassert>
#include <cstdio>

#include "board/GameGlobals.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "match/MatchFile.h"
#include "match/MatchGlobals.h"
#include "match/PlayInfo.h"
#include "match/SaveFileManager.h"
#include "match/SavePayload.h"

namespace {
// Picks the match save that belongs to g_nPlayModel and moves snapshots between memory and that
// file. At most one MatchFile is held, in matchFile_; saving and loading both get it from
// openMatchFile, and a load or a removal lets go of the old one first. A save that is present but
// cannot be read or parsed is renamed with ".bad" where possible and reported as Rejected, which
// callers can tell from Missing.
constexpr const char* kComputerMatchFile = "curChessInfo.dat";
constexpr const char* kTwoPlayerMatchFile = "curPlayersData.dat";
constexpr const char* kPuzzleMatchSuffix = "_info.dat";

// A static inside a function is built on first use, so the hook can be set without depending on
// the order in which globals are initialised.
SaveFileManager::NextPuzzleFileHook& nextPuzzleHook() {
    static SaveFileManager::NextPuzzleFileHook hook;
    return hook;
}

std::string writableDir() {
    return engine::FileUtils::getInstance()->getWritablePath();
}
}  // namespace

SaveFileManager::SaveFileManager() = default;
SaveFileManager::~SaveFileManager() = default;

// Modes 0 and 1 ignore modelName; in the others "p12" becomes "p12_info.dat".
std::string SaveFileManager::getDataFileSrc_v2(const std::string& modelName) const {
    switch (g_nPlayModel) {
        case 0:
            return kComputerMatchFile;
        case 1:
            return kTwoPlayerMatchFile;
        default:
            // A model name is a puzzle file's base name: it never leaves the folder.
            assert(modelName.find('/') == std::string::npos);
            return modelName + kPuzzleMatchSuffix;
    }
}

std::string SaveFileManager::getDataFileSrc(const std::string& modelName) const {
    return writableDir() + getDataFileSrc_v2(modelName);
}

std::string SaveFileManager::getCurDataInfoFile() const {
    return writableDir() + kComputerMatchFile;
}

std::string SaveFileManager::getPlayersDataFile() const {
    return writableDir() + kTwoPlayerMatchFile;
}

// A file that is there but cannot be opened for reading counts as absent.
bool SaveFileManager::isFileExist(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool SaveFileManager::isChessDataFileExist(const std::string& modelName) const {
    return isFileExist(getDataFileSrc(modelName));
}

// The reference holds only until matchFile_ is next reset or replaced, so use it at once and do
// not store it.
MatchFile& SaveFileManager::openMatchFile(const std::string& path) {
    if (!matchFile_ || matchFile_->path() != path) {
        matchFile_.reset();  // the old file's pending save is written first
        matchFile_ = std::make_unique<MatchFile>(path);
    }
    return *matchFile_;
}

void SaveFileManager::saveMatchSnapshot(const std::string& modelName, const _st_play_info& info) {
    openMatchFile(getDataFileSrc(modelName)).write(buildMatchPayload(info));
    // Clearing this lets SelLevelLayer ask about the saved match when another level is picked.
    g_bNewGame = false;
}

SaveFileManager::MatchLoad SaveFileManager::loadMatchSnapshot(const std::string& modelName,
                                                              _st_play_info& info) {
    const std::string path = getDataFileSrc(modelName);
    if (!isFileExist(path)) return MatchLoad::Missing;
    // Letting go of the open MatchFile writes its pending save, so the read below sees the latest
    // one.
    deleteFileFD();
    MatchFile& file = openMatchFile(path);
    std::vector<unsigned char> payload;
    std::string why;
    const MatchFile::ReadResult read = file.read(payload, why);
    // The file can disappear between the existence test and the read, so Missing is possible here
    // too.
    if (read == MatchFile::ReadResult::Missing) return MatchLoad::Missing;
    if (read == MatchFile::ReadResult::Ok && parseMatchPayload(payload, info, why)) {
        return MatchLoad::Applied;
    }
    deleteFileFD();
    info = _st_play_info{};
    const std::string name = getDataFileSrc_v2(modelName);
    // Kept for inspection, and out of the way so the next match starts clean.
    const bool kept = engine::FileUtils::getInstance()->renameFile(path, path + ".bad");
    engine::logError("match save " + name + " not resumed: " + why +
                     (kept ? "; kept as " + name + ".bad" : "; could not be kept aside"));
    return MatchLoad::Rejected;
}

void SaveFileManager::removeChessDataFile(const std::string& modelName) {
    // This comes before the removal: a save still pending would otherwise be written later and
    // bring the file back.
    deleteFileFD();
    const std::string path = getDataFileSrc(modelName);
    if (isFileExist(path)) engine::FileUtils::getInstance()->removeFile(path);
}

void SaveFileManager::deleteFileFD() {
    matchFile_.reset();
}

std::string SaveFileManager::getNextFileFromCurData(engine::Node* layer) {
    const NextPuzzleFileHook& hook = nextPuzzleHook();
    return hook ? hook(layer, current_) : std::string();
}

void SaveFileManager::setNextPuzzleFileHook(NextPuzzleFileHook hook) {
    nextPuzzleHook() = std::move(hook);
}
