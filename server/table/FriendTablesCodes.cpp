// Friend-table codes among several servers: each code belongs to one table
// on one server, and a join by a code held on another server is told so
// (0xB11C result 3), for the game to go there.
#include "core/Connection.h"
#include "core/Log.h"
#include "front/Replies.h"
#include "table/FriendTables.h"

namespace server {

void FriendTables::drawCode(int tries, std::function<void(std::optional<std::string>)> done) {
    std::string code = newCode();
    if (!claim_) {
        done(std::move(code));
        return;
    }
    claim_(code, [this, tries, code, done = std::move(done)](bool claimed) {
        if (claimed) {
            done(code);
        } else if (tries > 1) {
            drawCode(tries - 1, done);
        } else {
            logLine("friend table: no free code after drawing again and again");
            done(std::nullopt);
        }
    });
}

void FriendTables::joinElsewhere(Connection& c, uint32_t userId, const std::string& code) {
    std::weak_ptr<Connection> peer = c.weak_from_this();
    elsewhere_(code, [this, peer, userId, code](bool there) {
        auto c = peer.lock();
        Session* s = c && c->open() ? sessions_.find(*c) : nullptr;
        if (!s || s->userId != userId) return;
        // The code is the peer's text.
        logLine("game #%llu user %u: friend table %s %s", idOf(*c), userId,
                logSafe(code).c_str(), there ? "is on another server" : "is no table");
        refuse(*c, userId, code, 0,
               there ? protocol::FriendDeskRefused::kElsewhere : protocol::FriendDeskRefused::kNoSuchTable);
    });
}

std::vector<std::string> FriendTables::codes() const {
    std::vector<std::string> out;
    out.reserve(byCode_.size());
    for (const auto& [code, desk] : byCode_) out.push_back(code);
    return out;
}

}  // namespace server
