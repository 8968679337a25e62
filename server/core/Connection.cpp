#include "core/Connection.h"

#include "core/Log.h"
#include "core/SessionTable.h"
#include "protocol/Scramble.h"

namespace server {

const char* describe(CloseReason why) {
    switch (why) {
        case CloseReason::PeerClosed:
            return "peer closed";
        case CloseReason::ReadError:
            return "read error";
        case CloseReason::WriteError:
            return "write error";
        case CloseReason::TooLong:
            return "frame above the cap";
        case CloseReason::RateLimit:
            return "rate limit";
        case CloseReason::LoginTimeout:
            return "login time-out";
        case CloseReason::IdleTimeout:
            return "idle time-out";
        case CloseReason::FrameTimeout:
            return "frame time-out";
        case CloseReason::Refused:
            return "refused";
        case CloseReason::OutputOverflow:
            return "output not read";
        case CloseReason::TakenOver:
            return "logged in elsewhere";
        case CloseReason::Done:
            return "done";
        case CloseReason::Shutdown:
            return "shutdown";
    }
    return "?";
}

Connection::Connection(asio::ip::tcp::socket socket, uint64_t id, const char* service,
                       const ConnectionLimits& limits, ConnectionHandler& handler,
                       SessionTable& table)
    : socket_(std::move(socket)),
      id_(id),
      service_(service),
      limits_(limits),
      handler_(handler),
      table_(table),
      reader_(limits.frameWord, limits.capBeforeLogin),
      rate_(limits.ratePerSecond, limits.rateBurst, Clock::now()),
      hardRate_(2 * limits.ratePerSecond, 2 * limits.rateBurst, Clock::now()),
      opened_(Clock::now()),
      lastHeard_(opened_) {
    asio::error_code ec;
    peer_ = socket_.remote_endpoint(ec);
    socket_.set_option(asio::ip::tcp::no_delay(true), ec);
    // onReadable's read must never block the event loop.
    socket_.non_blocking(true, ec);
}

void Connection::start() {
    logLine("%s #%llu %s:%u open", service_, static_cast<unsigned long long>(id_),
            peer_.address().to_string().c_str(), peer_.port());
    readMore();
}

void Connection::readMore() {
    if (drained_) {
        // Safe with edge-triggered readiness because the event loop is one
        // thread: what arrived since the last read is reported by its next
        // poll, which comes after this wait is registered.
        socket_.async_wait(asio::ip::tcp::socket::wait_read,
                           [self = shared_from_this()](const asio::error_code& ec) {
                               self->onReadable(ec);
                           });
        return;
    }
    socket_.async_read_some(
        asio::buffer(readBuffer_),
        [self = shared_from_this()](const asio::error_code& ec, size_t n) { self->onRead(ec, n); });
}

void Connection::onReadable(const asio::error_code& ec) {
    if (!open_) return;
    if (ec) {
        onRead(ec, 0);
        return;
    }
    asio::error_code readError;
    size_t n = socket_.read_some(asio::buffer(readBuffer_), readError);
    if (readError == asio::error::would_block || readError == asio::error::try_again) {
        readMore();  // readable, then not after all: wait again
        return;
    }
    onRead(readError, n);
}

void Connection::onRead(const asio::error_code& ec, size_t n) {
    if (!open_) return;
    if (ec) {
        close(ec == asio::error::eof ? CloseReason::PeerClosed : CloseReason::ReadError);
        return;
    }
    Clock::time_point now = Clock::now();
    lastHeard_ = now;
    drained_ = n < readBuffer_.size();
    std::span<const uint8_t> data(readBuffer_.data(), n);
    const bool wasMidFrame = reader_.midFrame();
    bool finishedOne = false;
    while (open_) {
        auto event = reader_.take(data);
        if (event == protocol::FrameReader::Event::NeedMore) break;
        if (event == protocol::FrameReader::Event::TooLong) {
            close(CloseReason::TooLong);
            return;
        }
        finishedOne = true;
        if (!hardRate_.take(now)) {
            close(CloseReason::RateLimit);
            return;
        }
        const bool served = rate_.take(now);
        if (event != protocol::FrameReader::Event::Payload) continue;
        if (served)
            handler_.onPayload(*this, reader_.payload());
        else
            handler_.onRefused(*this, reader_.payload());
    }
    // A frame's clock starts with its first bytes, whatever comes after them.
    if (reader_.midFrame() && (finishedOne || !wasMidFrame)) frameBegun_ = now;
    if (open_ && !finishing_) readMore();
}

void Connection::send(std::span<const uint8_t> payload) {
    if (!open_ || finishing_) return;
    const size_t frameBytes = protocol::kLengthBytes + payload.size();
    if (queued_.size() - leadBytes_ + frameBytes > limits_.maxPendingOutput) {
        close(CloseReason::OutputOverflow);
        return;
    }
    size_t at = queued_.size();
    queued_.resize(at + frameBytes);
    uint8_t* frame = queued_.data() + at;
    protocol::writeLength(frame, static_cast<uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), frame + protocol::kLengthBytes);
    protocol::scramble(frame + protocol::kLengthBytes, payload.size(), limits_.frameWord);
    if (writeBusy_ || flushPosted_) return;
    // Idle: the write waits for the end of this turn, so that everything the
    // handler sends to this peer now (an echo and the next call, say) costs
    // one socket write rather than one each.
    leadBytes_ = frameBytes;
    flushPosted_ = true;
    asio::post(socket_.get_executor(), [self = shared_from_this()] { self->flushQueued(); });
}

void Connection::finishAfterSend() {
    if (!open_) return;
    finishing_ = true;
    if (!writeBusy_ && !flushPosted_) close(CloseReason::Done);
}

void Connection::flushQueued() {
    flushPosted_ = false;
    if (open_) writeMore();
}

void Connection::writeMore() {
    writing_.swap(queued_);
    queued_.clear();
    leadBytes_ = 0;
    writeBusy_ = true;
    asio::async_write(
        socket_, asio::buffer(writing_),
        [self = shared_from_this()](const asio::error_code& ec, size_t) { self->onWritten(ec); });
}

void Connection::onWritten(const asio::error_code& ec) {
    writeBusy_ = false;
    writing_.clear();
    if (!open_) return;
    if (ec) {
        close(CloseReason::WriteError);
        return;
    }
    if (!queued_.empty()) {
        writeMore();
        return;
    }
    if (finishing_) close(CloseReason::Done);
}

void Connection::close(CloseReason why) {
    if (!open_) return;
    open_ = false;
    asio::error_code ignored;
    // Frames still waiting for the end of the turn get what the socket takes
    // now, without waiting: a reply sent just before a close still goes out.
    if (flushPosted_ && !queued_.empty()) {
        socket_.non_blocking(true, ignored);
        socket_.write_some(asio::buffer(queued_), ignored);
    }
    // A graceful end for a finished exchange: the reply is out, so the send
    // side is shut before closing and the peer reads a clean end of stream.
    if (why == CloseReason::Done) socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    socket_.close(ignored);
    token_.reset();
    logLine("%s #%llu closed: %s", service_, static_cast<unsigned long long>(id_), describe(why));
    handler_.onClosed(*this);
    table_.remove(id_);  // may drop the last owner; nothing of *this is used after it
}

void Connection::markLoggedIn() {
    loggedIn_ = true;
    reader_.setCap(limits_.capAfterLogin);
}

void Connection::markLoggedOut() {
    loggedIn_ = false;
    reader_.setCap(limits_.capBeforeLogin);
    opened_ = Clock::now();
}

bool Connection::expired(Clock::time_point now, CloseReason& why) const {
    if (!loggedIn_ && limits_.loginTimeout.count() > 0 && now - opened_ >= limits_.loginTimeout) {
        why = CloseReason::LoginTimeout;
        return true;
    }
    if (limits_.frameTimeout.count() > 0 && reader_.midFrame() &&
        now - frameBegun_ >= limits_.frameTimeout) {
        why = CloseReason::FrameTimeout;
        return true;
    }
    if (limits_.idleTimeout.count() > 0 && now - lastHeard_ >= limits_.idleTimeout) {
        why = CloseReason::IdleTimeout;
        return true;
    }
    return false;
}

}  // namespace server
