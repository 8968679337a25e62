/*
 * Makes the table or lobby scene through a factory and gives it to the Director as the next scene.
 * A missing factory or a null scene leaves the current scene in place and is reported as 0 or
 * false.
 */
#include "online/GameCreator.h"

#include "engine/Director.h"
#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "protocol/Defaults.h"
#include "protocol/Hall.h"

GameCreator* GameCreator::getInstance() {
    static GameCreator instance;
    return &instance;
}

int GameCreator::enterGame() {
    if (SaveSelectGameModule::getInstance()->getCurrentGame() != protocol::kDefaultGameId ||
        !factory_) {
        returnToTable_ = false;  // no table takes it, so no later one may
        return 0;
    }
    const protocol::room_info* room = SaveSelectGameModule::getInstance()->getCurrentRoom();
    // Without a current room the table is made as an ordinary one.
    const bool friendTable = room && room->roomType == protocol::room_info::kFriendRoomType;
    engine::RefPtr<engine::Scene> scene = factory_(friendTable);
    if (!scene) {
        // The pending return is dropped here too, so that it cannot carry over to a later table.
        returnToTable_ = false;
        return 0;
    }
    engine::Director::getInstance()->replaceScene(scene);
    return 1;
}

bool GameCreator::enterLobby() {
    if (!lobby_) return false;
    engine::RefPtr<engine::Scene> scene = lobby_();
    if (!scene) return false;
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}
