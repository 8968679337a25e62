#include "online/GameCreator.h"

#include "engine/Director.h"
#include "online/OnlineCache.h"
#include "protocol/Defaults.h"
#include "protocol/Hall.h"

GameCreator* GameCreator::getInstance() {
    static GameCreator instance;
    return &instance;
}

int GameCreator::enterGame() {
    OnlineCache& cache = onlineCache();
    if (cache.getCurrentGame() != protocol::kDefaultGameId || !factory_) return 0;
    const protocol::room_info* room = cache.getCurrentRoom();
    const bool friendTable = room && room->roomType == protocol::room_info::kFriendRoomType;
    engine::RefPtr<engine::Scene> scene = factory_(friendTable);
    if (!scene) return 0;
    engine::Director::getInstance()->replaceScene(scene);
    return 1;
}
