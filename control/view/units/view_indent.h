#pragma once
// The indent marks of one line: edit-mark glyphs at the line's left and right indents (grey)
// and at its indent items (red for the first kind, magenta otherwise), standing on the line's
// mark base line. Made on the stack by the line's text drawing when the view shows indent marks.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/runtime_class.h"
#include "platform/gfx/colour.h"

namespace vlk {

struct CLineDrawContext;

// What a line gives its indent marks: the indent positions along the line (each optional), its
// indent items, the mark base line and the glyph size, in line coordinates.
struct CLineIndents {
    struct Item {
        int32_t start = 0;
        int32_t end = 0;
        int32_t kind = 0;
    };
    std::optional<int32_t> left;
    std::optional<int32_t> right;
    std::vector<Item> items;
    int32_t baseline = 0;
    int32_t size = 0;
};

class CViewIndent : public plat::CObject {
public:
    explicit CViewIndent(const CLineDrawContext& line) : line_(line) {}

    // Draws the indents of the line the context's layout stands on (its first segment's left
    // edge and its last segment's right edge).
    void Draw();
    // Draws the given indents.
    void Draw(const CLineIndents& indents);

private:
    const CLineDrawContext& line_;
};

// Glyphs and colours of the marks.
inline constexpr char16_t kIndentGlyphStart = 112;
inline constexpr char16_t kIndentGlyphEnd = 113;
inline constexpr plat::gfx::Colour kIndentGrey = 0xC0C0C0;
inline constexpr plat::gfx::Colour kIndentItemFirst = 0x0000FF;
inline constexpr plat::gfx::Colour kIndentItemOther = 0xFF00FF;

}  // namespace vlk
