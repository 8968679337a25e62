#pragma once
// Switching to another account: what the caches hold about the previous one
// (login replies, records, table players, props, the current room and the
// friend table) is dropped, so no screen or request of the next account can
// read it. The lobby's room list, the store's prices, the chosen game and
// the run's friend-action counters are not the account's and stay.
//
// Main thread only.

void clearOnlineAccountData();
