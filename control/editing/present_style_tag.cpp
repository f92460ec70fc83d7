// The report of a caret on an unknown tag (see present_style_tag.h and edit_caret.h).

#include "control/editing/present_style_tag.h"

#include <array>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// The key of a field's first parameter, whose text is the field's own.
constexpr int32_t kTextKey = 0;

}  // namespace

std::u16string UnknownTagReportText(std::u16string_view text) {
    const size_t lineEnd = text.find(u'\n');
    if (lineEnd != std::u16string_view::npos) text = text.substr(0, lineEnd);
    if (text.size() <= unknown_tag::kMostShownUnits) return std::u16string(text);
    std::u16string shown(text.substr(0, unknown_tag::kKeptUnits));
    shown += u"...";
    return shown;
}

CTextFieldAccess* CEditCaret::CaretFieldAccess() const {
    CAAreaLayout* area = GetCursor().GetAreaLayout();
    return area != nullptr ? area->Table().FieldAccess() : nullptr;
}

uint16_t CEditCaret::UnknownTagKindAt(int32_t pos) const {
    CTextFieldAccess* fields = CaretFieldAccess();
    const uint16_t kind = fields != nullptr && pos >= 0 ? fields->GetFieldKind(pos) : 0;
    return kind == unknown_tag::kKindA || kind == unknown_tag::kKindB ? kind : 0;
}

bool CEditCaret::ReportUnknownTag() {
    CParaCursor& cursor = GetCursor();
    const CALineItem* row = cursor.GetTable().GetRow(position_.Item, cursor.GetCurrentPara(), false);
    if (row == nullptr || UnknownTagKindAt(row->Pos) == 0) return false;
    // One unit past the longest text shown tells a longer one; the NUL takes the last.
    std::array<char16_t, unknown_tag::kMostShownUnits + 2> buffer{};
    const int32_t read =
        CaretFieldAccess()->GetParamText(row->Pos, kTextKey, buffer.data(), static_cast<int32_t>(buffer.size()), nullptr);
    const std::u16string shown = UnknownTagReportText(std::u16string_view(buffer.data(), read > 0 ? static_cast<size_t>(read) : 0));
    GetControl().FireCursorOnUnknownTag(shown);
    presentStyleState_ = kPresentStyleUnknownTag;
    return true;
}

}  // namespace vlk
