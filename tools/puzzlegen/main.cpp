// puzzlegen: makes, checks and shows the puzzle files.
//
//   puzzlegen generate --settings FILE --out DIR [--index FILE] [--check]
//       plays the games of the settings and writes DIR/<collection>/<n>.dat
//       (and the index); with --check writes nothing and reports every file
//       of DIR that differs from what it would write.
//   puzzlegen prove --settings FILE --dir DIR
//       loads every puzzle of DIR through the game's parser and proves it.
//   puzzlegen show FILE
//       the position with its numbered cells.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Generator.h"
#include "Shipped.h"
#include "board/BoardString.h"

namespace {

using Args = std::map<std::string, std::string>;

// --name value pairs and bare --flags; false on anything else.
bool parseArgs(int argc, char** argv, int from, Args& args) {
    for (int i = from; i < argc; ++i) {
        const std::string word = argv[i];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (word.rfind("--", 0) != 0) return false;
        // A word counts as a bare flag when it is the last one or when another option follows.
        // "--check --out d" stores "" for --check and "d" for --out. A value may begin with one
        // dash but not with two.
        const bool flag = i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0;
        // The increment consumes the value, so that the loop does not take it for the next option.
        // An option given twice keeps its last value.
        args[word] = flag ? "" : argv[++i];
    }
    return true;
}

// Returns the exit status for a wrong call, so callers can print the help and leave in one
// statement. Status 1 is kept for work that was started and failed or found differences.
int usage() {
    std::cerr << "usage: puzzlegen generate --settings FILE --out DIR [--index FILE] [--check]\n"
                 "       puzzlegen prove --settings FILE --dir DIR\n"
                 "       puzzlegen show FILE\n";
    return 2;
}

bool loadSettings(const Args& args, GeneratorSettings& settings) {
    const auto it = args.find("--settings");
    std::string error;
    // Without --settings the reader is not called and error stays empty, which selects the general
    // message; otherwise the reader's own text is shown.
    if (it == args.end() || !readSettingsFile(it->second, settings, error)) {
        std::cerr << "puzzlegen: " << (error.empty() ? "--settings FILE is required" : error)
                  << '\n';
        return false;
    }
    return true;
}

// A file that cannot be opened reads as an empty vector, so --check reports a missing puzzle as
// differing. Binary mode keeps the bytes free of newline translation.
std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
}

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Creates the collection's directory on first use and does nothing when it exists. This
    // overload throws on failure instead of returning false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Replaces an existing file. If the open fails, the write does nothing and the stream still
    // tests false at the end.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int runGenerate(const Args& args) {
    GeneratorSettings settings;
    if (!loadSettings(args, settings)) return 2;
    const auto out = args.find("--out");
    // A bare --out is stored as "" and is treated like a missing one.
    if (out == args.end() || out->second.empty()) return usage();
    const bool check = args.count("--check") != 0;
    const auto begin = std::chrono::steady_clock::now();
    std::vector<MadePuzzle> puzzles;
    std::string error;
    // Progress and timings go to the error stream. Standard output holds just the puzzle list and
    // the differences, so it does not vary with the speed of the machine.
    const bool ok = generatePuzzles(settings, puzzles, error, [&](const std::string& line) {
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::cerr << "puzzlegen: " << line << " (" << static_cast<int>(s) << " s)\n";
    });
    if (!ok) {
        std::cerr << "puzzlegen: " << error << '\n';
        return 1;
    }
    int differ = 0;
    for (const MadePuzzle& p : puzzles) {
        const std::string path = puzzlePath(out->second, p.collection, p.number);
        const std::vector<unsigned char> bytes = puzzleBytes(p.start, p.line);
        std::cout << p.collection << ' ' << p.number << ": " << p.blackMoves() << " moves, "
                  << p.start.stones() << " stones, game " << p.source.game << " ply "
                  << p.source.ply << (p.source.swapped ? " (colours exchanged)" : "") << '\n';
        // Checking goes on past a difference so that one run names them all, while a failed write
        // stops at once and leaves the files already written in place.
        if (check) {
            if (readBytes(path) != bytes) {
                std::cout << path << " differs\n";
                ++differ;
            }
        } else if (!writeBytes(path, bytes)) {
            std::cerr << "puzzlegen: cannot write " << path << '\n';
            return 1;
        }
    }
    const auto index = args.find("--index");
    // The index is written after all puzzle files have succeeded, and is neither written nor
    // compared under --check.
    if (!check && index != args.end() && !writeIndex(index->second, puzzles)) {
        std::cerr << "puzzlegen: cannot write " << index->second << '\n';
        return 1;
    }
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::cerr << "puzzlegen: " << puzzles.size() << " puzzles in " << s << " s"
              << (check ? ", " + std::to_string(differ) + " differ" : "") << '\n';
    // differ can rise only under --check, so a run that wrote its files ends with 0 here.
    return differ == 0 ? 0 : 1;
}

int runProve(const Args& args) {
    GeneratorSettings settings;
    if (!loadSettings(args, settings)) return 2;
    const auto dir = args.find("--dir");
    if (dir == args.end()) return usage();
    // Uses the same searchNodes setting as generation, so a proof gets the search limit the puzzle
    // was made with.
    VcfSearch vcf(settings.searchNodes);
    const std::vector<std::string> problems = checkCollections(settings, dir->second, vcf);
    for (const std::string& p : problems) std::cout << p << '\n';
    std::cout << (problems.empty() ? "every puzzle proved\n" : "problems found\n");
    // Any reported problem turns into status 1, so a script can rely on the exit status without
    // reading the text.
    return problems.empty() ? 0 : 1;
}

int runShow(const std::string& path) {
    ThreatBoard start;
    std::vector<int> line;
    std::string why;
    if (!loadPuzzleLine(path, start, line, why)) {
        std::cerr << "puzzlegen: " << path << ": " << why << '\n';
        return 1;
    }
    // Shows the board before the first move; the moves of the line are listed below it and are not
    // placed.
    std::cout << boardToDiagram(start.cells());
    for (size_t i = 0; i < line.size(); ++i) {
        // The line starts with Black, so even indices are Black's. Numbers count from 1: index 0
        // prints as "1 Black x,y" and index 1 as "2 White x,y".
        std::cout << i + 1 << (i % 2 == 0 ? " Black " : " White ") << cellX(line[i]) << ','
                  << cellY(line[i]) << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    // Handled before parseArgs, which would refuse a plain file name because it lacks the leading
    // dashes.
    if (command == "show") return argc == 3 ? runShow(argv[2]) : usage();
    Args args;
    if (!parseArgs(argc, argv, 2, args)) return usage();
    if (command == "generate") return runGenerate(args);
    if (command == "prove") return runProve(args);
    return usage();
}
