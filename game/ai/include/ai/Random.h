#pragma once
// The engines' source of chance: the processor time used so far, modulo n.
// Tools and tests fix it to 0 so that runs can be compared.

// 0 to n - 1; n must be positive.
int Random(int n);

// With `fixed` set, Random returns 0 from then on.
void setRandomFixed(bool fixed);
bool isRandomFixed();
