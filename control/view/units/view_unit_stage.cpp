// The stage unit: text boxes and frame containers (header and footer boxes), and the marks
// their lines collect.

#include <optional>

#include "control/layout/pages/layout_interface.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_unit.h"
#include "platform/base/exceptions.h"

namespace vlk {
namespace {

// The header or footer box's text laid out for the page drawn while the box's lines are walked,
// and its page display let go after them.
class HeaderFooterTextScope {
public:
    HeaderFooterTextScope(CALayoutCommonInterface& layout, std::optional<int32_t> firstPageNumber) : layout_(layout) {
        static_cast<void>(layout_.LayOutHeaderFooterText(firstPageNumber));  // text that cannot be laid out is drawn as it stands
    }
    ~HeaderFooterTextScope() { layout_.EndHeaderFooterText(); }
    HeaderFooterTextScope(const HeaderFooterTextScope&) = delete;
    HeaderFooterTextScope& operator=(const HeaderFooterTextScope&) = delete;

private:
    CALayoutCommonInterface& layout_;
};

}  // namespace

int32_t CAUStage::Draw() {
    CALayoutCommonInterface* layout = context_.layout;
    const CViewDrawState* state = context_.state;
    if (layout == nullptr || state == nullptr) return 0;
    frameContainer_ = layout->IsHeaderFooterBox() != 0;
    if (frameContainer_ ? state->frameContainerSwitch == 0 && state->pageContainerSwitch == 0
                        : state->normalPath == 0) {
        return 0;
    }
    std::optional<CanvasClipScope> clip;
    std::optional<HeaderFooterTextScope> headerFooterText;
    if (frameContainer_) {
        const CAUPage* page = FindAncestor<CAUPage>();
        if (page != nullptr && context_.canvas != nullptr) {
            clip.emplace(*context_.canvas, page->Rect(), kClipContext);
            headerFooterText.emplace(*layout, state->firstPageNumber);
        }
    }
    bool walk = true;
    if (frameContainer_ && layout->IsFirstHeaderFooterBox() != 0) {
        walk = state->pageContainerSwitch == 1 && layout->PageIndex() + state->pageBias > 0;
    } else if (frameContainer_) {
        walk = state->frameContainerSwitch == 1;
    }
    if (walk) CAVUnit::Draw();
    return 0;
}

void CAUStage::AfterChild(int32_t kind) {
    if (kind == unit_kind::kLine && context_.layout != nullptr && context_.layout->IsLastLineOfBox() != 0) {
        DrawCollectedMarks();
    }
}

void CAUStage::DrawCollectedMarks() {
    if (context_.canvas == nullptr || context_.settings == nullptr) {
        decorations_.Clear();
        return;
    }
    try {
        const CRirMode mode{plat::gfx::kRopCopy, 1, 0, context_.settings->GetBackgroundColorForType(kTargetCurrent)};
        const CanvasModeScope scope(*context_.canvas, mode, true);
        decorations_.Flush(*context_.canvas, *context_.settings);
    } catch (const plat::CException&) {
        // The stage's collected marks are left out of this paint.
    }
    decorations_.Clear();
}

}  // namespace vlk
