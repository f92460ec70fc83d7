/*
 * Hands chosen values of attribute blocks to callbacks and stores what they change. A caller
 * describes the wanted values as entries of key, first value and count; the visit lists the
 * blocks, attaches to each in turn and runs the entries over it in the order given. The font visit
 * is the same path with one ready-made entry, which wraps a callback on signed ids into one on raw
 * units.
 */
#include "control/textstore/attr_block_ids.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "control/textstore/attr_block.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kFontSlots = 4;

// The positions of the text's attribute blocks; false for a damaged item.
bool ListBlocks(CTextStore& text, std::vector<int32_t>& blocks) {
    CStoreUnitCursor cursor(text, CStoreUnitCursor::Direction::kForward);
    const int32_t end = cursor.TextLength() - 1;
    for (int32_t pos = 0; pos < end;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        // Blocks found before the damage stay in the list, so the caller can still visit them and
        // report the failure afterwards.
        if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) return false;
        if (element.kind == item_scan::ElementKind::kOtherItem && item_scan::IsItemAt(cursor, pos, item_type::kAttrBlock)) {
            blocks.push_back(pos);
        }
        pos += element.length;
    }
    return true;
}

// Visits the listed values of the block's entry; false for a read or write that fails.
bool VisitEntry(CTextStore& text, CAttrBlock& block, const CBlockValues& entry) {
    int32_t valuePos = -1;
    int32_t count = 0;
    // A missing key or too few values counts as success, so the remaining entries still run. An
    // entry with first 1 and count 1 needs two stored values; a key with one is passed over.
    if (block.FindKeyPos(entry.key, valuePos, count) == 0 || count < entry.first + entry.count) return true;
    const int32_t at = valuePos + entry.first;
    std::vector<char16_t> values(static_cast<size_t>(entry.count));
    if (text.GetChars(at, entry.count, values.data()) != entry.count) return false;
    const std::vector<char16_t> before = values;
    entry.visit(values);
    // Equal values end the expression before SetChars, so an untouched entry costs no write.
    return values == before || text.SetChars(at, entry.count, values.data()) == entry.count;
}

}  // namespace

bool VisitBlockValues(CTextStore& text, std::span<const CBlockValues> entries) {
    std::vector<int32_t> blocks;
    const bool whole = ListBlocks(text, blocks);
    for (const int32_t at : blocks) {
        CAttrBlock block(&text);
        if (block.Attach(at) == 0) continue;
        // The values change in place, so the block keeps its place and length.
        const bool visited = std::all_of(entries.begin(), entries.end(),
                                         [&](const CBlockValues& entry) { return VisitEntry(text, block, entry); });
        // The first failing entry ends the whole visit; changes already written to this block and
        // earlier ones stay.
        if (!visited) return false;
    }
    return whole;
}

CBlockValues BlockFontValues(std::function<void(std::span<int16_t, 4>)> visit) {
    // The ids are copied out and back because the callback wants signed numbers: unit 0xFFFF is
    // shown as -1 and returns as 0xFFFF. Whether anything changed is decided later, in VisitEntry.
    const auto signedIds = [visit = std::move(visit)](std::span<char16_t> units) {
        std::array<int16_t, kFontSlots> ids{};
        for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int16_t>(units[i]);
        visit(ids);
        for (size_t i = 0; i < ids.size(); ++i) units[i] = static_cast<char16_t>(ids[i]);
    };
    return {kBlockFontsKey, 0, kFontSlots, signedIds};
}

bool VisitBlockFonts(CTextStore& text, const std::function<void(std::span<int16_t, 4>)>& visit) {
    const CBlockValues entries[] = {BlockFontValues(visit)};
    return VisitBlockValues(text, entries);
}

}  // namespace vlk
