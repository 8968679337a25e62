/*
 * Decides which board skin to show: a stored choice holds if some prop slot has its id and a
 * second value of at least 1, otherwise skin 0 is used.
 */
#include "online/BoardSkinStore.h"

#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "protocol/Store.h"

int boardSkinInUse(int storedSkin) {
    const protocol::_user_buy_info_get* props =
        SaveUserInfoModule::getInstance()->getUserPropInfo();
    // Without prop info there is nothing to check against, so the choice stands.
    if (!props || storedSkin == 0) return storedSkin;
    const uint32_t wanted = static_cast<uint32_t>(protocol::kBoardSkinPropBase + storedSkin);
    for (size_t i = 0; i < protocol::kPropSlots; ++i)
        if (props->propIds[i] == wanted && props->secondValues[i] >= 1) return storedSkin;
    return 0;
}
