// The text of a field laid out as one unit, shared by every kind of field: its items measured
// at the field's depth with the pitch spread off, cut at the field's width and kept from a line
// break inside. A field that is neither shown as a unit nor entered flows as the text of its
// shown parameter, laid out so, its first item standing at the field's start so that a caret
// before the unit stands before the field. A field nested in the text is laid out by its own
// path, one piece of the text. In a page element the items of a page-number field are marked as
// page-number items (the page's own number, drawn without the field's marker).

#include <algorithm>
#include <span>
#include <string_view>

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/field_display_texts.h"
#include "control/layout/char_run_cache.h"
#include "control/layout/field_unit_width.h"
#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

// Flag bytes of a field item: the first byte's "shown as a unit", the second byte's "entered".
constexpr uint32_t kFieldShownAsUnit = 0x1;
constexpr uint32_t kFieldEnteredFlag = 0x4000;
constexpr uint16_t kPageNumberKind = 53;

}  // namespace

CALineTable::FieldText CALineTable::ReadShownFieldText(int32_t field) {
    if (fields_ == nullptr) return {};
    const int32_t fieldEnd = fields_->SkipFieldAndParams(field);
    if (fieldEnd <= field || fieldEnd > TextEnd()) return {};
    // Every step moves on by a measured parameter, so the scan ends at the field's end.
    for (int32_t param = fields_->SkipFieldHeader(field); param > field && param < fieldEnd && fields_->IsParamItemAt(param);) {
        uint16_t flags = 0;
        if (fields_->GetParamFlags(param, flags) && (flags & CTextFieldAccess::kVisibleParam)) {
            return ReadParamText(param, true);
        }
        const int32_t next = fields_->NextParam(param);
        if (next <= param) break;
        param = next;
    }
    return {};
}

bool CALineTable::ShowsFieldText(int32_t field) {
    if (fields_ == nullptr || ModeFlags.HalfSize || !fields_->IsFieldAt(field)) return false;
    FieldHeader header;
    if (!fields_->ReadFieldHeader(field, header)) return false;
    if (header.flags & (kFieldShownAsUnit | kFieldEnteredFlag)) return false;
    const FieldText text = ReadShownFieldText(field);
    return text.Start < text.End;
}

bool CALineTable::FieldDisplayText(int32_t field, std::u16string_view& display) const {
    const IFieldDisplayTexts* texts = Document != nullptr ? Document->GetFieldDisplayTexts(store_) : nullptr;
    return texts != nullptr && texts->DisplayTextOf(field, display) && !display.empty();
}

int32_t CALineTable::MeasureFieldItems(const FieldText& text, int32_t pen, std::u16string_view shown, bool atUnits) {
    const int32_t first = Fill.ItemIndex;
    const int32_t depth = Fill.Depth;
    const int32_t field = Fill.Pos;
    // The pitch spread is off inside the unit; its accumulator passes the unit at once.
    const int32_t pitchExtra = PitchExtra;
    PitchExtra = 0;
    // The items stand at the field's depth: the walker's step into it counts once.
    const int32_t depthChange = DepthChange;
    const int32_t enteredField = EnteredField;
    const int32_t units = shown.empty() ? std::max(text.End - text.Start, 0) : static_cast<int32_t>(shown.size());
    const bool generated = !shown.empty() && !atUnits;
    ModeFlags.Generated = generated ? 1 : 0;
    int32_t count = 0;
    int32_t x = pen;
    for (int32_t k = 0; k < units; ++k) {
        Fill.ItemIndex = first + count;
        if (Fill.ItemIndex >= ItemArray->Capacity() - 3 && !ItemArray->Grow()) break;
        Fill.Depth = depth;
        // A field nested in the text is laid out by its own path, as one piece of the text.
        if (const int32_t nestedEnd = shown.empty() ? SkipNestedField(text.Start + k, text.End) : text.Start + k;
            nestedEnd > text.Start + k) {
            // One that cannot be laid out shows nothing; the text goes on after it.
            count += LayoutNestedField(text.Start + k, x);
            k = nestedEnd - text.Start - 1;
            continue;
        }
        // Generated characters take the format of the text's start.
        if (generated) GeneratedCode = shown[static_cast<size_t>(k)];
        x += MeasureUnitAt(shown.empty() ? text.Start + k
                           : atUnits     ? std::min(text.Start + k, text.End - 1)
                                         : text.Start,
                           x);
        if (Fill.Item == nullptr) break;
        if (atUnits && !shown.empty()) Fill.Item->Code = shown[static_cast<size_t>(k)];
        Fill.Item->X = x;
        x += Fill.Item->FullAdvance();
        ++count;
        DepthChange = 0;
        EnteredField = 0;
    }
    ModeFlags.Generated = 0;
    DepthChange = depthChange;
    EnteredField = enteredField;
    PitchExtra = pitchExtra;
    if (CharRunCache) CCharRunCache(*CharRunCache).Clear();
    if (count == 0) {
        Fill.ItemIndex = first;
        Fill.Pos = field;
        Fill.Depth = depth;
        Fill.Item = CurrentItem();
    }
    return count;
}

int32_t CALineTable::LayoutNestedField(int32_t pos, int32_t& pen) {
    // Each level lays its field out within the one around it: no deeper than a text may nest
    // fields, so that a crafted text cannot exhaust the stack.
    if (NestedFieldLevel >= kMaxFieldNesting) return 0;
    const int32_t first = Fill.ItemIndex;
    const int32_t depth = Fill.Depth;
    Fill.Pos = pos;
    ++NestedFieldLevel;
    const int32_t width = LayoutFieldAt(pos, kUnlimitedFieldWidth);
    --NestedFieldLevel;
    if (width < 0 || Fill.ItemIndex < first) {
        Fill.ItemIndex = first;
        Fill.Depth = depth;
        Fill.Item = CurrentItem();
        return 0;
    }
    pen += width;
    return Fill.ItemIndex - first + 1;
}

std::span<CALineItem> CALineTable::LayoutFieldText(const FieldText& text, int32_t pen, int32_t limit,
                                                   uint32_t options, std::u16string_view shown) {
    const int32_t first = Fill.ItemIndex;
    const int32_t count = MeasureFieldItems(text, pen, shown, (options & kFieldShownAtUnits) != 0);
    if (count == 0) return {};
    std::span<CALineItem> items(ItemArray->RecordOfItem(first), static_cast<size_t>(count));
    if (!(options & kFieldMayOverflow)) items = items.first(static_cast<size_t>(CutFieldAtWidth(items, limit)));
    for (CALineItem& item : items.first(items.size() - 1)) {
        if (options & kFieldRemoveSpacing) {
            item.SpaceAfter -= std::max(item.Squeeze, 0);
            item.Squeeze = 0;
            item.Flags |= item_flag::kFixedChar;
        }
        // The line's punctuation squeeze stays out of the unit.
        if (options & kFieldClearPunctuation) item.Flags |= item_flag::kFixed;
    }
    if (options & kFieldClearPunctuation) {
        for (CALineItem& item : items) item.SqueezeReserve = 0;
    }
    return items;
}

int32_t CALineTable::CloseFieldUnit(std::span<CALineItem> items, int32_t first, int32_t field, int32_t fieldEnd,
                                    int32_t pen, int32_t depth) {
    MarkFieldUnit(items);
    if (PageNumberItems && fields_->GetFieldKind(field) == kPageNumberKind) {
        for (CALineItem& item : items) item.Flags |= item_flag::kPageNumberItem;
    }
    const int32_t width = FieldAdvance(items);
    if (PitchBase != 0) {
        SpreadAccumulator += static_cast<int32_t>(int64_t{PitchExtra} * (int64_t{pen} + width) / PitchBase -
                                                  int64_t{PitchExtra} * pen / PitchBase);
    }
    // The fill stands on the unit's last item; passing it goes on after the field.
    CALineItem& last = items.back();
    Fill.ItemIndex = first + static_cast<int32_t>(items.size()) - 1;
    Fill.Item = &last;
    Fill.Pos = last.Pos;
    Fill.Depth = depth;
    Fill.Pen = pen + width - last.FullAdvance();
    FieldUnitStart = field;
    FieldUnitEnd = fieldEnd;
    RightEdge = Fill.Pen + last.OwnExtent();
    OwnExtent = last.OwnExtent();
    return width;
}

int32_t CALineTable::LayoutPlainFieldText(int32_t field, int32_t limit, bool unit) {
    const FieldText text = ReadShownFieldText(field);
    const int32_t fieldEnd = fields_->SkipFieldAndParams(field);
    const int32_t pen = Fill.Pen;
    const int32_t first = Fill.ItemIndex;
    const int32_t depth = Fill.Depth;
    // A page number shown for display only stands in place of the stored result.
    std::u16string_view display;
    const bool displayed = FieldDisplayText(field, display);
    const std::span<CALineItem> items =
        LayoutFieldText(text, pen, limit, displayed ? kFieldShownAtUnits : 0, displayed ? display : std::u16string_view{});
    if (items.empty()) return -1;
    // A cut text fills the segment to its end.
    if (items.back().Flags & item_flag::kCutAtWidth) {
        const int32_t missing = limit - FieldAdvance(items);
        if (missing > 0) items.back().SpaceAfter += missing;
    }
    if (!unit) {
        items.front().Pos = field;
        return CloseFieldUnit(items, first, field, fieldEnd, pen, depth);
    }
    // A unit stays one place of the text, and one element for the editing engine (a group, as
    // an upright run is, is one already: it keeps its code for its text to be laid out).
    for (CALineItem& item : items) item.Pos = field;
    const bool oneGroup = items.size() == 1 && items.front().Code == layout_code::kInlineGroup;
    const std::span<CALineItem> placed =
        ModeFlags.Editing && !oneGroup ? AsOneEditingElement(items, field, pen, first) : items;
    if (placed.empty()) return -1;
    return CloseFieldUnit(placed, first, field, fieldEnd, pen, depth);
}

}  // namespace vlk
