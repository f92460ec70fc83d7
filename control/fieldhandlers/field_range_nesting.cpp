// Whether a new field may be made over a range: the range must not cut a field in two, the
// fields around it must let the new kind lie inside them, and it must hold nothing that the
// new kind may not contain.

#include <string>
#include <string_view>
#include <vector>

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fields/field_handler.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

using namespace field_rule;

constexpr uint16_t kFrameAnchorKind = 48;

bool SameChain(const std::vector<FieldAround>& a, const std::vector<FieldAround>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].start != b[i].start || !a[i].inResult || !b[i].inResult) return false;
    }
    return true;
}

}  // namespace

int32_t CFieldHandler::FrameAnchorCodeAt(int32_t start) {
    const int32_t index = cursor_->AnchoredFrameAt(start);
    const CDocFrameTable* table = edit_ != nullptr ? edit_->GetLayoutManager().GetFrameTable() : nullptr;
    if (index < 0 || table == nullptr || !table->IsValidIndex(index)) return FrameAnchorCode(0);
    return FrameAnchorCode(table->GetFrameKind(index));
}

int32_t CFieldHandler::CheckRangeNesting(uint16_t kind, const CTextPos& start, int32_t end, uint32_t flags) {
    if (start.CharIndex < 0 || end < start.CharIndex) return kRangeNotCharacters;
    if (Reach(start) == 0) return kGeneralFailure;
    CTextFieldAccess* fields = FieldsOf(*cursor_);
    if (fields == nullptr) return kGeneralFailure;
    int32_t from = start.CharIndex;
    // A range from a field's start to a place in its result lies inside that field.
    for (int32_t depth = 0; depth < kMaxFieldNesting && fields->IsFieldAt(from); ++depth) {
        int32_t resultStart = 0, resultEnd = 0;
        if (!ResultSpan(*fields, from, resultStart, resultEnd) || end < resultStart || end > resultEnd) break;
        from = resultStart;
    }
    // Fields lie within a paragraph: none around either end starts before the start's one.
    const int32_t low = ParagraphStartOf(*cursor_);
    const std::vector<FieldAround> around = FieldsAround(*fields, from, low);
    // Every field that holds one end must hold the other, both in its result.
    if (!SameChain(around, FieldsAround(*fields, end, low))) return kRangeCutsField;
    if ((flags & kSkipEnclosureTest) == 0) {
        for (auto it = around.rbegin(); it != around.rend(); ++it) {
            if (const int32_t code = MayBeEnclosed(kind, fields->GetFieldKind(it->start)); code != 0) return code;
        }
    }
    // The fields inside the range, nested ones too, each whole by the test above.
    std::u16string units(static_cast<size_t>(end - from), u'\0');
    if (!units.empty() && fields->GetChars(from, units.data(), end - from) != end - from) return kGeneralFailure;
    const std::u16string_view view(units);
    for (size_t at = 0; at < view.size();) {
        int32_t length = 1;
        const int32_t type = ParseItemCode(view.substr(at), length);
        if (type == item_type::kField) {
            const auto pos = static_cast<int32_t>(from + at);
            const uint16_t inner = fields->GetFieldKind(pos);
            int32_t code = 0;
            if (inner == kFrameAnchorKind) {
                code = FrameAnchorCodeAt(pos);
            } else if ((flags & kSkipContainmentTest) == 0) {
                code = MayContain(kind, inner);
            }
            if (code != 0) return code;
            // The field's parameters follow its header; their texts are walked on.
            const size_t next = at + static_cast<size_t>(length);
            if (next < view.size() && (view[next] != item_unit::kItemStart || next + 1 >= view.size() ||
                                       view[next + 1] != item_type::kParam)) {
                return kGeneralFailure;
            }
        } else if (type == item_type::kCode48) {
            return kRangeNotCharacters;
        } else if (type >= 0 && type != item_type::kParam && type != item_type::kEndMark) {
            return kRangeHoldsItem;
        }
        at += static_cast<size_t>(length);
    }
    return 0;
}

int32_t CheckSpanNesting(CFieldHandler& handler, uint16_t kind, const CTextPos& start, std::u16string_view units) {
    // Items are stepped over whole: their lengths and data are no breaks.
    for (size_t at = 0; at < units.size();) {
        int32_t length = 1;
        const bool plain = ParseItemCode(units.substr(at), length) < 0;
        if (plain && layout_code::IsBreakCode(units[at])) return kRangeNotOnePiece;
        at += static_cast<size_t>(length);
    }
    const int32_t end = start.CharIndex + static_cast<int32_t>(units.size());
    const int32_t code = handler.CheckRangeNesting(kind, start, end, 0);
    // The host is told of an attribute block or paragraph item inside as of a range that is not
    // one piece of text (the walk's own answer is no message of the host's).
    return code == kRangeHoldsItem ? kRangeNotOnePiece : code;
}

}  // namespace vlk
