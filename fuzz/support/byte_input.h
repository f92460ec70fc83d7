#pragma once
// The fuzzer's bytes read in order as small values: a byte, a little-endian word, a short text
// over an alphabet. Past the end every read gives zeros.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz_support {

struct ByteInput {
    const uint8_t* data;
    size_t size;

    uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    // `count` bytes (at most 8), little-endian.
    uint64_t Word(int count) {
        uint64_t value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<uint64_t>(Byte()) << (8 * i);
        return value;
    }
    uint32_t Long() { return static_cast<uint32_t>(Word(4)); }
    // Up to `maxLength - 1` characters, each picked from `alphabet`.
    std::u16string TextOver(std::u16string_view alphabet, int maxLength) {
        std::u16string text;
        for (int n = Byte() % maxLength; n > 0; --n) text.push_back(alphabet[Byte() % alphabet.size()]);
        return text;
    }
};

}  // namespace fuzz_support
