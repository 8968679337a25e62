/*
 * Turns each protocol line into changes of one board and at most one answer line. run feeds lines
 * to handle, which carries out the command itself or, while block_ is set, passes the line to
 * blockLine; there entries pile up in entries_ until DONE puts them on the board in order. BEGIN,
 * TURN and a finished BOARD all end in answerMove, which asks chooseBrainMove for a cell and
 * records the brain's own stone. Those three need an earlier START, RECTSTART or RESTART.
 */
#include "GomocupBrain.h"

#include <cctype>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "BoundedLine.h"
#include "BrainMove.h"
#include "CliParse.h"
#include "board/LineMeasure.h"

namespace {

constexpr unsigned char kOwn = kWhiteCell;
constexpr unsigned char kOpponent = kBlackCell;

// The rule bits of INFO rule.
constexpr int kRuleContinuous = 2;
constexpr int kRuleRenju = 4;
// The mask is 6, so rules 0, 2, 4 and 6 are playable; rule 9 leaves bits 8 and 1 outside it and is
// refused.
constexpr int kPlayableRules = kRuleContinuous | kRuleRenju;

// How much of an unknown command its answer repeats.
constexpr std::size_t kEchoLength = 24;

// The casts to unsigned char matter: isspace is undefined for a negative char, which a byte above
// 127 can be.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The start of outside text, safe to print on one answer line.
std::string shortEcho(std::string_view s) {
    std::string echo;
    // At most 24 characters and the three dots come back, so 3000 letters give an answer of
    // bounded length.
    for (char c : s.substr(0, kEchoLength)) {
        echo += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    if (s.size() > kEchoLength) echo += "...";
    return echo;
}

// The first word of `s` and the trimmed rest.
std::pair<std::string_view, std::string_view> splitWord(std::string_view s) {
    // Expects `s` already trimmed, since a leading blank would give an empty first word. "TURN
    // 7,8" gives "TURN" and "7,8".
    const size_t space = s.find_first_of(" \t");
    if (space == std::string_view::npos) return {s, std::string_view()};
    return {s.substr(0, space), trim(s.substr(space))};
}

// "x,y" or "x,y,f", blanks allowed around the numbers.
bool parseNumbers(std::string_view text, int count, int* values) {
    std::string compact;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    }
    return parseCliIntList(compact, count, values);
}

}  // namespace

GomocupBrain::GomocupBrain(int level) : level_(level) {
    // boardEntry stops at kBoardCells entries and clear() keeps the capacity, so the list never
    // has to grow again.
    entries_.reserve(kBoardCells);
}

void GomocupBrain::run(std::istream& in, std::ostream& out) {
    std::string line;
    line.reserve(kMaxLineLength);
    for (;;) {
        const LineRead read = readBoundedLine(in, line, kMaxLineLength);
        if (read == LineRead::End) return;
        if (read == LineRead::TooLong) {
            handleTooLong(out);
        } else if (!handle(line, out)) {
            return;
        }
    }
}

void GomocupBrain::clearBoard() {
    std::memset(cells_, 0, sizeof(cells_));
    last_ = STC_REGRET{7, 7, kEmptyCell};
}

// The rule state is left alone on purpose: INFO rule may come before START and must still hold for
// the new board.
void GomocupBrain::startBoard() {
    clearBoard();
    started_ = true;
}

bool GomocupBrain::place(int x, int y, unsigned char colour) {
    // The range test has to come first, because x and y come straight from the input and index
    // cells_. A refused stone leaves both the board and last_ unchanged.
    if (!PtInBroad(x, y) || cells_[x][y] != kEmptyCell) return false;
    cells_[x][y] = colour;
    last_ = STC_REGRET{x, y, colour};
    return true;
}

int GomocupBrain::stoneCount() const {
    int stones = 0;
    for (const auto& column : cells_) {
        for (unsigned char cell : column) stones += cell != kEmptyCell;
    }
    return stones;
}

void GomocupBrain::answerMove(std::ostream& out) {
    // Callers have already put the opponent's stone or the whole BOARD on the board, so only the
    // brain's move is withheld. Clearing the rule lets the next request be played.
    if (unplayableRule_) {
        out << "ERROR rule " << *unplayableRule_
            << " is not supported: free-style and renju games only, continuous or not" << std::endl;
        unplayableRule_.reset();
        return;
    }
    BrainMoveRequest request;
    request.level = level_;
    request.last = last_;
    // Counted before the brain's stone is added: on an empty board 0 is even and the brain is
    // Black; after one opponent's stone it is White.
    request.brainIsForbiddenBlack = renju_ && stoneCount() % 2 == 0;
    int x = 7;
    int y = 7;
    switch (chooseBrainMove(request, cells_, x, y)) {
        case BrainMoveResult::Found:
            place(x, y, kOwn);
            // endl flushes, which a manager waiting at the other end of a pipe needs before it can
            // go on.
            out << x << ',' << y << std::endl;
            break;
        case BrainMoveResult::NoEmptyCell:
            out << "ERROR no empty cell left" << std::endl;
            break;
        case BrainMoveResult::OnlyForbiddenCells:
            out << "ERROR every empty cell is forbidden to Black" << std::endl;
            break;
    }
}

void GomocupBrain::setRule(std::string_view value) {
    int rule = 0;
    if (!parseCliInt(value, rule)) return;  // ignored, as any INFO the brain cannot read
    // Set even when the rule is refused, because play goes on after the one ERROR: rule 5 is
    // reported, then played with the renju test on.
    renju_ = (rule & kRuleRenju) != 0;
    if ((rule & ~kPlayableRules) != 0) {
        unplayableRule_ = rule;
    } else {
        unplayableRule_.reset();
    }
}

void GomocupBrain::boardEntry(std::string_view line) {
    int v[3];
    // Only the count, the field and the number of entries are checked here; place checks the
    // coordinates at DONE. Errors are remembered, not answered, so that the block still gets a
    // single answer.
    if (!parseNumbers(line, 3, v) || v[2] < 1 || v[2] > 3 || entries_.size() == kBoardCells) {
        blockError_ = true;
        return;
    }
    entries_.push_back(BoardEntry{v[0], v[1], v[2]});
}

bool GomocupBrain::placeBoardEntries() {
    clearBoard();
    // The brain makes move number n (from 0) next; under renju move i is the
    // brain's when it has the same parity.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const BoardEntry& e = entries_[i];
        bool own = e.field == 1;
        // With n = 9 and i = 5 the difference is 4, so the stone is the brain's; at i = 4 it is 5,
        // the opponent's.
        if (e.field == 3) own = renju_ && (n - i) % 2 == 0;
        if (!place(e.x, e.y, own ? kOwn : kOpponent)) {
            // A bad or repeated cell empties the board, so no half-placed position stays behind.
            clearBoard();
            return false;
        }
    }
    return true;
}

void GomocupBrain::finishBlock(std::ostream& out) {
    const Block block = block_;
    // Leaves the block before answering, so the next line is read as a command whatever the
    // outcome.
    block_ = Block::None;
    if (block == Block::SwapTwoBoard) {
        out << "UNKNOWN SWAP2BOARD: swap2 openings are not supported" << std::endl;
    } else if (!started_) {
        out << "ERROR no START yet" << std::endl;
    } else if (blockError_ || !placeBoardEntries()) {
        out << "ERROR bad BOARD line" << std::endl;
    } else {
        answerMove(out);
    }
}

bool GomocupBrain::blockLine(std::string_view line, std::ostream& out) {
    // The whole line must be the word: "DONE 1" counts as an entry, and in a BOARD it spoils the
    // block.
    const std::string word = upper(line);
    if (word == "END") return false;
    if (word == "DONE") {
        finishBlock(out);
    } else if (block_ == Block::Board) {
        boardEntry(line);
    }
    return true;
}

void GomocupBrain::handleTooLong(std::ostream& out) {
    if (block_ == Block::None) {
        out << "ERROR line longer than " << kMaxLineLength << " characters" << std::endl;
    } else {
        blockError_ = true;
    }
}

bool GomocupBrain::handle(std::string_view rawLine, std::ostream& out) {
    const std::string_view line = trim(rawLine);
    if (line.empty()) return true;
    // Must come before the command dispatch, or lines such as "7,7,1" would be answered as unknown
    // commands.
    if (block_ != Block::None) return blockLine(line, out);
    const auto [word, rest] = splitWord(line);
    const std::string command = upper(word);
    int v[2];
    if (command == "END") return false;
    if (command == "INFO") {
        const auto [key, value] = splitWord(rest);
        if (upper(key) == "RULE") setRule(value);
    } else if (command == "ABOUT") {
        out << "name=\"fivara\", version=\"1.0\", author=\"Fivara team\"" << std::endl;
    } else if (command == "START") {
        int size = 0;
        if (parseCliInt(rest, size) && size == kBoardSize) {
            startBoard();
            out << "OK" << std::endl;
        } else {
            out << "ERROR only 15x15 boards are supported" << std::endl;
        }
    } else if (command == "RECTSTART") {
        if (parseNumbers(rest, 2, v) && v[0] == kBoardSize && v[1] == kBoardSize) {
            startBoard();
            out << "OK" << std::endl;
        } else {
            out << "ERROR only 15x15 boards are supported" << std::endl;
        }
    } else if (command == "RESTART") {
        startBoard();
        out << "OK" << std::endl;
    } else if (command == "BOARD" || command == "SWAP2BOARD") {
        // Answered once, at DONE.
        block_ = command == "BOARD" ? Block::Board : Block::SwapTwoBoard;
        blockError_ = false;
        entries_.clear();
    } else if (!started_ && (command == "BEGIN" || command == "TURN" || command == "TAKEBACK")) {
        out << "ERROR no START yet" << std::endl;
    } else if (command == "BEGIN") {
        answerMove(out);
    } else if (command == "TURN") {
        if (parseNumbers(rest, 2, v) && place(v[0], v[1], kOpponent)) {
            answerMove(out);
        } else {
            out << "ERROR TURN needs an empty cell x,y" << std::endl;
        }
    } else if (command == "TAKEBACK") {
        // PtInBroad guards the cells_ lookup after it, so the order of these tests must stay.
        if (parseNumbers(rest, 2, v) && PtInBroad(v[0], v[1]) && cells_[v[0]][v[1]] != 0) {
            cells_[v[0]][v[1]] = kEmptyCell;
            out << "OK" << std::endl;
        } else {
            out << "ERROR TAKEBACK needs a stone x,y" << std::endl;
        }
    } else {
        out << "UNKNOWN command " << shortEcho(command) << std::endl;
    }
    return true;
}
