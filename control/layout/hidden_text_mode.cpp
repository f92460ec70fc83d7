// The walker's hidden-text mode: while it is on, the walker passes the codes the area context
// does not draw (breaks other than the line break and end marks always stand), an inline group
// with nothing drawn in it, and a field shown as a unit whose shown text holds only hidden
// characters.

#include <algorithm>

#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

bool CALineTable::IsCodeDrawn(int32_t pos) { return context_ == nullptr || context_->IsVisibleCode(pos); }

bool CALineTable::PassesHiddenCode(int32_t pos) {
    if (!ModeFlags.Hidden || pos < 0 || pos >= TextEnd()) return false;
    const uint16_t code = CodeAt(pos);
    if (code == item_unit::kEndMarkStart || (layout_code::EndsLine(code) && code != layout_code::kLineBreak)) return false;
    if (code == layout_code::kInlineGroup) return !GroupHasVisibleContent(pos);
    return !IsCodeDrawn(pos);
}

bool CALineTable::GroupHasVisibleContent(int32_t pos) {
    const GroupText group = FindGroupText(pos);
    if (!group.Valid()) return false;
    for (int32_t p = group.Start; p < group.End; ++p) {
        if (IsCodeDrawn(p)) return true;
    }
    return false;
}

bool CALineTable::FieldHasVisibleContent(int32_t field, bool& seen, int32_t level) {
    if (fields_ == nullptr || level >= kMaxFieldNesting) return false;
    const int32_t fieldEnd = fields_->SkipFieldAndParams(field);
    if (fieldEnd <= field || fieldEnd > TextEnd()) return false;
    // Every step moves on by a measured parameter, so the scan ends at the field's end.
    for (int32_t param = fields_->SkipFieldHeader(field); param > field && param < fieldEnd && fields_->IsParamItemAt(param);) {
        const int32_t next = fields_->NextParam(param);
        if (next <= param) break;
        uint16_t flags = 0;
        if (fields_->GetParamFlags(param, flags) && (flags & CTextFieldAccess::kVisibleParam) &&
            ParamHasVisibleContent(fields_->SkipParamHeader(param), std::min(next, fieldEnd), seen, level)) {
            return true;
        }
        param = next;
    }
    return false;
}

bool CALineTable::ParamHasVisibleContent(int32_t start, int32_t end, bool& seen, int32_t level) {
    for (int32_t p = start; p >= 0 && p < end;) {
        const uint16_t code = CodeAt(p);
        if (code == item_unit::kEndMarkStart) return false;
        if (code == item_unit::kItemStart) {
            // A nested field counts by its own shown text; any other item is passed whole.
            if (CodeAt(p + 1) == 0 && FieldHasVisibleContent(p, seen, level + 1)) return true;
            const int32_t after = CodeAt(p + 1) == 0 ? fields_->SkipFieldAndParams(p) : p + fields_->GetItemLength(p);
            if (after <= p) return false;
            p = after;
            continue;
        }
        // A code 6 here is no group (an end mark would close the parameter): a code like any.
        seen = true;
        if (layout_code::EndsLine(code) && code != layout_code::kLineBreak) return true;
        if (IsCodeDrawn(p)) return true;
        ++p;
    }
    return false;
}

}  // namespace vlk
