#pragma once
// The values of the macro record of a caret jump (function 1340), each from 1: the row and the
// column for a caret in the footnote text, in a frame box's text or in a header or footer text;
// the page, the row and the column for any other caret (the body's row is its row on the page).

#include <cstdint>
#include <vector>

#include "control/editing/decoration_slots.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

inline constexpr uint16_t kFootnoteTextId = 1;

inline std::vector<int32_t> CaretJumpValues(uint16_t textId, const CALayoutKey& key, int32_t page, int32_t row,
                                            int32_t item) {
    const bool rowAndColumn =
        textId == kFootnoteTextId || key.Kind == layout_kind::kLayoutBoxFrame || HeaderFooterAreaOf(key) >= 0;
    if (rowAndColumn) return {row + 1, item + 1};
    return {page + 1, row + 1, item + 1};
}

}  // namespace vlk
