// Name resolution: the gateway lookup race between the system resolver and
// the address file (served here by an HTTP peer on loopback), disguised
// canonical names, and our own DNS query against a UDP peer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "LoopbackPeer.h"
#include "engine/WorkerThreads.h"
#include "net/SWL_Gethostbyname.h"
#include "net/SWL_Public.h"
#include "protocol/LookupFile.h"

using namespace looptest;

namespace {

// Answers one GET with a status and body, after a delay (or never, until
// it is destroyed).
class FileStorePeer {
  public:
    // The whole exchange runs on thread_ from construction on: one connection, one request, the
    // delay, one answer. If nobody connects within 3 seconds the thread ends and path_ stays
    // empty.
    FileStorePeer(int status, std::string body, int delayMs)
        : thread_([this, status, body, delayMs] {
              const int fd = listener_.accept(3000);
              if (fd < 0) return;
              char request[2048];
              const ssize_t n = ::recv(fd, request, sizeof request - 1, 0);
              if (n > 0) {
                  // recv was given one byte less than the buffer holds, so the terminator fits
                  // even after a full read.
                  request[n] = 0;
                  // Steps over the four characters of the method and its space: "GET /a.dat
                  // HTTP/1.1" leaves "/a.dat" up to the next space.
                  const char* start = request + 4;
                  const char* space = std::strchr(start, ' ');
                  path_ = std::string(start, space ? space : start);
              }
              // The delay is cut into steps of 10 ms so that destroying the peer ends it soon, not
              // after the full 3000 ms of the late case.
              for (int waited = 0; waited < delayMs && !stop_; waited += 10) pause(10);
              if (!stop_) {
                  const std::string reply = "HTTP/1.1 " + std::to_string(status) +
                                            " X\r\nContent-Length: " + std::to_string(body.size()) +
                                            "\r\nConnection: close\r\n\r\n" + body;
                  writeAll(fd, std::vector<uint8_t>(reply.begin(), reply.end()));
              }
              ::close(fd);
          }) {}
    // Only raises the flag. The join follows when the members are destroyed, after this body has
    // run.
    ~FileStorePeer() { stop_ = true; }
    std::string base() const {
        return "http://127.0.0.1:" + std::to_string(listener_.port()) + "/";
    }
    // Joins first, because the peer's thread writes path_. Without a request before it, this call
    // waits until accept gives up.
    std::string path() {
        thread_.join();
        return path_;
    }

  private:
    Listener listener_;
    std::atomic<bool> stop_{false};
    std::string path_;
    // Declared last: it starts after the members its function uses have been built, and is joined
    // before they are destroyed.
    PeerThread thread_;
};

// The result is in network order, so the first dotted part is the first byte in memory; the
// canonical name test reads it that way.
uint32_t address(const char* dotted) {
    return SWL_inet_addr(dotted);
}

net::NetConfig withFileStore(const FileStorePeer& peer) {
    net::NetConfig c = quickConfig();
    c.fileStoreBase = peer.base();
    return c;
}

class GatewayLookup : public ::testing::Test {
  protected:
    // The loser of the race can still be at work when the lookup returns, and must not run on into
    // the next test.
    void TearDown() override { engine::waitForWorkerThreads(10); }
};

TEST_F(GatewayLookup, TheAddressFileWinsWhenItAnswersInTime) {
    FileStorePeer peer(200, protocol::disguiseLookupBody("127.0.0.9"), 0);
    EXPECT_EQ(SWL_Gethostbyname4("localhost", withFileStore(peer)), address("127.0.0.9"));
    EXPECT_EQ(peer.path(), "/" + protocol::lookupFileName("localhost") + ".dat");
}

TEST_F(GatewayLookup, TheResolverWinsWhenTheFileIsLateMissingOrMalformed) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        int delayMs;
    };
    // Each case spoils one thing. The late body is a good one, held back only by its 3000 ms
    // delay; "127.0.0" lacks a part; the last begins with a good address but runs to 20
    // characters, where a dotted address has at most 15.
    const std::vector<Case> cases = {
        {"late", 200, protocol::disguiseLookupBody("127.0.0.9"), 3000},
        {"missing", 404, "", 0},
        {"not an address", 200, protocol::disguiseLookupBody("127.0.0"), 0},
        {"too long", 200, protocol::disguiseLookupBody("127.0.0.9      extra"), 0},
    };
    for (const Case& c : cases) {
        // A new peer for each case, since one answers a single request.
        FileStorePeer peer(c.status, c.body, c.delayMs);
        EXPECT_EQ(SWL_Gethostbyname4("localhost", withFileStore(peer)), address("127.0.0.1"))
            << c.what;
    }
}

TEST_F(GatewayLookup, ADottedNameNeedsNoLookup) {
    net::NetConfig c = quickConfig();
    // A file store is set, so that doing without it is owed to the dotted name and not to an empty
    // setting.
    c.fileStoreBase = "http://127.0.0.1:1/";
    EXPECT_EQ(SWL_Gethostbyname4("10.0.0.5", c), address("10.0.0.5"));
    EXPECT_EQ(engine::activeWorkerThreads(), 0);
}

// The body of an address file holds the dotted address and nothing else; a
// space would end the dotted reading early and let what follows through.
TEST(AddressFile, OnlyTheWholeBodyAsADottedAddressIsTaken) {
    struct Case {
        // A std::string and not a C string, because one case ends in a NUL byte that has to count:
        // seven characters and the NUL make its 8 bytes.
        std::string dotted;
        const char* expected;  // nullptr: refused
    };
    const std::vector<Case> cases = {
        {"10.20.30.40", "10.20.30.40"},
        {"10.20.30.4 ", nullptr},
        {"1.2.3.4 junk", nullptr},
        {"1.2.3.4\n", nullptr},
        {std::string("1.2.3.4\0", 8), nullptr},
        {"1.2.3", nullptr},
        {"256.1.1.1", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
        for (uint8_t offset : {uint8_t{0}, uint8_t{7}, uint8_t{250}}) {
            // The body is disguised and read with the same offset, so a refusal is due to the text
            // and not to a mismatch.
            const uint32_t got =
                SWL_AddressFromLookupFile(protocol::disguiseLookupBody(c.dotted, offset), offset);
            // 0 is the answer for a refused body. The unary plus prints the offset as a number
            // instead of a character.
            EXPECT_EQ(got, c.expected ? address(c.expected) : 0u) << c.dotted << " " << +offset;
        }
}

TEST(CanonicalName, OnlyAMarkedCanonicalNameChangesTheAddress) {
    const std::vector<uint8_t> table = net::defaultAddressTable();
    const uint32_t plain = address("10.20.30.40");
    // Letters 5 and 6 are "aa": rows b, c, d, e (1 to 4) replace the bytes.
    const uint32_t revealed = SWL_RevealAddress(plain, "gw01aabcde.example", table);
    // The table replaces bytes in memory order, each through its own row: 10 becomes entry 256 +
    // 10 = 266, 20 entry 532, 30 entry 798 and 40 entry 1064.
    const auto* b = reinterpret_cast<const uint8_t*>(&revealed);
    EXPECT_EQ(b[0], table[1 * 256 + 10]);
    EXPECT_EQ(b[1], table[2 * 256 + 20]);
    EXPECT_EQ(b[2], table[3 * 256 + 30]);
    EXPECT_EQ(b[3], table[4 * 256 + 40]);
    // Capital letters count as small ones, and the name needs no domain behind the row letters.
    EXPECT_EQ(SWL_RevealAddress(plain, "GW01AABCDE", table), revealed);
    // In turn: letters 5 and 6 differ, the row letters are absent, one of them is a digit, the
    // name is empty, and a dot stands among the row letters. The address must come back unchanged
    // each time.
    for (const char* unmarked :
         {"gw01abbcde.example", "gw01aa", "gw01aab1de.example", "", "gw01aab.de"})
        EXPECT_EQ(SWL_RevealAddress(plain, unmarked, table), plain) << unmarked;
}

// A resolver on loopback that answers each query through `answer`.
class DnsPeer {
  public:
    using Answer =
        std::function<std::vector<std::vector<uint8_t>>(const std::vector<uint8_t>& query)>;
    // Takes at most three queries and ends early when none comes for 500 ms. One query may get
    // several datagrams, sent in the order given, or none at all for silence.
    explicit DnsPeer(Answer answer)
        : listener_(false, SOCK_DGRAM), thread_([this, answer] {
              for (int i = 0; i < 3; ++i) {
                  pollfd p{listener_.fd(), POLLIN, 0};
                  if (::poll(&p, 1, 500) <= 0) return;
                  uint8_t buffer[512];
                  sockaddr_in from{};
                  socklen_t len = sizeof from;
                  const ssize_t n = ::recvfrom(listener_.fd(), buffer, sizeof buffer, 0,
                                               reinterpret_cast<sockaddr*>(&from), &len);
                  if (n <= 0) return;
                  // Counted before the answer goes out, so a client that has its reply finds its
                  // query already in the count.
                  ++queries;
                  for (const auto& reply : answer({buffer, buffer + n}))
                      ::sendto(listener_.fd(), reply.data(), reply.size(), 0,
                               reinterpret_cast<sockaddr*>(&from), len);
              }
          }) {}
    net::NetConfig config() const {
        net::NetConfig c = quickConfig();
        c.resolverPort = listener_.port();
        return c;
    }
    // Atomic because the test reads it while the thread may still be running; like listener_, it
    // has to be declared before thread_.
    std::atomic<int> queries{0};

  private:
    Listener listener_;
    PeerThread thread_;
};

// The reply to `query`: its question, then a CNAME and the given A records,
// every answer name a pointer to the question's name.
std::vector<uint8_t> reply(const std::vector<uint8_t>& query,
                           std::vector<std::vector<uint8_t>> addresses, uint8_t rcode = 0) {
    // Starting from a copy of the query carries over its id and its question, which a client can
    // match.
    std::vector<uint8_t> r(query);
    // 0x81 marks a response and keeps the recursion-desired bit; the 0x80 below is recursion
    // available, with the result code in the low four bits.
    r[2] = 0x81;
    r[3] = static_cast<uint8_t>(0x80 | rcode);
    // The low byte of the answer count, with one more for the CNAME: two addresses give 3.
    r[7] = static_cast<uint8_t>(addresses.size() + 1);
    // 0xC0, 12 points to offset 12, right behind the 12-byte header, where the question's name
    // starts. Then come type 5, class 1, a time to live of 60 and two bytes of data, the same
    // pointer again.
    const std::vector<uint8_t> cname = {0xC0, 12, 0, 5, 0, 1, 0, 0, 0, 60, 0, 2, 0xC0, 12};
    r.insert(r.end(), cname.begin(), cname.end());
    for (const auto& a : addresses) {
        // Type 1, class 1, a time to live of 60 and a data length of 4, which the bytes of a then
        // fill.
        const std::vector<uint8_t> record = {0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4};
        r.insert(r.end(), record.begin(), record.end());
        r.insert(r.end(), a.begin(), a.end());
    }
    return r;
}

TEST(OwnDnsQuery, TheAddressesOfTheAnswerInOrder) {
    DnsPeer peer([](const std::vector<uint8_t>& q) {
        std::vector<uint8_t> wrongId = reply(q, {{10, 9, 9, 9}});
        wrongId[0] ^= 0xFF;
        return std::vector<std::vector<uint8_t>>{wrongId, reply(q, {{10, 0, 0, 5}, {10, 0, 0, 6}})};
    });
    const std::vector<uint32_t> found = SWL_Gethostbyname("gw.example", peer.config());
    EXPECT_EQ(found, (std::vector<uint32_t>{address("10.0.0.5"), address("10.0.0.6")}));
    // The stray reply must not cost a new attempt: the client goes on waiting and takes the second
    // datagram for the same query.
    EXPECT_EQ(peer.queries, 1);
}

TEST(OwnDnsQuery, ARefusalOrABrokenReplyGivesNothingAfterThreeAttempts) {
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> make;
    };
    const std::vector<Case> cases = {
        {"refused",
         [](const auto& q) {
             // The refusal, code 5, still carries an address, so only the code can rule it out.
             return reply(q, {{10, 0, 0, 5}}, 5);
         }},
        {"cut inside an answer",
         [](const auto& q) {
             auto r = reply(q, {{10, 0, 0, 5}});
             // Takes away half of the last address, although its record still announces four
             // bytes.
             r.resize(r.size() - 2);
             // The cut A record is not taken; the CNAME before it holds no address.
             return r;
         }},
        {"no reply", [](const auto&) { return std::vector<uint8_t>(); }},
    };
    for (const Case& c : cases) {
        DnsPeer peer([&](const std::vector<uint8_t>& q) {
            std::vector<uint8_t> r = c.make(q);
            return r.empty() ? std::vector<std::vector<uint8_t>>{}
                             : std::vector<std::vector<uint8_t>>{r};
        });
        EXPECT_TRUE(SWL_Gethostbyname("gw.example", peer.config()).empty()) << c.what;
        EXPECT_EQ(peer.queries, 3) << c.what;
    }
}

TEST(OwnDnsQuery, NamesAreEncodedAsLabelsAndBadNamesAreRefused) {
    const std::vector<uint8_t> q = SWL_BuildDnsQuery("gw.example.", 0x1234);
    // The id goes first, high byte first; 1, 0 asks for recursion and the next pair counts one
    // question. The labels are 2 "gw" and 7 "example", and the trailing dot adds none before the
    // closing 0. Type 1 and class 1 end the query.
    const std::vector<uint8_t> expected = {0x12, 0x34, 1,   0,   0,   1, 0,   0,   0,   0,
                                           0,    0,    2,   'g', 'w', 7, 'e', 'x', 'a', 'm',
                                           'p',  'l',  'e', 0,   0,   1, 0,   1};
    EXPECT_EQ(q, expected);
    // An empty label, in the middle or in front, an empty name, and a label of 64 characters where
    // DNS allows 63.
    for (const std::string& bad :
         std::vector<std::string>{"gw..example", ".gw", "", std::string(64, 'a') + ".example"})
        EXPECT_TRUE(SWL_BuildDnsQuery(bad, 1).empty()) << bad;
    EXPECT_EQ(SWL_Gethostbyname("10.1.2.3", net::NetConfig()),
              std::vector<uint32_t>{address("10.1.2.3")});
}

}  // namespace
