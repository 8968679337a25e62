/*
 * Until a cell is answered, the shared answer reads as (0, 0).
 */
#include "PatternState.h"

int wisex = 0;
int wisey = 0;
int Onelineflag = 0;
int Count = 0;
int Precount = 0;
int Win = 0;
int Fail = 0;
