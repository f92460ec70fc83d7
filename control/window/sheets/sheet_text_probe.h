#pragma once
// What the text under the pointer tells the sheet's cursor rules: the text position of a point
// with the ruled grid's column and whether the point falls between two lines, and the answer of
// the border and field test (a ruled-line border near the pointer, or a field under it).

#include <cstdint>
#include <string>

#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

struct PointTextPos {
    CTextPos position;          // text, page, line, item and character index under the point
    int32_t column = 0;         // the ruled grid's column nearest the point (full probe only)
    int32_t halfColumn = 0;     // 1 when the nearest grid position is a column's second half
    bool betweenLines = false;  // the point lies on the boundary below the line (full probe only)
    CALayoutPoint local;        // the point in the text's coordinates
    CALayoutPoint pixel;        // one client pixel in the text's coordinates (along, across)
};

struct PointerTextAnswer {
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kBorder = 1;
    static constexpr int32_t kField = 2;
    // Border orientations: 1 a border across the writing direction, 2 one along it.
    static constexpr int32_t kAcrossWriting = 1;
    static constexpr int32_t kAlongWriting = 2;
    // The field answer of a field with a link target, whose link text comes with it.
    static constexpr int32_t kLinkFieldKind = 72;

    int32_t kind = kNone;
    int32_t orientation = 0;  // kBorder
    int32_t fieldKind = 0;    // kField
    std::u16string linkText;  // kField with kLinkFieldKind: the target, "#" and the anchor
    std::u16string linkTarget;
    std::u16string linkAnchor;
    CTextPos position;        // where the border or field was found
};

}  // namespace vlk
