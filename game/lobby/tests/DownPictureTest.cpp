// Avatar downloads against a real HTTP server on loopback: a picture lands
// in its file, oversized and failed answers leave nothing new behind, and
// refused addresses and names send nothing.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "PlatformTestSupport.h"
#include "engine/HttpClient.h"
#include "engine/MainThread.h"
#include "engine/WorkerThreads.h"
#include "lobby/DownPicture.h"

namespace {

// Downloads go from start to finish here: a test asks the process-wide DownPicture object for an
// address on a small HTTP server in the same process, waits for the worker threads, drains the
// main thread queue, and only then looks at the scratch directory and the server's request count.
// That order matters, because an answer becomes a file during the drain and not before. The last
// test uses no server and gives hand-built responses straight to the check of status and length.
const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\x07');

// Serves the pictures of one test on 127.0.0.1 and stops with it.
class PictureServer {
  public:
    // Every route is registered before the listening thread starts, so no request can meet a
    // half-filled table. Each handler counts its request first, which lets a test prove that
    // nothing was sent.
    PictureServer() {
        server_.Get("/avatar.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(kPicture, "image/png");
        });
        server_.Get("/big.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            // One byte over the cap, the smallest body that must be refused.
            res.set_content(std::string(DownPicture::kMaxPictureBytes + 1, 'b'), "image/png");
        });
        server_.Get("/limit.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(std::string(DownPicture::kMaxPictureBytes, 'l'), "image/png");
        });
        server_.Get("/gone.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.status = 404;
            res.set_content("no such picture", "text/plain");
        });
        server_.Get("/broken.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.status = 500;
        });
        // Binding happens here and not on the thread, so the port is known before url() is first
        // used. A failed bind leaves the port at -1, which skips the wait below and makes
        // listening() false.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only ends a server that is already running.
        for (int i = 0; i < 1000 && port_ > 0 && !server_.is_running(); ++i) {
            // At most 1000 sleeps of 5 ms, about 5 s, so a server that never comes up cannot hang
            // the constructor.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // stop() makes listen_after_bind() return, which lets join() finish. Destroying a std::thread
    // that is still joinable would end the process.
    ~PictureServer() {
        server_.stop();
        thread_.join();
    }
    bool listening() const { return port_ > 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Atomic because the handlers count on the server's threads while the test reads on its own.
    std::atomic<int> requests{0};

  private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

class DownPictureTest : public ::testing::Test {
  protected:
    // Exempts loopback from any proxy named in the environment; the final 1 overwrites a value
    // that is already set.
    DownPictureTest() { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without a
    // bound port.
    void SetUp() override { ASSERT_TRUE(server.listening()); }

    // Lets every request finish and hands the answers to the main thread.
    void finish() {
        ASSERT_TRUE(engine::waitForWorkerThreads(20.0));
        // Must follow the wait: an answer queued after the drain would stay unhandled and its file
        // would be missing.
        engine::drainMainThreadQueue();
    }
    std::string file(const std::string& name) const {
        return platform_test::readFile(scratch.data(name));
    }
    bool exists(const std::string& name) const {
        return scratch.files()->isFileExist(scratch.data(name));
    }

    DownPicture* pictures = DownPicture::getInstance();
    platform_test::ScratchFiles scratch;
    PictureServer server;
};

TEST_F(DownPictureTest, APictureLandsInTheUsersFileOnceAndIsNotFetchedAgain) {
    EXPECT_TRUE(pictures->downLoadAvatar(server.url("/avatar.png"), 7));
    // Asked again while the first is on its way: one request only.
    EXPECT_FALSE(pictures->downLoadAvatar(server.url("/avatar.png"), 7));
    // This cannot race with the worker: the test itself is the main thread, and it has not drained
    // the queue yet.
    EXPECT_FALSE(exists("7.png")) << "written before the answer reached the main thread";
    finish();
    EXPECT_EQ(file("7.png"), kPicture);
    EXPECT_EQ(platform_test::filesIn(scratch.data("")), (std::vector<std::string>{"7.png"}));

    // The avatar of user 7 and the name "7.png" mean the same file, and a file that exists is
    // reason enough to send nothing.
    EXPECT_FALSE(pictures->downLoadPictures(server.url("/avatar.png"), "7.png"));
    finish();
    EXPECT_EQ(server.requests, 1);
}

TEST_F(DownPictureTest, AnOversizedPictureIsRefusedAndLeavesNoFile) {
    // True only says that the request was started; the size is judged later, so the refusal shows
    // as a missing file.
    EXPECT_TRUE(pictures->downLoadAvatar(server.url("/big.png"), 8));
    EXPECT_TRUE(pictures->downLoadAvatar(server.url("/limit.png"), 9));
    finish();
    EXPECT_FALSE(exists("8.png"));
    EXPECT_EQ(file("9.png").size(), DownPicture::kMaxPictureBytes);  // the cap itself is allowed
    EXPECT_EQ(platform_test::filesIn(scratch.data("")), (std::vector<std::string>{"9.png"}));
}

TEST_F(DownPictureTest, OnlyHttpAddressesAndUserIdNamesAreFetched) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/a.png", "javascript:alert(1)", "", "http://",
          "http:///a.png", "/avatar.png", "127.0.0.1/avatar.png", "httpx://127.0.0.1/a.png"}) {
        // The name is a valid one, so the address alone must cause the refusal.
        EXPECT_FALSE(pictures->downLoadPictures(url, "7.png")) << url;
    }
    for (const char* name : {"../7.png", "/tmp/7.png", "7.png/..", "sub/7.png", "a.png", "7.jpg",
                             ".png", "12345678901.png", "7.png\n", ""}) {
        // Here the address is good and the name is at fault: a path, no digits, another extension,
        // eleven digits, a trailing newline or nothing at all.
        EXPECT_FALSE(pictures->downLoadPictures(server.url("/avatar.png"), name)) << name;
    }
    finish();
    // Checked after finish(), so a request sent by mistake would have been counted by now.
    EXPECT_EQ(server.requests, 0);
    EXPECT_FALSE(exists("7.png"));

    // The scheme is matched whatever its case.
    const std::string upper = "HTTP" + server.url("/avatar.png").substr(4);
    // substr(4) cuts off the lower-case "http" and keeps the rest from "://" on, so only the case
    // of the scheme differs.
    EXPECT_TRUE(pictures->downLoadPictures(upper, "10.png"));
    finish();
    EXPECT_EQ(file("10.png"), kPicture);
}

TEST_F(DownPictureTest, AFailedDownloadLeavesAPreviousFileWhole) {
    // Each request starts while the file is missing; the file then appears
    // (another fetch got there first) before the failing answer arrives.
    for (const char* path : {"/gone.png", "/broken.png", "/big.png"}) {
        ASSERT_TRUE(pictures->downLoadAvatar(server.url(path), 11)) << path;
        platform_test::writeFile(scratch.data("11.png"), "old picture");
        finish();
        EXPECT_EQ(file("11.png"), "old picture") << path;
        // Without this the next round would find the file in place and its download would not
        // start.
        ASSERT_TRUE(scratch.files()->removeFile("11.png"));
    }

    // A whole answer whose write fails at the rename keeps the old file too,
    // and leaves no new file behind.
    ASSERT_TRUE(pictures->downLoadAvatar(server.url("/avatar.png"), 11));
    platform_test::writeFile(scratch.data("11.png"), "old picture");
    // The hook answers false for the rename step alone, so the steps before it succeed and the new
    // data is already written when the failure comes.
    scratch.files()->setAtomicWriteFaultForTesting(
        [](engine::AtomicWriteStep step) { return step != engine::AtomicWriteStep::Rename; });
    {
        platform_test::LogCapture quiet;
        finish();
    }
    EXPECT_EQ(file("11.png"), "old picture");
    // The old file must be the only one, so the temporary file of the failed write has to be gone
    // as well.
    EXPECT_EQ(platform_test::filesIn(scratch.data("")), (std::vector<std::string>{"11.png"}));
}

TEST(DownPictureAnswer, OnlyA200WithItsExactLengthIsAWholePicture) {
    struct Case {
        long status;
        const char* length;  // null: no Content-Length header
        std::string body;
        bool whole;
    };
    // Blanks and tabs around the number are accepted. A sign, a trailing letter, an empty value or
    // a number too large for 64 bits is not, and a body of 999 bytes announced as 1000 counts as
    // cut short.
    const Case cases[] = {
        {200, "4", "abcd", true},
        {200, " \t4\t ", "abcd", true},
        {200, "1000", std::string(999, 'x'), false},
        {200, "3", "abcd", false},
        {200, nullptr, "abcd", false},
        {200, "", "", false},
        {200, "4x", "abcd", false},
        {200, "-4", "abcd", false},
        {200, "+4", "abcd", false},
        {200, "99999999999999999999999", "abcd", false},
        {206, "4", "abcd", false},
        {404, "4", "abcd", false},
    };
    for (const Case& c : cases) {
        engine::HttpResponse r;
        r.statusCode = c.status;
        // True for any 2xx, so the 206 case arrives as a success and must still be refused for its
        // status.
        r.succeeded = c.status / 100 == 2;
        r.body = c.body;
        if (c.length) r.headers.emplace_back("content-length", c.length);
        EXPECT_EQ(DownPicture::isWholePicture(r), c.whole)
            << c.status << " " << (c.length ? c.length : "(none)") << " " << c.body.size();
    }
}

}  // namespace
