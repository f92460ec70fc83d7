// Fields laid out as units by their kind: when the measurement reaches a field the walker
// answered, all the field's items are laid out at once and the line takes the field as one
// piece. A field shown as a unit with a width of its own takes that width (or, with an
// automatic width, its text's), its text laid out and aligned inside it; a fixed blank is one
// item of its width; a numeral, date or time field shows the result its handler formats while
// a line is loaded for display with field results; a ruby widens its base to its ruby text.

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "control/layout/field_result_source.h"
#include "control/layout/field_unit_width.h"
#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_field_access.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Bits of a field item's flag word.
constexpr uint32_t kShownAsUnit = 0x1;
constexpr uint32_t kOwnWidth = 0x8;         // the field has a width of its own: laid out by kind
constexpr uint32_t kAbsoluteWidth = 0x10;   // its width word counts layout units, not on the grid
constexpr uint32_t kAutomaticWidth = 0x1000000;  // the field is as wide as its text
constexpr int32_t kTenthsPerPitch = 10;

constexpr uint16_t kFixedBlankKind = 9;
// Numeral, date and time fields. A stored-value field (kind 49) would show the string kept
// under its identifier; no store of such strings exists, so it shows its own text.
constexpr uint16_t kFirstGeneratedKind = 50;
constexpr uint16_t kLastGeneratedKind = 52;
constexpr int32_t kResultKey = 0;
// The most characters of a generated result that are shown.
constexpr size_t kMaxGeneratedUnits = 63;

// The field's width word in layout units: as it stands with kAbsoluteWidth, else tenths of the
// character pitch.
int32_t OwnWidth(const FieldHeader& header, int32_t pitch) {
    if (header.flags & kAbsoluteWidth) return header.word;
    return plat::SaturateInt32(int64_t{header.word} * std::max(pitch, 0) / kTenthsPerPitch);
}

// Whether the field takes the width of its text (a width word of 0 is the natural width too).
bool HasAutomaticWidth(const FieldHeader& header) { return (header.flags & kAutomaticWidth) || header.word == 0; }

// What LayoutFieldText does with a field's text by its layout flags.
uint32_t TextOptions(uint16_t layoutFlags) {
    uint32_t options = CALineTable::kFieldClearPunctuation;
    if (layoutFlags & field_layout::kSpread) {
        options |= CALineTable::kFieldMayOverflow;
    } else if (layoutFlags & field_layout::kRemoveSpacing) {
        options |= CALineTable::kFieldRemoveSpacing;
    }
    return options;
}

}  // namespace

int32_t CALineTable::MeasureFieldUnit() {
    const int32_t field = Fill.Pos;
    if (fields_ == nullptr || measure_ == nullptr || ItemArray == nullptr || ModeFlags.HalfSize) return -1;
    if (CodeAt(field) != layout_code::kItemStart || CodeAt(field + 1) != 0) return -1;
    // A field that would run past the end of the text (damaged data) stays one item.
    const int32_t fieldEnd = fields_->SkipFieldAndParams(field);
    if (fieldEnd <= field + 1 || fieldEnd > TextEnd()) return -1;
    // Only a unit that starts its line is held to the segment: elsewhere the line breaks before it.
    const int32_t limit = Fill.ItemIndex == LineStartIndex && FillSegment != nullptr
                              ? std::max(FillSegment->Right - Fill.Pen, 0)
                              : kUnlimitedFieldWidth;
    return LayoutFieldAt(field, limit);
}

int32_t CALineTable::LayoutFieldAt(int32_t field, int32_t limit) {
    FieldHeader header;
    if (!fields_->ReadFieldHeader(field, header)) return -1;
    const bool byKind = header.kind == ruby_field::kKind ||
                        (header.flags & (kShownAsUnit | kOwnWidth)) == (kShownAsUnit | kOwnWidth);
    if (byKind) return LayoutFieldByKind(field, header, limit);
    // An upright run stands as its group: one item in the other writing direction.
    if (UprightGroupOfField(field) >= 0) return LayoutPlainFieldText(field, limit, true);
    // A field shown as a unit without a width of its own whose text is computed when shown (a
    // numbering, a note mark, a reference) shows that text as one piece; another such unit (a
    // frame anchor) stands as one item.
    constexpr uint32_t kComputedUnit = kShownAsUnit | CTextFieldAccess::kComputedResult;
    if ((header.flags & kComputedUnit) == kComputedUnit) {
        return LayoutPlainFieldText(field, limit, true);
    }
    return ShowsFieldText(field) ? LayoutPlainFieldText(field, limit, false) : -1;
}

int32_t CALineTable::LayoutFieldByKind(int32_t field, const FieldHeader& header, int32_t limit) {
    if (header.kind == ruby_field::kKind) return LayoutRubyBase(field, limit);
    if (header.kind == kFixedBlankKind) return LayoutFixedBlank(field, header, limit);
    if (header.kind >= kFirstGeneratedKind && header.kind <= kLastGeneratedKind) {
        return LayoutGeneratedText(field, header, limit);
    }
    return LayoutFieldInWidth(field, header, limit);
}

int32_t CALineTable::LayoutFieldInWidth(int32_t field, const FieldHeader& header, int32_t limit) {
    // A page number shown for display only stands in place of the stored result.
    std::u16string_view display;
    if (FieldDisplayText(field, display)) return LayoutTextInWidth(field, header, limit, display, true);
    return LayoutTextInWidth(field, header, limit, {});
}

int32_t CALineTable::LayoutGeneratedText(int32_t field, const FieldHeader& header, int32_t limit) {
    std::optional<std::u16string> result;
    if (ModeFlags.Second && fieldResults_ != nullptr) result = fieldResults_->GeneratedResult(*fields_, field, header.kind);
    if (!result.has_value()) return LayoutFieldInWidth(field, header, limit);
    // An empty result still shows: one space.
    if (result->empty()) *result = u" ";
    if (result->size() > kMaxGeneratedUnits) result->resize(kMaxGeneratedUnits);
    return LayoutTextInWidth(field, header, limit, *result);
}

int32_t CALineTable::LayoutTextInWidth(int32_t field, const FieldHeader& header, int32_t limit,
                                       std::u16string_view shown, bool display) {
    const int32_t fieldEnd = fields_->SkipFieldAndParams(field);
    const FieldText text = ReadParamText(fields_->FindParamByKey(field, kResultKey), true);
    const int32_t pen = Fill.Pen;
    const int32_t first = Fill.ItemIndex;
    const int32_t depth = Fill.Depth;
    const bool automatic = HasAutomaticWidth(header);
    int32_t width = automatic ? limit : std::min(FieldWidthAt(header, pen), limit);
    const uint32_t options = TextOptions(text.LayoutFlags);
    std::span<CALineItem> items;
    const bool atUnits = display && text.Start < text.End;
    // A generated text takes the format of the field's text, or of the field itself without one.
    if (!shown.empty() && !atUnits) {
        items = LayoutFieldText(text.Start < text.End ? text : FieldText{field, field + 1, text.LayoutFlags}, pen,
                                width, options, shown);
        if (!items.empty()) {
            for (CALineItem& item : items) {
                item.Flags |= item_flag::kFieldItem | item_flag::kGeneratedItem;
                item.ParagraphLevel = static_cast<int16_t>(header.kind);
            }
            items.front().Flags |= item_flag::kGeneratedStart;
        }
    } else {
        items = atUnits ? LayoutFieldText(text, pen, width, options | kFieldShownAtUnits, shown)
                        : LayoutFieldText(text, pen, width, options);
        for (CALineItem& item : items) item.Flags |= item_flag::kFieldItem;
    }
    // The field stays one place of the text: a caret stands before or after it, never inside.
    for (CALineItem& item : items) item.Pos = field;
    if (items.empty()) {
        // An empty field still takes its width.
        if (automatic) width = 0;
        CALineItem* item = MeasureFieldAsOneItem(field, pen, 0, width);
        if (item == nullptr) return -1;
        items = std::span<CALineItem>(item, 1);
    } else {
        const int32_t advance = FieldAdvance(items);
        if (automatic) width = advance;
        DistributeFieldWidth(items, width - advance, text.LayoutFlags);
        if (ModeFlags.Editing) {
            items = AsOneEditingElement(items, field, pen, first);
            if (items.empty()) return -1;
        }
    }
    return CloseFieldUnit(items, first, field, fieldEnd, pen, depth);
}

int32_t CALineTable::LayoutFixedBlank(int32_t field, const FieldHeader& header, int32_t limit) {
    const int32_t fieldEnd = fields_->SkipFieldAndParams(field);
    const int32_t pen = Fill.Pen;
    const int32_t first = Fill.ItemIndex;
    const int32_t depth = Fill.Depth;
    CALineItem* item = MeasureFieldAsOneItem(field, pen, std::min(FieldWidthAt(header, pen), limit), 0);
    if (item == nullptr) return -1;
    return CloseFieldUnit(std::span<CALineItem>(item, 1), first, field, fieldEnd, pen, depth);
}

int32_t CALineTable::FieldWidthAt(const FieldHeader& header, int32_t pen) const {
    const int32_t pitch = FillLine != nullptr && FillLine->Pitch > 0 ? FillLine->Pitch
                          : CharFormat != nullptr                    ? CharFormat->Size
                                                                     : 0;
    const int32_t width = OwnWidth(header, pitch);
    // A width on the grid widens with the line's pitch spread, as the characters around it do.
    if ((header.flags & kAbsoluteWidth) || PitchBase == 0) return width;
    return plat::SaturateInt32(int64_t{width} + int64_t{PitchExtra} * (int64_t{pen} + width) / PitchBase -
                               int64_t{PitchExtra} * pen / PitchBase);
}

std::span<CALineItem> CALineTable::AsOneEditingElement(std::span<CALineItem> items, int32_t field, int32_t pen,
                                                       int32_t first) {
    const int32_t width = FieldAdvance(items);
    Fill.ItemIndex = first;
    CALineItem* item = MeasureFieldAsOneItem(field, pen, width, 0);
    if (item == nullptr) return {};
    return std::span<CALineItem>(item, 1);
}

CALineItem* CALineTable::MeasureFieldAsOneItem(int32_t field, int32_t pen, int32_t width, int32_t spaceAfter) {
    if (Fill.ItemIndex >= ItemArray->Capacity() - 3 && !ItemArray->Grow()) return nullptr;
    const int32_t pitchExtra = PitchExtra;
    PitchExtra = 0;
    (void)MeasureUnitAt(field, pen);
    PitchExtra = pitchExtra;
    CALineItem* item = Fill.Item;
    if (item == nullptr) return nullptr;
    item->X = pen;
    item->Width = width;
    item->SpaceBefore = 0;
    item->SpaceAfter = spaceAfter;
    item->Extra = 0;
    return item;
}

}  // namespace vlk
