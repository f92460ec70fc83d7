#include "control/clipboard/frame_anchor_scan.h"

#include "control/clipboard/transfer_items_layout.h"
#include "control/textstore/text_item_codes.h"

namespace vlk::frame_anchor_scan {

namespace {

// The end of the parameters that follow a field ending at pos (pos itself without any); -1 when
// one is damaged or not closed before the end-of-text unit.
int32_t EndOfFollowingParams(CStoreUnitCursor& cursor, int32_t pos) {
    while (item_scan::IsItemAt(cursor, pos, item_type::kParam)) {
        int32_t open = 0;
        do {
            const item_scan::Element element = item_scan::ReadElement(cursor, pos);
            if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) return -1;
            if (element.kind == item_scan::ElementKind::kParamItem) ++open;
            if (element.kind == item_scan::ElementKind::kEndMark) --open;
            pos += element.length;
            // A parameter header or end mark is read by its fixed length: one cut off by the
            // end of the text is damaged.
            if (pos > cursor.TextLength() - 1) return -1;
        } while (open > 0);
    }
    return pos;
}

}  // namespace

Anchor ReadAnchor(CStoreUnitCursor& cursor, int32_t pos, const item_scan::Element& element) {
    Anchor anchor;
    if (element.kind != item_scan::ElementKind::kField ||
        cursor.UnitAt(pos + transfer_item::kFieldKindUnit) != transfer_item::field_kind::kFrameAnchor) {
        return anchor;
    }
    anchor.found = true;
    const int32_t fieldEnd = pos + element.length;
    const int32_t end = EndOfFollowingParams(cursor, fieldEnd);
    // The frame's index is the field's data or, for a field without data, its first
    // parameter's text; the text must lie before the parameter's end mark.
    const bool inData = element.length >= kFieldItemBaseLength + 2;
    const int32_t paramText = fieldEnd + kParamItemLength;
    const bool inParam = !inData && end >= paramText + 2 + kEndMarkLength;
    const int32_t valuePos = inData ? pos + transfer_item::kFieldDataUnit : paramText;
    if (end < 0 || (!inData && !inParam) || !cursor.JoinedAt(valuePos, anchor.frame)) {
        anchor.damaged = true;
        return anchor;
    }
    anchor.valuePos = valuePos;
    anchor.length = end - pos;
    return anchor;
}

Place FindAnchorOf(CTextStore& text, uint32_t frame) {
    constexpr uint32_t kIndexBits = 0x7FFFFFFF;
    CStoreUnitCursor cursor(text, CStoreUnitCursor::Direction::kForward);
    const int32_t end = cursor.TextLength() - 1;
    for (int32_t pos = 0; pos < end;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) return {};
        const Anchor anchor = ReadAnchor(cursor, pos, element);
        if (anchor.found && !anchor.damaged && (anchor.frame & kIndexBits) == (frame & kIndexBits)) {
            return {pos, anchor.length};
        }
        pos += element.length;
    }
    return {};
}

}  // namespace vlk::frame_anchor_scan
