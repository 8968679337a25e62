// The shipped puzzle files: each loads through the game's parser and its
// main line passes every proof again; each is made again from the game and
// move the index names and must come out byte for byte. (Which positions
// the generator picks out of its thousands of games is checked by running
// it whole, `puzzlegen generate --check`; under the sanitizers that takes
// far too long for a test.)
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Generator.h"
#include "Shipped.h"
#include "ai/Random.h"

namespace {

GeneratorSettings committedSettings() {
    GeneratorSettings s;
    std::string error;
    EXPECT_TRUE(readSettingsFile(PUZZLEGEN_SETTINGS, s, error)) << error;
    return s;
}

TEST(ShippedPuzzlesTest, EveryFileLoadsAndProves) {
    const GeneratorSettings s = committedSettings();
    VcfSearch vcf(s.searchNodes);
    for (const std::string& problem : checkCollections(s, PUZZLEGEN_SHIPPED_DIR, vcf))
        ADD_FAILURE() << problem;
}

TEST(ShippedPuzzlesTest, IndexCoversEveryFile) {
    const GeneratorSettings s = committedSettings();
    std::vector<IndexEntry> index;
    std::string error;
    ASSERT_TRUE(readIndex(PUZZLEGEN_INDEX, index, error)) << error;
    size_t expected = 0;
    for (const auto& c : s.collections) expected += static_cast<size_t>(c.puzzles);
    EXPECT_EQ(index.size(), expected);
}

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
}

TEST(ShippedPuzzlesTest, EachIsMadeAgainFromItsGame) {
    const GeneratorSettings s = committedSettings();
    std::vector<IndexEntry> index;
    std::string error;
    ASSERT_TRUE(readIndex(PUZZLEGEN_INDEX, index, error)) << error;
    VcfSearch vcf(s.searchNodes);
    for (const IndexEntry& e : index) {
        const std::string path = puzzlePath(PUZZLEGEN_SHIPPED_DIR, e.collection, e.number);
        ThreatBoard start;
        ASSERT_TRUE(replayPosition(s, e.source, start)) << path;
        std::string why;
        const std::vector<int> line = makeMainLine(s, start, e.moves, vcf, why);
        ASSERT_FALSE(line.empty()) << path << ": " << why;
        EXPECT_EQ(puzzleBytes(start, line), fileBytes(path)) << path;
    }
    setRandomFixed(false);
}

}  // namespace
