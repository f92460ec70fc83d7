// The import's writers of in-text items: field items, parameter items and end marks, with the
// records of an item's head.

#include <array>

#include "control/records/field_item_units.h"
#include "control/recordstreams/import_conversion_flags.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/text_item_codes.h"
#include "platform/base/exceptions.h"

namespace vlk {

// Spaces held back are written only in a ruled row or while the paragraph header's hold setting is
// on; otherwise the pending count is left as it is.
void CTextImportContext::WriteHeldSpaces() {
    if ((conversionFlags_ & (import_flag::kRuledRow | import_flag::kHoldSpaces)) != 0 && pendingSpaces_ > 0) {
        WritePendingSpaces();
    }
}

// A negative start is refused before anything is written. Anchors are collected at the writer's
// position ahead of the held spaces, which in turn go out before the field item.
void CTextImportContext::WriteFieldHeader(uint16_t kind, uint32_t flags, uint16_t value, std::span<const char16_t> data,
                                          int64_t start, const CTextAttrRecord* attributes, int32_t* written) {
    const CTextAttrRecord record = attributes != nullptr ? *attributes : CTextAttrRecord::Blank();
    const uint32_t length = static_cast<uint32_t>(data.size()) + kFieldItemBaseLength;
    if (start < 0) throw plat::CArchiveException();
    CollectAnchors(static_cast<uint32_t>(start + length), writer_.Tell());
    const int32_t before = writer_.Tell();
    WriteHeldSpaces();
    // Counts only the units the held spaces took; the field item that follows is not included.
    if (written != nullptr) *written = writer_.Tell() - before;
    PutFieldItem(writer_, kind, value, flags, data, record);
}

void CTextImportContext::WriteParam(uint16_t key, uint16_t value) {
    PutParamItem(writer_, key, value);
}

// Each of the four head units takes its own font from the looks, while size and ratios are shared.
// The low byte of the ratios is the horizontal one: 0x5064 gives 100 across and 80 down. Key,
// value and end unit carry default attributes.
void CTextImportContext::WriteParamWithAttrs(uint16_t key, uint16_t value, const ParamLooks& looks) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.Flags |= CTextAttrRecord::kNotBlank;
    record.CharSize = looks.size;
    record.CharHRatio = static_cast<uint8_t>(looks.ratios & 0xFF);
    record.CharVRatio = static_cast<uint8_t>(looks.ratios >> 8);
    const std::array<char16_t, 4> head{item_unit::kItemStart, item_type::kParam, kParamItemLength, 0};
    for (size_t k = 0; k < head.size(); ++k) {
        record.Font = looks.fonts[k];
        writer_.PutUnit(head[k], record);
    }
    const std::array<char16_t, 3> tail{key, value, item_unit::kParamItemEnd};
    writer_.PutUnitsDefault(tail);
}

void CTextImportContext::WriteEndMark() {
    if ((conversionFlags_ & import_flag::kCollectKey) != 0 && pageIndexNested_) {
        // The page index is flushed before the end mark is put, with the item depth at zero for
        // the duration of that call; the depth is put back afterwards for the enclosing items.
        const int32_t depth = itemDepth_;
        itemDepth_ = 0;
        FlushPageIndex(1);
        itemDepth_ = depth;
    }
    PutEndMark(writer_);
}

// Only peeks at the reader, so callers run this first and then read the item's header from the
// same position.
void CTextImportContext::MakeItemAttributes(CTextAttrRecord& record, bool withRunStates) {
    record = CTextAttrRecord::Blank();
    const uint8_t lead = reader_.PeekByte();
    ApplyWord(std::span<const uint8_t>(&lead, 1), reader_.PeekWord(), record);
    if (withRunStates && (conversionFlags_ & import_flag::kInKind8Run) != 0) {
        record.SetCloseness(true, false);
        record.SetProhibitDivide(true, false);
    }
}

// Adds no terminator; a parameter's text is closed by a separate call of WriteEndMark.
void CTextImportContext::WriteTextUnits(std::u16string_view text) {
    writer_.PutUnitsDefault(std::span<const char16_t>(text.data(), text.size()));
}

}  // namespace vlk
