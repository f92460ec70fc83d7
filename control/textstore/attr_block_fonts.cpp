/*
 * Walks the items of a text to note where each attribute block starts, then lets a callback edit
 * the four font ids of each block. Listing comes first and editing second; an edit overwrites four
 * units where they stand, so the positions noted earlier stay right.
 */
#include "control/textstore/attr_block_fonts.h"

#include <array>
#include <vector>

#include "control/textstore/attr_block.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The positions of the text's attribute blocks; false for a damaged item.
bool ListBlocks(CTextStore& text, std::vector<int32_t>& blocks) {
    CStoreUnitCursor cursor(text, CStoreUnitCursor::Direction::kForward);
    // The walk leaves out the last unit, so a text of one unit or none gives an empty list that
    // counts as whole.
    const int32_t end = cursor.TextLength() - 1;
    for (int32_t pos = 0; pos < end;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        // A length below 1 would leave pos where it is and the loop would never end, so it is
        // treated as damage.
        if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) return false;
        if (element.kind == item_scan::ElementKind::kOtherItem && item_scan::IsItemAt(cursor, pos, item_type::kAttrBlock)) {
            blocks.push_back(pos);
        }
        pos += element.length;
    }
    return true;
}

}  // namespace

bool VisitBlockFonts(CTextStore& text, const std::function<void(std::span<int16_t, 4>)>& visit) {
    std::vector<int32_t> blocks;
    const bool whole = ListBlocks(text, blocks);
    for (const int32_t at : blocks) {
        CAttrBlock block(&text);
        int32_t valuePos = -1;
        int32_t count = 0;
        if (block.Attach(at) == 0 || block.FindKeyPos(kBlockFontsKey, valuePos, count) == 0 || count < 4) continue;
        std::array<char16_t, 4> units{};
        if (text.GetChars(valuePos, 4, units.data()) != 4) return false;
        std::array<int16_t, 4> ids{};
        for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int16_t>(units[i]);
        const std::array<int16_t, 4> before = ids;
        visit(ids);
        // A visit that only reads the ids causes no write to the text.
        if (ids == before) continue;
        for (size_t i = 0; i < ids.size(); ++i) units[i] = static_cast<char16_t>(ids[i]);
        if (text.SetChars(valuePos, 4, units.data()) != 4) return false;
    }
    return whole;
}

}  // namespace vlk
