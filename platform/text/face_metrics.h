#pragma once
// The measures of one face, independent of size: glyph advances and line extents in 1024ths of
// the em. Advances are read from the face once per block of 256 codes and then answered from
// the block, so that measuring a character is a table lookup after the first time. One object
// serves every size and every thread (the background print job measures on its own thread).

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace plat {

enum class TextDirection : uint8_t { kHorizontal, kVertical };

// Extents of a line of the face from its baseline, in 1024ths of the character size. A
// vertical line's baseline runs through the middle of the character cells.
struct FontLineMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
};

inline constexpr int32_t kFullCell = 1024;  // the em of a full-width character
inline constexpr int32_t kHalfCell = 512;

class FaceMetrics {
public:
    virtual ~FaceMetrics() = default;
    FaceMetrics() = default;
    FaceMetrics(const FaceMetrics&) = delete;
    FaceMetrics& operator=(const FaceMetrics&) = delete;

    // The advance of a character along a line of the direction, in 1024ths of the em. A
    // vertical line sets full-width characters upright, advancing by their vertical advance,
    // and turns the others on their side, advancing by their width. A character that the face
    // has no glyph for measures its cell: full or half by its class.
    int32_t Advance(char32_t code, TextDirection direction) const;
    // Whether the face has a glyph of its own for the character.
    bool HasGlyph(char32_t code) const;
    virtual FontLineMetrics LineMetrics(TextDirection direction) const = 0;

protected:
    struct GlyphAdvance {
        int16_t horizontal = 0;  // 1024ths of the em
        int16_t vertical = 0;
        bool found = false;      // false: the face has no glyph for the code
    };
    // Reads the advances of a code from the face; called once per code of the basic plane, and
    // for every measure of a code beyond it, never from two threads at once.
    virtual GlyphAdvance ReadAdvance(char32_t code) const = 0;

private:
    static constexpr size_t kBlockSize = 256;
    using Block = std::array<GlyphAdvance, kBlockSize>;

    GlyphAdvance Lookup(char32_t code) const;
    const Block& BlockOf(char32_t code) const;

    mutable std::mutex readMutex_;
    // Blocks are filled whole under the mutex and published once; readers take them without it.
    mutable std::array<std::atomic<const Block*>, 0x10000 / kBlockSize> blocks_{};
    mutable std::array<std::unique_ptr<const Block>, 0x10000 / kBlockSize> ownedBlocks_;
};

// An advance in a face's units as 1024ths of its em, kept within what a glyph can sensibly
// measure (0 to 32 ems), for faces whose tables may be damaged.
int16_t AdvanceIn1024ths(int64_t advance, int64_t unitsPerEm);

}  // namespace plat
