/*
 * Parses the settings text one line at a time: readLine separates collections from keys, readKey
 * chooses the field and its range, and the small readers check count and bounds. A false from any
 * of them travels up to parseSettings, which adds the line number. A repeated key replaces the
 * earlier value, while collections add up in file order.
 */
#include "Settings.h"

#include <fstream>
#include <sstream>

#include "ai/Think.h"

namespace {

// Reads every number of `values` into `out` (at least `least`, at most
// `most`), each within [lo, hi].
template <typename T>
bool readNumbers(std::istringstream& values, std::vector<T>& out, size_t least, size_t most, T lo,
                 T hi) {
    T v{};
    while (values >> v) {
        if (v < lo || v > hi) return false;
        out.push_back(v);
    }
    // The loop ends at the first failed read, and only running out of text sets eof there: in "7
    // z" the z stops it early, so the line is refused.
    return values.eof() && out.size() >= least && out.size() <= most;
}

template <typename T>
bool readOne(std::istringstream& values, T& target, T lo, T hi) {
    std::vector<T> v;
    if (!readNumbers(values, v, 1, 1, lo, hi)) return false;
    target = v[0];
    return true;
}

bool readPair(std::istringstream& values, int& a, int& b, int lo, int hi) {
    std::vector<int> v;
    // The count is tested first, so v[0] and v[1] exist when they are compared; equal ends are
    // allowed.
    if (!readNumbers(values, v, 2, 2, lo, hi) || v[0] > v[1]) return false;
    a = v[0];
    b = v[1];
    return true;
}

bool readCollection(std::istringstream& words, GeneratorSettings& s) {
    CollectionSettings c;
    if (!(words >> c.name)) return false;
    std::vector<int> v;
    // For "primary 9 2 3" v is 9, 2, 3: nine puzzles, each won in two to three moves.
    if (!readNumbers(words, v, 3, 3, 1, 1000) || v[1] < 2 || v[1] > v[2]) return false;
    c.puzzles = v[0];
    c.minMoves = v[1];
    c.maxMoves = v[2];
    s.collections.push_back(c);
    return true;
}

bool readKey(const std::string& key, std::istringstream& values, GeneratorSettings& s) {
    // T is deduced from the field and both bounds, so a long long field needs ll literals to
    // compile.
    if (key == "seed") return readOne(values, s.seed, 0ll, 0x7FFFFFFFFFFFFFFFll);
    if (key == "games") return readOne(values, s.games, 1, 1000000);
    if (key == "levels") {
        s.levels.clear();
        return readNumbers(values, s.levels, 1, 16, kMinAILevel, kMaxAILevel);
    }
    if (key == "opening_stones") return readPair(values, s.openingMin, s.openingMax, 0, 20);
    if (key == "random_move_per_mille") return readOne(values, s.randomPerMille, 0, 1000);
    if (key == "stones") return readPair(values, s.minStones, s.maxStones, 0, 225);
    if (key == "max_moves") return readOne(values, s.maxMoves, 2, 100);
    if (key == "search_nodes") return readOne(values, s.searchNodes, 1ll, 1000000000ll);
    if (key == "line_tries") return readOne(values, s.lineTries, 1ll, 1000000000ll);
    if (key == "ai_level") return readOne(values, s.aiLevel, kMinAILevel, kMaxAILevel);
    return false;
}

bool readLine(const std::string& line, GeneratorSettings& s) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) return true;  // blank
    if (first == "collection") return readCollection(words, s);
    std::string equals;
    // The equals sign must stand as a word of its own: "games=6000" is read as one word and
    // refused.
    if (!(words >> equals) || equals != "=") return false;
    return readKey(first, words, s);
}

}  // namespace

bool parseSettings(const std::string& text, GeneratorSettings& settings, std::string& error) {
    // Filled apart from the caller's settings and copied over only at the end, so a failed parse
    // leaves those untouched.
    GeneratorSettings s;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line; a line that is all
        // comment becomes blank and passes.
        line = line.substr(0, line.find('#'));
        if (!readLine(line, s)) {
            error = "settings line " + std::to_string(number) + " not understood: " + line;
            return false;
        }
    }
    // The games key accepts 1 and up, so 0 here means it was absent. The other scalar keys have
    // usable defaults and may be left out.
    if (s.games == 0 || s.levels.empty() || s.collections.empty()) {
        error = "settings need games, levels and at least one collection";
        return false;
    }
    settings = s;
    return true;
}

bool readSettingsFile(const std::string& path, GeneratorSettings& settings, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseSettings(text.str(), settings, error);
}
