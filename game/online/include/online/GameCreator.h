#pragma once
// Chooses the table scene when the user enters a table: after entering a
// room, creating or joining a friend table, or learning at login that the
// user is still at a table; and opens a new lobby when the user leaves it.
//
// Main thread only.

#include <functional>
#include <utility>

#include "engine/Ref.h"
#include "engine/Scene.h"

class GameCreator {
  public:
    // Makes the table scene; friendTable is true for a room of type 4.
    using SceneFactory = std::function<engine::RefPtr<engine::Scene>(bool friendTable)>;
    using LobbyFactory = std::function<engine::RefPtr<engine::Scene>()>;

    static GameCreator* getInstance();

    // For the current game 3 (this game): replaces the running scene by the
    // friend-table scene when the current room is of type 4, by the
    // public-table scene otherwise, and returns 1. Any other game, or no
    // table scene registered, or a factory that makes none: 0, and nothing
    // happens.
    int enterGame();

    // The table screens register how they are made.
    void setTableSceneFactory(SceneFactory factory) { factory_ = std::move(factory); }

    // Replaces the running scene by a new lobby scene; false, and nothing
    // happens, while no lobby is registered or its factory makes none.
    bool enterLobby();
    void setLobbySceneFactory(LobbyFactory factory) { lobby_ = std::move(factory); }

    // After a login the server said the user still plays at a table: the
    // table scene that opens next asks the server for that game (0xC007)
    // instead of starting empty. Taking the mark clears it.
    void setReturnToTable(bool pending) { returnToTable_ = pending; }
    bool takeReturnToTable() { return std::exchange(returnToTable_, false); }

  private:
    SceneFactory factory_;
    LobbyFactory lobby_;
    bool returnToTable_ = false;
};
