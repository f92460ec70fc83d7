// The unit of a ruled-line box: the ruled-line object the box names drawn over the box's
// rectangle, a free brace bent at the tip point the layout stored as an offset from the box's
// corner.

#include <cstdint>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_interface.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/objects/ruled_line_object.h"
#include "control/view/panes/view_settings.h"
#include "control/view/objects/view_object_units.h"

namespace vlk {

namespace {

// A thin rule, in 1/100 mm.
constexpr int32_t kRuledObjectLineWidth = 20;
// lineFlags: ruled-line objects are shown.
constexpr uint32_t kLineRuledObjects = 0x20;

}  // namespace

int32_t CAUDiagram::Draw() {
    const CViewSettings* settings = context_.settings;
    if (context_.state == nullptr || context_.state->frameSwitch != 1 || settings == nullptr ||
        (settings->Current().lineFlags & kLineRuledObjects) == 0) {
        return 0;
    }
    std::optional<CanvasClipScope> clip;
    CALayoutRect within;
    if (context_.layout != nullptr && context_.canvas != nullptr && context_.layout->GetChildClipRect(within) != nullptr) {
        clip.emplace(*context_.canvas, ToDrawRect(within), kClipContext);
    }
    return CAVUnit::Draw();
}

void CAUDiagram::DrawSelf() {
    CALayoutCommonInterface* layout = context_.layout;
    if (layout == nullptr || context_.canvas == nullptr || context_.settings == nullptr || context_.control == nullptr) return;
    auto* model = dynamic_cast<CDocumentModel*>(context_.control->GetDocumentModel());
    CKeisenManager* store = model != nullptr ? model->GetKeisenManager() : nullptr;
    if (store == nullptr || layout->GetObjectNumber() < 0) return;
    CRuledObjectPlace place;
    place.objectId = layout->GetObjectNumber();
    place.unitRect = rect_;
    place.lineWidth = kRuledObjectLineWidth;
    place.characterHeight = layout->GetCharHeight();
    place.vertical = layout->IsVertical() != 0;
    if (const int32_t* reference = layout->GetObjectReference()) {
        place.cornerPoint = plat::gfx::Point{rect_.left + reference[0], rect_.top + reference[1]};
    }
    // Drawing reports nothing a caller could act on.
    static_cast<void>(DrawRuledLineObject(*context_.canvas, *store, place, *context_.settings));
}

}  // namespace vlk
