/*
 * Maps ids to the owning pointers; both bulk closes work on copies of those pointers, because
 * Connection::close() calls back into remove().
 */
#include "core/SessionTable.h"

#include <vector>

#include "core/Connection.h"

namespace server {

void SessionTable::add(std::shared_ptr<Connection> c) {
    uint64_t id = c->id();
    // An id already present keeps its old entry, so ids should come from nextId().
    open_.emplace(id, std::move(c));
}

void SessionTable::remove(uint64_t id) {
    open_.erase(id);
}

std::shared_ptr<Connection> SessionTable::find(uint64_t id) const {
    auto it = open_.find(id);
    return it == open_.end() ? nullptr : it->second;
}

void SessionTable::sweep(std::chrono::steady_clock::time_point now) {
    // Closing removes from the map, so the victims are gathered first.
    std::vector<std::pair<std::shared_ptr<Connection>, CloseReason>> due;
    for (auto& [id, c] : open_) {
        CloseReason why;
        if (c->expired(now, why)) due.emplace_back(c, why);
    }
    // The pointer in `due` keeps the connection alive while its own close() erases the table's
    // reference.
    for (auto& [c, why] : due) c->close(why);
}

void SessionTable::closeAll() {
    std::vector<std::shared_ptr<Connection>> all;
    all.reserve(open_.size());
    for (auto& [id, c] : open_) all.push_back(c);
    // One already closed by an earlier handler returns at once.
    for (auto& c : all) c->close(CloseReason::Shutdown);
}

}  // namespace server
