#pragma once
// The two line-break character lists of stored text: characters that may hang past a line's end
// (and may not begin a line), with the most that may hang at once, and characters that may not
// end a line. Each list is a zero-terminated run of stored characters of 1, 2 or 3 bytes, as the
// document's settings keep them. A character matches a list entry of the same length and bytes.

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

class CDocSerializer;

class StoredLineBreakLists {
public:
    // The settings' lists (the forbidden-character blocks: characters and the set's level);
    // empty lists when the blocks are missing.
    void Load(const CDocSerializer& settings);
    // Lists given directly: each runs to its first 0 byte or its end.
    void Set(std::span<const uint8_t> hanging, uint8_t hangLimit, std::span<const uint8_t> noEnd);

    bool InForce() const { return !hanging_.empty() || !noEnd_.empty(); }
    bool HasHanging() const { return !hanging_.empty(); }
    uint8_t HangLimit() const { return hangLimit_; }
    bool Hangs(std::span<const uint8_t> character) const { return Contains(hanging_, character); }
    bool MayNotEnd(std::span<const uint8_t> character) const { return Contains(noEnd_, character); }

private:
    static bool Contains(const std::vector<uint8_t>& list, std::span<const uint8_t> character);

    std::vector<uint8_t> hanging_;
    std::vector<uint8_t> noEnd_;
    uint8_t hangLimit_ = 1;
};

}  // namespace vlk
