/*
 * Gives callers one shared LobbyServices: the installed one, or else a HallLobbyServices built on
 * first use.
 */
#include "lobby/LobbyServices.h"

#include "lobby/HallLobbyServices.h"

namespace lobby {

namespace {
LobbyServices* installed = nullptr;
}  // namespace

LobbyServices& services() {
    if (installed) return *installed;
    static HallLobbyServices session;
    return session;
}

// Ownership stays with the caller; null brings the default back.
void installServices(LobbyServices* services) {
    installed = services;
}

}  // namespace lobby
