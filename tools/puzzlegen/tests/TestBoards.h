#pragma once
// Positions more than one test draws.

// Four-three: a three closed by White along row 7, and two stones of a
// diagonal that the four at (8, 7) turns into an open three. White must
// block at (7, 7); the diagonal's open four then wins. Three moves.
constexpr const char* kFourThree = R"(
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . X . . . . . . . .
    . . . . . . . X . . . . . . .
    . . . O X X X . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .)";

// The same, with a closed three on column 9 as well: its four at (9, 8)
// meets the diagonal, a double four the forbidden-move test refuses.
constexpr const char* kFourThreeAndClosedThree = R"(
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . X . . . . . . . .
    . . . . . . . X . . . . . . .
    . . . O X X X . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . X . . . . .
    . . . . . . . . . X . . . . .
    . . . . . . . . . X . . . . .
    . . . . . . . . . O . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .)";
