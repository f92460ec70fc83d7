/*
 * Converts numbers to and from small layouts of 16-bit units. The packers trust the caller to
 * supply a large enough buffer, and they narrow numbers that do not fit, so a round trip gives
 * back the same number only within the stored range.
 */
#include "control/textstore/attr_value_packers.h"

#include <algorithm>

#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Out-of-range numbers stick at the nearest limit instead of wrapping: 40000 is stored as 0x7FFF
// and -40000 as 0x8000.
char16_t ClampedToInt16(int32_t value) {
    return static_cast<char16_t>(static_cast<uint16_t>(std::clamp(value, -32768, 32767)));
}

int32_t SignExtended16(char16_t unit) { return static_cast<int16_t>(static_cast<uint16_t>(unit)); }

}  // namespace

int32_t PackFlagged31(char16_t* out, bool flag, int32_t value) {
    // The mask drops bit 31 of the value to make room for the flag. With the flag clear, -1
    // becomes 0x7FFFFFFF, stored as 0x7FFF then 0xFFFF. Values beyond 31 bits wrap; they are not
    // clamped.
    const uint32_t word = (flag ? 0x80000000u : 0u) | (static_cast<uint32_t>(value) & 0x7FFFFFFFu);
    out[0] = plat::HighHalf(word);
    out[1] = plat::LowHalf(word);
    return 2;
}

void UnpackFlagged31(const char16_t* in, bool& flag, int32_t& value) {
    const uint32_t word = plat::JoinHalves(in[1], in[0]);
    flag = (word & 0x80000000u) != 0;
    // Bit 30 is the sign of the 31-bit value.
    const uint32_t magnitude = word & 0x7FFFFFFFu;
    // Copying bit 30 into bit 31 restores negative numbers: 0x7FFFFFFF becomes 0xFFFFFFFF, which
    // is -1.
    value = static_cast<int32_t>((magnitude & 0x40000000u) ? (magnitude | 0x80000000u) : magnitude);
}

int32_t PackUnitQuad(char16_t* out, uint16_t code, int32_t a, int32_t b, int32_t c, int32_t d) {
    out[0] = static_cast<char16_t>(code);
    out[1] = ClampedToInt16(a);
    out[2] = ClampedToInt16(b);
    out[3] = ClampedToInt16(c);
    out[4] = ClampedToInt16(d);
    return 5;
}

void UnpackUnitQuad(const char16_t* in, uint16_t& code, int32_t& a, int32_t& b, int32_t& c, int32_t& d) {
    code = static_cast<uint16_t>(in[0]);
    a = SignExtended16(in[1]);
    b = SignExtended16(in[2]);
    c = SignExtended16(in[3]);
    d = SignExtended16(in[4]);
}

int32_t PackPairList(char16_t* out, uint16_t value, uint16_t n, const int32_t* keys, const int32_t* values) {
    out[0] = static_cast<char16_t>(value);
    out[1] = static_cast<char16_t>(n);
    for (uint16_t i = 0; i < n; ++i) {
        out[2 + 2 * i] = plat::LowHalf(keys[i]);
        out[3 + 2 * i] = ClampedToInt16(values[i]);
    }
    return 2 + 2 * n;
}

const char16_t* UnpackPairList(const char16_t* in, int32_t inCount, uint16_t& value, uint16_t& n, uint16_t* keys,
                               uint16_t* values, int32_t capacity) {
    if (inCount < 2) return nullptr;
    value = static_cast<uint16_t>(in[0]);
    // The smallest of three limits wins. With a stored n of 10, 8 units of input and room for 5
    // pairs, min(10, 3, 5) reads 3 pairs, and the returned position is in + 8.
    const int32_t readable = std::min({static_cast<int32_t>(in[1]), (inCount - 2) / 2, std::max(capacity, 0)});
    n = static_cast<uint16_t>(readable);
    for (uint16_t i = 0; i < n; ++i) {
        keys[i] = static_cast<uint16_t>(in[2 + 2 * i]);
        values[i] = static_cast<uint16_t>(in[3 + 2 * i]);
    }
    return in + 2 + 2 * n;
}

}  // namespace vlk
