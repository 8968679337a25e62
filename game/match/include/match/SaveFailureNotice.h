#pragma once
// A write of the game's files that fails (a read-only data folder, a full
// disk) loses what the player did since the last good one: the player is
// told, once a launch, by a toast. Every later save still tries to write.

// Starts watching the writes and arms the notice again (the launch calls it).
void watchWriteFailures();
