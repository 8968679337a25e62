/*
 * Makes a random salt and turns a package and device id into a keyed hash, HMAC-SHA-256 in
 * lower-case hex. The same salt and inputs give the same text, so hashes can only be compared
 * under one salt.
 */
#include "store/DeviceHash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace server {

std::vector<uint8_t> newDeviceSalt() {
    std::vector<uint8_t> salt(kDeviceSaltBytes);
    // An empty vector tells the caller that no random bytes were available.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) salt.clear();
    return salt;
}

std::string deviceHash(const std::vector<uint8_t>& salt, std::string_view package,
                       std::string_view deviceId) {
    // The zero between the two keeps ("ab", "c") and ("a", "bc") apart.
    std::string message;
    message.reserve(package.size() + 1 + deviceId.size());
    message.append(package);
    message.push_back('\0');
    message.append(deviceId);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed HMAC gives an empty string; a real hash has 64 characters.
    if (!HMAC(EVP_sha256(), salt.data(), static_cast<int>(salt.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest,
              &length))
        return {};
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xA7 becomes "a7".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 15]);
    }
    return hex;
}

}  // namespace server
