// The in-text items at a paragraph start on save: paragraph-level field items (named ranges
// kept until the paragraph's header is written, frame anchors exported at once) and the
// attribute block whose keys become the paragraph header.
#include <algorithm>
#include <iterator>

#include "control/frames/doc_frame_table.h"
#include "control/recordstreams/stored_font_map.h"
#include "control/textstore/code32_item.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kFrameAnchorKind = 48;
constexpr char16_t kInTextItemLead = 0x1C;
constexpr char16_t kFieldType = 0;
constexpr char16_t kAttrBlockType = 16;
constexpr char16_t kCode32Type = 32;

}  // namespace

// Takes one field at the reader and returns the units it covers. Setting noMore, not returning 0,
// is what ends the loop in TakeParagraphItems, and the refused item is then not counted.
int32_t CTextExportContext::TakeParagraphItem(bool& noMore) {
    noMore = false;
    CTextFieldAccess fields(&ReaderStore(), pass_.document);
    if (!fields.IsFieldAt(reader_.Tell())) {
        noMore = true;
        return 0;
    }
    const ExportFieldHead head = ReadFieldHead();
    if ((head.flags & CTextFieldAccess::kBlockFollowsParams) == 0) {
        noMore = true;
        return 0;
    }
    if (head.kind == CTextFieldAccess::kNamedRangeKind) {
        // Only the position is kept. The item counts as consumed now, although ExportDeferredItems
        // writes it later.
        deferredRanges_.push_back(reader_.Tell());
        reader_.Skip(head.codeLength);
        return head.codeLength;
    }
    if (head.kind == kFrameAnchorKind) {
        // The frame number is split over two units, low half first: 5 and 1 give 0x10005. Fewer
        // than two units give -1.
        const int32_t frame = head.data.size() < 2 ? -1 : static_cast<int32_t>(head.data[0] | (head.data[1] << 16));
        // An anchor without a frame table, or whose frame has type 0, is not taken and ends the
        // run of items.
        if (pass_.frames == nullptr || pass_.frames->GetFrameType(frame) == 0) {
            noMore = true;
            return 0;
        }
        return ExportField(head.codeLength);
    }
    return SkipItem();
}

// Takes items one after another until something else than a known lead and type pair appears, and
// returns the units consumed in total.
int32_t CTextExportContext::TakeParagraphItems() {
    // A block governs only the paragraph it starts: one without a block of its own has none.
    blockPosition_ = -1;
    // Asked before any item is taken, while the reader still stands at the paragraph start.
    abstractRangeMark_ = areaKind_ == kAreaBody && pass_.abstractRangeAt && pass_.abstractRangeAt(reader_.Tell());
    int32_t consumed = 0;
    for (;;) {
        const int32_t at = reader_.Tell();
        // In a store of 10 units, the last position examined is 7: units 7 and 8 are peeked and
        // unit 9 is left.
        if (at + 2 > ReaderStore().GetCount() - 1) return consumed;  // the end mark follows
        const char16_t* units = reader_.PeekUnitSpan(2);
        if (units[0] != kInTextItemLead) return consumed;
        if (units[1] == kFieldType) {
            bool noMore = false;
            const int32_t taken = TakeParagraphItem(noMore);
            if (noMore) return consumed;
            consumed += taken;
        } else if (units[1] == kCode32Type) {
            consumed += TakeCode32Item();
        } else if (units[1] == kAttrBlockType) {
            // The block is only located and skipped here. A second block would replace the first
            // one's position.
            blockPosition_ = at;
            CTextFieldAccess fields(&ReaderStore(), pass_.document);
            const int32_t length = fields.GetItemLength(at);
            // A length of 0 would leave the reader in place and the loop would never end.
            if (length <= 0) Raise(engine_result::kBadData);
            reader_.Skip(length);
            consumed += length;
        } else {
            return consumed;
        }
    }
}

// Reduces the item to a pair of bytes, a number and a value, in paragraphObject_. A later item of
// the same paragraph replaces the pair of an earlier one. An item that cannot be converted raises
// an error instead of being skipped.
int32_t CTextExportContext::TakeCode32Item() {
    static constexpr uint32_t kMaxColumnMode = 2;
    static constexpr uint8_t kNoValue = 255;
    CCode32Item item(&ReaderStore());
    Code32Header header;
    if (item.Open(reader_.Tell()) != 1 || item.GetHeader(header) != 1) Raise(engine_result::kBadData);
    uint8_t number = 0;
    uint32_t value = 0;
    switch (header.firstWord) {
    case 0:
        if (header.value > kMaxColumnMode) Raise(engine_result::kColumnModeRange);
        number = 1, value = header.value;
        break;
    case 1:
        number = 1, value = 0;
        break;
    case 16:
        if (!pass_.storedPageStyleNumber) Raise(engine_result::kWriteFailed);
        number = 2, value = pass_.storedPageStyleNumber(static_cast<uint16_t>(header.value));
        break;
    case 34: {
        const auto font = pass_.fonts != nullptr
                              ? pass_.fonts->DocumentFontToStoredFont(static_cast<uint16_t>(header.value), -1, -1)
                              : std::nullopt;
        if (!font) Raise(engine_result::kWriteFailed);
        number = 11, value = font->number;
        break;
    }
    case 48: case 49: case 64: case 65: case 80: case 81: {
        static constexpr uint16_t kKinds[] = {48, 49, 64, 65, 80, 81};
        // The position in kKinds gives the number: 48 becomes 5, 64 becomes 7 and 81 becomes 10,
        // so the order of the table matters.
        number = static_cast<uint8_t>(5 + (std::find(std::begin(kKinds), std::end(kKinds), header.firstWord) - kKinds));
        value = kNoValue;
        break;
    }
    default:
        Raise(engine_result::kWriteFailed);
    }
    // The value has to fit in one byte. A font number of 256 fails here; without the check the
    // cast below would turn it into 0.
    if (value > 0xFF) Raise(engine_result::kWriteFailed);
    paragraphObject_ = {number, static_cast<uint8_t>(value)};
    hasParagraphObject_ = true;
    reader_.Skip(item.ItemLength());
    return item.ItemLength();
}

void CTextExportContext::ExportDeferredItems() {
    std::vector<int32_t> ranges;
    // The list is emptied before the first export, so a failure part way leaves no old positions
    // for the next paragraph.
    ranges.swap(deferredRanges_);
    if (ranges.empty()) return;
    const int32_t back = reader_.Tell();
    for (const int32_t at : ranges) {
        reader_.Seek(at);
        ExportField(0);
    }
    // The exports work at earlier positions, so the reader is put back to where the caller had it.
    reader_.Seek(back);
}

}  // namespace vlk
