/*
 * Converts GUIDs to and from their braced text form, reading each field from a fixed position.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace plat {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[at]; false on a non-hex character.
[[nodiscard]] bool ReadHex(std::string_view text, size_t at, size_t digits, uint64_t& out) {
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int v = HexValue(text[at + i]);
        if (v < 0) return false;
        // Each digit shifts the earlier ones up four bits, so "1F" gives 1, then 0x1F.
        out = (out << 4) | static_cast<uint64_t>(v);
    }
    return true;
}

}  // namespace

std::optional<GUID> GUID::Parse(std::string_view text) {
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-') {
        return std::nullopt;
    }
    GUID g;
    uint64_t v = 0;
    // The length check above guarantees that every fixed position read from here on exists. A bad
    // digit in any field rejects the whole text.
    if (!ReadHex(text, 1, 8, v)) return std::nullopt;
    g.data1 = static_cast<uint32_t>(v);
    if (!ReadHex(text, 10, 4, v)) return std::nullopt;
    g.data2 = static_cast<uint16_t>(v);
    if (!ReadHex(text, 15, 4, v)) return std::nullopt;
    g.data3 = static_cast<uint16_t>(v);
    // The fourth group holds the first two bytes; the jump from 22 to 25 skips the dash at 24.
    const size_t byteStarts[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8; ++i) {
        if (!ReadHex(text, byteStarts[i], 2, v)) return std::nullopt;
        g.data4[i] = static_cast<uint8_t>(v);
    }
    return g;
}

std::string GUID::ToString() const {
    char buffer[40];
    // The text takes 38 characters plus the terminating null, which fits the 40-byte buffer.
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3,
                  data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return buffer;
}

}  // namespace plat
