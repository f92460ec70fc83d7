// The field helpers that the layout's walk over an area's text asks of its context.

#include <array>

#include "control/areas/text_area_context.h"
#include "control/core/shell/modified_bits_scope.h"
#include "control/core/shell/vireon_control.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Units of a field item that the width reads: its flag word and its width word.
constexpr int32_t kFieldFlagUnit = 6;
constexpr int32_t kFieldWidthUnit = 5;
// A field without this flag has no width of its own, and GetFieldItemWidth then reports -1.
constexpr uint16_t kFixedWidthFlag = 0x8;
constexpr uint16_t kAbsoluteWidthFlag = 0x10;
// The character whose closeness tells whether the item's characters are half size.
constexpr int32_t kSizeProbeOffset = 5;
constexpr uint32_t kClosenessMask = 0xC00000;
// The mask keeps two bits, so the test for 0x800000 or more accepts both 0x800000 and 0xC00000 as
// half size.
constexpr uint32_t kHalfSizeCloseness = 0x800000;

}  // namespace

int32_t CTextAreaContext::GetCharSizeByField12() const { return ScaleByRatio(GetCharSize(), GetCharHRatio()); }

// Returns 1 with width filled in, or 0 with width untouched when the store is absent, pos is
// negative, fewer than kFieldItemBaseLength units can be read, or the units there do not begin a
// field item.
int32_t CTextAreaContext::GetFieldItemWidth(int32_t pos, int32_t& width) {
    CTextStore* store = GetTextStore();
    std::array<char16_t, kFieldItemBaseLength> units{};
    if (store == nullptr || pos < 0 || store->GetChars(pos, kFieldItemBaseLength, units.data()) != kFieldItemBaseLength) {
        return 0;
    }
    if (units[0] != item_unit::kItemStart || units[1] != item_type::kField) return 0;
    const uint16_t flags = units[kFieldFlagUnit];
    if ((flags & kFixedWidthFlag) == 0) {
        width = -1;
        return 1;
    }
    // The unit is unsigned in the text, so the cast restores the sign: 0xFFFF reads as -1.
    const auto stored = static_cast<int16_t>(units[kFieldWidthUnit]);
    if ((flags & kAbsoluteWidthFlag) != 0) {
        width = stored;
        return 1;
    }
    CTextAttrRecord probe = CTextAttrRecord::Blank();
    const bool halfSize = store->GetCharAttrs(pos + kSizeProbeOffset, 1, &probe) == 1 &&
                          (probe.Flags & kClosenessMask) >= kHalfSizeCloseness;
    const int32_t size = halfSize ? GetCharSizeByField12() / 2 : GetCharSize();
    // A relative width counts tenths of the character size: a stored 15 at size 350 gives 15 * 350
    // / 10 = 525. The product is formed in 64 bits and clamped, so a large width cannot wrap.
    width = plat::SaturateInt32(int64_t{stored} * size / 10);
    return 1;
}

int32_t CTextAreaContext::ReadCode32ItemHeader(int32_t pos, Code32Header& header) {
    CCode32Item item(GetTextStore());
    if (GetTextStore() == nullptr || item.Open(pos) == 0) return 0;
    return item.GetHeader(header);
}

uint16_t CTextAreaContext::GetEnclosingFieldKind(int32_t pos) {
    constexpr uint16_t kNoField = 0xFFFF;
    CTextFieldAccess* access = GetFieldAccess();
    if (access == nullptr) return kNoField;
    // Items that begin before pos may already be closed again, so each start found is tested and
    // the search resumes one position before it.
    for (int32_t at = pos; at >= 0 && access->FindItemStartBackward(at) != 0; --at) {
        const int32_t end = access->SkipFieldAndParams(at);
        // The end is exclusive: an item at 10 whose end is 40 encloses position 39 but not 40.
        if (end > pos) return access->GetFieldKind(at);
    }
    return kNoField;
}

// Returns 1 as soon as a field of the class is found, whatever its update yields; the outcome is
// told by result and changed. On a return of 0 both are zero and pos keeps its old value.
int32_t CTextAreaContext::UpdateFieldAt(int32_t& pos, int32_t end, int32_t value, int32_t headerGiven,
                                        int32_t& changed, int32_t& result) {
    changed = 0;
    result = 0;
    CTextFieldAccess* access = GetFieldAccess();
    if (access == nullptr) return 0;
    int32_t at = pos;
    // Without a given header the search has to begin behind the field header at pos; a negative
    // position from the skip ends the call.
    if (headerGiven == 0) at = access->SkipFieldHeader(at);
    if (at < 0) return 0;
    // Only a positive end is moved back by one; zero and negative values reach the search as they
    // came.
    if (end > 0) --end;
    if (access->FindNextFieldOfClass(at, end, CTextFieldAccess::kComputedResult) == 0) return 0;
    pos = at;

    CTextStore* store = GetTextStore();
    // A refreshed result does not count as a change of the document.
    const CModifiedBitsScope modifiedBits(store != nullptr ? store->GetDocument() : nullptr);
    FieldResultReport report;
    report.page = value;
    result = access->UpdateFieldResult(at, report);
    if (report.updated == 1) changed = 1;
    return 1;
}

}  // namespace vlk
