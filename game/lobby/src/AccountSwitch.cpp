/*
 * Forgets both caches' account data, while store prices and the room list stay.
 */
#include "lobby/AccountSwitch.h"

#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"

void clearOnlineAccountData() {
    SaveUserInfoModule::getInstance()->clearUserData();
    SaveSelectGameModule::getInstance()->clearUserData();
}
