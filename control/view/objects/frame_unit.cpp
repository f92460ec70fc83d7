// The frame unit: which display record a frame uses, and the walk of its contents.

#include <cstdint>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_interface.h"
#include "control/view/objects/view_object_units.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

namespace {

constexpr uint32_t kDecorationUnder = 0x8;        // display record: decoration under the contents
constexpr uint32_t kLineFlagsForContents = 0x408;  // lineFlags: text and ruled lines

// The current block's record of a frame kind: 1 embedded object, 2 layout box, 3 merge field,
// 4 figure; null for any other kind.
const CFrameDisplayRecord* RecordOfKind(CViewSettings& settings, uint16_t kind) {
    switch (kind) {
        case 1:
            return settings.GetOleFrameFlags(kTargetCurrent);
        case 2:
            return settings.GetLayoutFrameFlags(kTargetCurrent);
        case 3:
            return settings.GetInsertFrameFlags(kTargetCurrent);
        case 4:
            return settings.GetAtlasFrameFlags(kTargetCurrent);
        default:
            return nullptr;
    }
}

const CDocFrameTable* FrameTableOf(const CVireonControl* control) {
    if (control == nullptr) return nullptr;
    const auto* model = static_cast<const CDocumentModel*>(control->GetDocumentModel());
    return model != nullptr ? model->GetFrameTable() : nullptr;
}

// Sets lineFlags bits for a scope and puts the former value back.
class LineFlagsScope {
public:
    LineFlagsScope(CViewSettings& settings, uint32_t bits) : block_(settings.Current()), saved_(block_.lineFlags) {
        block_.lineFlags |= bits;
    }
    ~LineFlagsScope() { block_.lineFlags = saved_; }
    LineFlagsScope(const LineFlagsScope&) = delete;
    LineFlagsScope& operator=(const LineFlagsScope&) = delete;

private:
    CPaneSettingsBlock& block_;
    uint32_t saved_;
};

}  // namespace

CAUFrame::CAUFrame(CViewDrawContext& context, CAVUnit* parent, const plat::gfx::Rect& rect)
    : CAUStage(context, parent, rect) {
    if (context.layout != nullptr) frameIndex_ = context.layout->GetFrameIdAtNode();
    const CDocFrameTable* table = FrameTableOf(context.control);
    if (table != nullptr && frameIndex_ >= 0 && context.settings != nullptr) {
        displayRecord_ = RecordOfKind(*context.settings, table->GetFrameKind(frameIndex_));
    }
}

bool CAUFrame::IsFrameShown() const { return displayRecord_ == nullptr || (displayRecord_->flags & kFrameShown) != 0; }

int32_t CAUFrame::Draw() {
    CALayoutRect inner;
    textRect_ = context_.layout != nullptr && context_.layout->GetObjectInnerRect(inner) != nullptr
                    ? plat::gfx::Rect{inner.Left, inner.Top, inner.Right, inner.Bottom}
                    : rect_;
    if (context_.state == nullptr || context_.state->frameSwitch != 1) return 0;
    // The print screen type without preview shows what prints: frames marked not printed are
    // left out (a frame the table does not know counts as not printed).
    const CViewSettings* settings = context_.settings;
    const CDocFrameTable* table = FrameTableOf(context_.control);
    if (settings != nullptr && table != nullptr && settings->GetScreenType() == kScreenPrint &&
        settings->GetPrintPreview() == 0 && table->IsNotPrinted(frameIndex_) == 1) {
        return 0;
    }
    if (displayRecord_ != nullptr && (displayRecord_->flags & kDecorationUnder) != 0 && context_.settings != nullptr) {
        const LineFlagsScope contents(*context_.settings, kLineFlagsForContents);
        return WalkChildren();
    }
    return WalkChildren();
}

}  // namespace vlk
