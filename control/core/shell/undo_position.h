#pragma once
// The 28-byte position record that the layout saves for the range a change re-flowed, kept by
// the undo journal and written as code 30: seven words, a layout key's five, the first line
// and the end of the range. The journal reads only a few of its words: the first two name the
// position, the sixth (the first line) is kept at its smallest and the seventh (the end) at its
// largest (-1 standing for an open end) when the same position is saved twice.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vlk {

struct CUndoPosition {
    static constexpr uint32_t kSize = 28;
    static constexpr std::size_t kLowWord = 5;
    static constexpr std::size_t kHighWord = 6;

    std::array<int32_t, 7> words{};

    bool SameKey(const CUndoPosition& other) const {
        return words[0] == other.words[0] && words[1] == other.words[1];
    }
    // Little-endian, word by word. Decoding takes up to 28 bytes; missing words read as 0.
    void Encode(uint8_t* out) const;
    static CUndoPosition Decode(const uint8_t* in, uint32_t length);
};

}  // namespace vlk
