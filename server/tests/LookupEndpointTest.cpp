// The lookup file endpoint on loopback, spoken to as the game's HTTP client
// would: the one file answers the disguised gateway address, nothing else.
#include <gtest/gtest.h>

#include "TestPeer.h"
#include "protocol/LookupFile.h"

namespace server::test {
namespace {

// Sends the request in one go and returns what arrives until the server closes the connection. A
// failed send and a connection still open after 2 s both give an empty string, which fails the
// status checks of the callers.
std::string exchange(uint16_t port, const std::string& request) {
    TestPeer peer(port);
    std::vector<uint8_t> bytes(request.begin(), request.end());
    if (!peer.sendRaw(bytes)) return "";
    return peer.readAll(2000ms).value_or("");
}

// Returns what follows the blank line, four bytes past the start of the separator. Without a blank
// line the result is empty too, so an empty body means something only once the status line has
// been checked.
std::string bodyOf(const std::string& response) {
    size_t end = response.find("\r\n\r\n");
    return end == std::string::npos ? "" : response.substr(end + 4);
}

TEST(LookupEndpointTest, ServesTheGatewayAddressUnderItsDisguisedName) {
    TempDir dir;
    ServerConfig c = testConfig(dir.path());
    c.lookupHost = "gate.example.org";
    RunningServer s(c);
    ASSERT_TRUE(s.started()) << s.error();
    std::string path = "/" + protocol::lookupFileName("gate.example.org") + ".dat";

    std::string ok = exchange(s->httpPort(), "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(ok.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << ok;
    EXPECT_EQ(protocol::revealLookupBody(bodyOf(ok)), "127.0.0.1");

    std::string head = exchange(s->httpPort(), "HEAD " + path + " HTTP/1.0\r\n\r\n");
    EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_EQ(bodyOf(head), "");
}

TEST(LookupEndpointTest, OtherRequestsGetTheirErrorStatus) {
    TempDir dir;
    RunningServer s(testConfig(dir.path()));
    ASSERT_TRUE(s.started()) << s.error();
    struct Case {
        std::string request;
        const char* status;
    } cases[] = {
        {"GET /other.dat HTTP/1.1\r\n\r\n", "404"},
        {"GET /../fivara-server.db HTTP/1.1\r\n\r\n", "404"},
        {"POST /" + protocol::lookupFileName("127.0.0.1") + ".dat HTTP/1.1\r\n\r\n", "405"},
        {"nonsense\r\n\r\n", "400"},
        {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", "431"},
    };
    for (const Case& c : cases) {
        std::string answer = exchange(s->httpPort(), c.request);
        // Twelve characters cover "HTTP/1.1 " and the three digits, so the reason phrase is left
        // open.
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << c.status;
    }
}

TEST(LookupEndpointTest, FileNameAndBodyFollowTheScheme) {
    // Reversed, letters substituted, dots become the last character.
    EXPECT_EQ(protocol::lookupFileName("ab.c"), "eqwq");
    EXPECT_EQ(protocol::lookupFileName("127.0.0.1"), "110101721");
    EXPECT_EQ(protocol::lookupFileName("Ab"), "wQ");
    std::string body = protocol::disguiseLookupBody("10.0.0.5");
    // These two bytes are shifted by 7 plus their position: '1' (49) + 7 and '0' (48) + 1 + 7 both
    // give 56, so different characters can look alike in the body.
    EXPECT_EQ(static_cast<uint8_t>(body[0]), '1' + 7);
    EXPECT_EQ(static_cast<uint8_t>(body[1]), '0' + 1 + 7);
    EXPECT_EQ(protocol::revealLookupBody(body), "10.0.0.5");
}

}  // namespace
}  // namespace server::test
