// IRange ChangePageStyle and the check it shares with IsExecutable: whether the range's
// paragraphs may take another page style.

#include "common/runtime/macro_error.h"
#include "control/automation/document/range_object.h"
#include "control/automation/document/range_text_cursor.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The item-line mark of a paragraph that starts with a page-style boundary.
constexpr int32_t kPageStyleBoundaryMark = 16;
constexpr int32_t kRangeIsBoundary = 0x01011268;
constexpr int32_t kRangeNotInBody = 0x01011262;

}  // namespace

int32_t CRangeObject::CheckPageStyleChange(CEditPublic& root) {
    const CTextPos& start = range_->GetStartPos();
    const CTextPos& end = range_->GetEndPos();
    if (start.TextId == end.TextId && start.Line == end.Line) {
        CRangeTextCursor text(root, *range_);
        if (text.Ready() && text.cursor.SeekPara(start.Line) == start.Line &&
            text.cursor.GetParaTextId() == kPageStyleBoundaryMark) {
            return kRangeIsBoundary;
        }
    }
    if (start.TextId != CTextPos::kBodyText) return kRangeNotInBody;
    // Which pages the layout marks as the first of a page style is not kept yet.
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

void CRangeObject::ChangePageStyle(CMacroArgs&, CMacroValue&) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    // A range the check refuses changes nothing, silently.
    if (CheckPageStyleChange(*root) != 0) return;
    // Moving the page-style boundaries of the paragraphs is not built yet.
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

}  // namespace vlk
