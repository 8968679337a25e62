#pragma once
// Parsing of fivara-cli arguments. Every parser returns false on malformed
// input and leaves its outputs unspecified.

#include <string_view>

#include "board/BoardTypes.h"

bool parseCliInt(std::string_view text, int& value);
// An int in [low, high].
bool parseCliInt(std::string_view text, int low, int high, int& value);
// A board coordinate 0..14.
bool parseCliCoordinate(std::string_view text, int& value);
// "A,B" or "A,B,C" of ints (no blanks); `count` is 2 or 3.
bool parseCliIntList(std::string_view text, int count, int* values);
