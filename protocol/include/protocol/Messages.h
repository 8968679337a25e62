#pragma once
// Every message body of the game server, for code that speaks all of them.
#include "protocol/Body.h"
#include "protocol/Commands.h"
#include "protocol/FriendTable.h"
#include "protocol/Friends.h"
#include "protocol/Gateway.h"
#include "protocol/Hall.h"
#include "protocol/MessageHead.h"
#include "protocol/Session.h"
#include "protocol/Store.h"
#include "protocol/Table.h"
