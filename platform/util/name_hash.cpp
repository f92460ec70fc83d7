/*
 * Prints the hash from its top four bits down, so leading zeros are kept.
 */
#include "platform/util/name_hash.h"

#include <cstdint>

namespace plat {

std::string NameHashHex(std::string_view name) {
    uint64_t hash = 1469598103934665603ull;
    // The cast stops bytes from 0x80 up being sign-extended where char is signed.
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (size_t i = 0; i < hex.size(); ++i) hex[i] = kDigits[(hash >> (60 - 4 * i)) & 0xF];
    return hex;
}

}  // namespace plat
