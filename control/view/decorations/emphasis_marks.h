#pragma once
// The emphasis marks of the mark items (kinds 3 and 5) of a line: line marks (index 1-15, a
// line of the extended pen of that kind across the mark) and glyph marks (index 100-102: a
// row of leaders or middle dots; index 200: the character of the text item that follows the
// mark), collected while the line is fed and drawn at its end.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/view/decorations/deco_item.h"

namespace vlk {

struct CLineDrawContext;

// One collected mark.
struct CEmphasisMark {
    int32_t kind = 0;          // 1 line mark, 2 glyph mark
    int32_t index = 0;         // the item's mark index
    plat::gfx::Colour colour = 0;  // 0: the current block's character colour
    int32_t position = 1;      // 0 top, 1 middle, 2 bottom
    char16_t code = 0;         // the glyph of a glyph mark
    uint8_t placement = 0;     // the mark item's second placement byte (the glyphs' alignment)
    plat::gfx::Rect rect;      // the mark item's box (line coordinates)
    std::optional<CCharLook> look;  // the look it draws with; none: the base font
    bool open = false;         // an index-200 mark waiting for its text item
};

class CEmphasisMarkList {
public:
    // The most glyphs one mark repeats.
    static constexpr int64_t kMaxGlyphs = 4096;

    explicit CEmphasisMarkList(const CLineDrawContext& context);

    // Adds the mark of a mark item with the look of that item (null: none); an item whose
    // index names no mark adds nothing.
    void Add(const CDecoItem& item, const CCharLook* look);
    // Closes the open index-200 mark. A text item given here (with its look) lends the mark its
    // character (a space when the look is the edit-mark font), look and vertical placement.
    void CloseRun(const CDecoItem* textItem, const CCharLook* look);
    // Draws and forgets the collected marks.
    void Draw();
    const std::vector<CEmphasisMark>& Marks() const { return marks_; }

private:
    // The mark's colour, or the current block's character colour for 0.
    plat::gfx::Colour MarkColour(const CEmphasisMark& mark) const;
    void DrawLineMark(const CEmphasisMark& mark);
    void DrawGlyphMark(const CEmphasisMark& mark);

    const CLineDrawContext& context_;
    std::vector<CEmphasisMark> marks_;
};

}  // namespace vlk
