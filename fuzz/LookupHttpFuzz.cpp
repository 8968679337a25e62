// The server's lookup file endpoint: its answer to an arbitrary request
// head. Checks: every answer is a whole HTTP response whose status is one of
// the endpoint's, and only a GET of the file's path carries the body.
#include <asio.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "http/LookupEndpoint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static asio::io_context loop;
    static server::LookupEndpoint endpoint(loop, "/qwerty.dat", "8:;<=>?", std::chrono::seconds(1));
    const std::string head(reinterpret_cast<const char*>(data), size);
    const std::string answer = endpoint.answer(head);
    check(answer.rfind("HTTP/1.", 0) == 0 && answer.find("\r\n\r\n") != std::string::npos);
    const std::string status = answer.substr(9, 3);
    check(status == "200" || status == "400" || status == "404" || status == "405");
    const bool body = answer.size() > answer.find("\r\n\r\n") + 4;
    if (body) check(status == "200" && head.rfind("GET /qwerty.dat", 0) == 0);
    return 0;
}
