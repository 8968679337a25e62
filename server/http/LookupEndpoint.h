#pragma once
// The small HTTP endpoint that the game's gateway lookup fetches beside the
// name resolver: GET (or HEAD) /<file name>.dat answers the disguised
// address of the gateway host (protocol/LookupFile.h); every other path is
// 404. One request per connection, a request head of at most 8 KiB, and a
// time-out for the whole exchange. Event-loop thread only.
#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>

#include <asio.hpp>

namespace server {

class LookupConnection;

class LookupEndpoint {
  public:
    LookupEndpoint(asio::io_context& loop, std::string path, std::string body,
                   std::chrono::milliseconds timeout);
    ~LookupEndpoint();

    // `token` is kept while the connection is open (the per-address count).
    void accept(asio::ip::tcp::socket socket, std::shared_ptr<void> token = nullptr);
    void closeAll();
    size_t size() const { return open_.size(); }

    // The answer to one request head (status line, headers and body).
    std::string answer(const std::string& head) const;

  private:
    friend class LookupConnection;
    void forget(uint64_t id) {
        tokens_.erase(id);
        open_.erase(id);
    }

    asio::io_context& loop_;
    std::string path_;
    std::string body_;
    std::chrono::milliseconds timeout_;
    std::unordered_map<uint64_t, std::shared_ptr<LookupConnection>> open_;
    std::unordered_map<uint64_t, std::shared_ptr<void>> tokens_;
    uint64_t lastId_ = 0;
};

}  // namespace server
