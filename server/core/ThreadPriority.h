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

}  // namespace server
