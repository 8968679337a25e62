#pragma once
// Threat chains: a shape at an empty cell, then one or more moves along
// other lines, each to an empty cell of the moving shape, and a final shape
// on yet another line. A chain that closes answers its end cell (point end)
// or the cell its last moving shape points to (follow-up end). All work on
// the working grid as it is; each returns 1 on success and 0 otherwise.

int wisdomone1();
int wisdomone2(int x, int y);
int wisdomone3(int x, int y);

int wisdomtwo1();
int wisdomtwo2(int x, int y);
int wisdomtwo3(int x, int y);
int wisdomtwo4(int x, int y);

int wisdomfive1();
int wisdomfive2(int x, int y);
int wisdomfive3(int x, int y);
int wisdomfive4(int x, int y);
int wisdomfive5(int x, int y);

int wisdomthree1();
int wisdomthree2(int x, int y);
int wisdomthree3(int x, int y);

int wisdomfour1();
int wisdomfour2(int x, int y);
int wisdomfour3(int x, int y);
int wisdomfour4(int x, int y);

int wisdomgoufive1();
int wisdomgoufive2(int x, int y);
int wisdomgoufive3(int x, int y);
int wisdomgoufive4(int x, int y);
int wisdomgoufive5(int x, int y);

int wisdomsee1();
int wisdomsee2(int x, int y);
