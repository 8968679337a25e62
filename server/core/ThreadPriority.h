#pragma once
// The server's helper threads (the store, the house thinker) run below the
// event loop, so that where they share a core with it (a server pinned to
// one core, a busy machine) a message never waits behind a result being
// written or a house player's think: the loop takes the core as soon as it
// has work.
namespace server {

// Lowers the calling thread below the thread that started it: off a
// real-time policy to the ordinary one, or else a few steps of niceness.
// Best effort: a refusal leaves the thread as it was.
void runBelowEventLoop();

// For a helper the loop waits on (the store: a move's echo waits for its
// journal write): one step below a real-time loop, so the loop still takes
// the core first but the machine's ordinary work does not come between;
// under the ordinary policy the thread stays as it is.
void runJustBelowEventLoop();

}  // namespace server
