// The caret's character grid: the character width, line pitch, line width and extra spacing of
// the page-layout style of the caret's page, which the page-point steps and snapping use.
#include <cstdint>

#include "control/areas/line_spacing.h"
#include "control/areas/text_area_context.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_access.h"

namespace vlk {

void CEditCaret::ComputeCharGrid() {
    charGrid_ = {};
    if (position_.Page < 0) return;
    CTextAccess access(root_.GetLayoutState());
    const CTextAreaContext* style = access.GetPageStyle(position_.Page);
    if (style == nullptr) return;
    charGrid_.CharWidth = style->GetPageCharWidth();
    charGrid_.LinePitch = style->GetPageLinePitch();
    const AreaSize text = style->GetTextAreaSize();
    charGrid_.LineWidth = style->IsVertical() == 1 ? text.Height : text.Width;
    const SpacingPair spacing = style->GetPageCharSpace();
    charGrid_.Spacing = spacing.Absolute != 0 ? spacing.Value : Per1024Length(spacing.Value, charGrid_.CharWidth);
}

}  // namespace vlk
