// The caret's character grid: the character width, line pitch, line width and extra spacing of
// the page-layout style of the caret's page, which the page-point steps and snapping use.
#include <cstdint>

#include "control/areas/text_area_context.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_access.h"

namespace vlk {

namespace {

// A relative character spacing counts in 1/1024 of the character width.
constexpr int64_t kGridSpacingUnit = 1024;

int32_t SpacingLength(const SpacingPair& spacing, int32_t charWidth) {
    if (spacing.Absolute != 0) return spacing.Value;
    return static_cast<int32_t>(static_cast<int64_t>(spacing.Value) * charWidth / kGridSpacingUnit);
}

}  // namespace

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
    charGrid_.Spacing = SpacingLength(style->GetPageCharSpace(), charGrid_.CharWidth);
}

}  // namespace vlk
