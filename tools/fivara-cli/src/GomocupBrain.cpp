#include "GomocupBrain.h"

#include <cctype>
#include <cstring>
#include <istream>
#include <ostream>

#include "CliParse.h"
#include "ai/Think.h"
#include "board/LineMeasure.h"

namespace {

constexpr unsigned char kOwn = kWhiteCell;
constexpr unsigned char kOpponent = kBlackCell;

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

// "x,y" or "x,y,f", blanks allowed around the numbers.
bool parseNumbers(std::string_view text, int count, int* values) {
    std::string compact;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    }
    return parseCliIntList(compact, count, values);
}

}  // namespace

GomocupBrain::GomocupBrain(int level) : level_(level) {}

void GomocupBrain::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        if (!handle(line, out)) return;
    }
}

void GomocupBrain::startBoard() {
    std::memset(cells_, 0, sizeof(cells_));
    last_ = STC_REGRET{7, 7, kEmptyCell};
    started_ = true;
}

bool GomocupBrain::place(int x, int y, unsigned char colour) {
    if (!PtInBroad(x, y) || cells_[x][y] != kEmptyCell) return false;
    cells_[x][y] = colour;
    last_ = STC_REGRET{x, y, colour};
    return true;
}

void GomocupBrain::answerMove(std::ostream& out) {
    bool empty = true;
    for (const auto& column : cells_) {
        for (unsigned char cell : column) empty = empty && cell == kEmptyCell;
    }
    int x = 7;
    int y = 7;
    // As in a match: the first stone on an empty board goes to the centre.
    if (!empty) {
        const ThinkResult r = runThink(level_, last_.col, last_.row, last_.colour, cells_);
        if (!r.bContinue) {
            out << "ERROR no empty cell left" << std::endl;
            return;
        }
        x = r.column;
        y = r.row;
    }
    place(x, y, kOwn);
    out << x << ',' << y << std::endl;
}

void GomocupBrain::boardLine(std::string_view line) {
    int v[3];
    if (!parseNumbers(line, 3, v) || v[2] < 1 || v[2] > 3) {
        boardError_ = true;
        return;
    }
    if (v[2] == 3) return;  // a mark of continuous games, not a stone
    if (!place(v[0], v[1], v[2] == 1 ? kOwn : kOpponent)) boardError_ = true;
}

bool GomocupBrain::handle(std::string_view rawLine, std::ostream& out) {
    const std::string_view line = trim(rawLine);
    if (line.empty()) return true;
    if (inBoard_) {
        if (upper(line) != "DONE") {
            boardLine(line);
            return true;
        }
        inBoard_ = false;
        if (boardError_) {
            out << "ERROR bad BOARD line" << std::endl;
        } else {
            answerMove(out);
        }
        return true;
    }
    const size_t space = line.find_first_of(" \t");
    const std::string command = upper(line.substr(0, space));
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
    int v[2];
    if (command == "END") return false;
    if (command == "INFO") return true;
    if (command == "ABOUT") {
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
    } else if (!started_ && (command == "BEGIN" || command == "TURN" || command == "BOARD" ||
                             command == "TAKEBACK")) {
        out << "ERROR no START yet" << std::endl;
    } else if (command == "BEGIN") {
        answerMove(out);
    } else if (command == "TURN") {
        if (parseNumbers(rest, 2, v) && place(v[0], v[1], kOpponent)) {
            answerMove(out);
        } else {
            out << "ERROR TURN needs an empty cell x,y" << std::endl;
        }
    } else if (command == "BOARD") {
        std::memset(cells_, 0, sizeof(cells_));
        last_ = STC_REGRET{7, 7, kEmptyCell};
        inBoard_ = true;
        boardError_ = false;
    } else if (command == "TAKEBACK") {
        if (parseNumbers(rest, 2, v) && PtInBroad(v[0], v[1]) && cells_[v[0]][v[1]] != 0) {
            cells_[v[0]][v[1]] = kEmptyCell;
            out << "OK" << std::endl;
        } else {
            out << "ERROR TAKEBACK needs a stone x,y" << std::endl;
        }
    } else {
        out << "UNKNOWN command " << command << std::endl;
    }
    return true;
}
