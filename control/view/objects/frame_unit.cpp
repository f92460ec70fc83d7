// The frame unit: which display record a frame uses, the walk of its contents, and its outline
// with the marks along it.

#include <cstdint>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_object.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/objects/frame_clip.h"
#include "control/view/objects/frame_marks.h"
#include "control/view/objects/unit_clips.h"
#include "control/view/objects/view_object_units.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

namespace {

constexpr uint32_t kOutlineShown = 0x4;           // display record: outline and marks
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

// Whether the box's text goes on after its last laid-out line: that line does not end at the
// text's end mark.
bool TextContinuesAfter(const CALayoutObject& box) {
    const CAAreaLayout* area = box.GetAreaLayout();
    const int32_t last = box.GetLastLine();
    if (area == nullptr || last < 0) return false;
    const CALayoutLine* line = area->GetLine(last);
    if (line == nullptr || line->Segments.empty()) return false;
    const uint32_t flags = line->Segments.back().Flags;
    const bool atEndMark = (flags & segment_flag::kEndsParagraph) != 0 && (flags & segment_flag::kEndsAtBreak) == 0;
    return !atEndMark;
}

// Whether the caret stands in one of the box's lines of the frame's text.
bool HoldsCaret(CVireonControl& control, const CDocFrameTable& table, int32_t frameIndex, const CALayoutObject& box) {
    const CEditPublic* root = GetEditRoot(control);
    const int32_t store = table.GetFrameTextStoreId(frameIndex);
    if (root == nullptr || store <= 0) return false;
    CTextPos caret;
    root->GetCaret().CopyPos(caret);
    return caret.TextId == store && box.GetFirstLine() <= caret.Line && caret.Line <= box.GetLastLine();
}

// Whether the frame is in the frame selection of the control's document.
bool IsSelectedFrame(const CVireonControl* control, int32_t frameIndex) {
    const auto* model = control != nullptr ? static_cast<const CDocumentModel*>(control->GetDocumentModel()) : nullptr;
    const CFrameController* controller = model != nullptr ? model->GetFrameController() : nullptr;
    return controller != nullptr && controller->GetFrameSelection().IsSelected(frameIndex);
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

const CDocFrameTable* FrameTableOf(const CVireonControl* control) {
    if (control == nullptr) return nullptr;
    const auto* model = static_cast<const CDocumentModel*>(control->GetDocumentModel());
    return model != nullptr ? model->GetFrameTable() : nullptr;
}

CAUFrame::CAUFrame(CViewDrawContext& context, CAVUnit* parent, const plat::gfx::Rect& rect)
    : CAUStage(context, parent, rect) {
    if (context.layout != nullptr) frameIndex_ = context.layout->GetFrameIdAtNode();
    const CDocFrameTable* table = FrameTableOf(context.control);
    if (table != nullptr && frameIndex_ >= 0 && context.settings != nullptr) {
        displayRecord_ = RecordOfKind(*context.settings, table->GetFrameKind(frameIndex_));
    }
}

bool CAUFrame::IsFrameShown() const { return displayRecord_ == nullptr || (displayRecord_->flags & kFrameShown) != 0; }

CFrameMarkPlace CAUFrame::MarkPlace(const CDocFrameTable& table) const {
    CFrameMarkPlace place;
    place.rect = rect_;
    place.textRect = textRect_;
    place.frameType = table.GetFrameType(frameIndex_);
    int32_t neighbour = frameIndex_;
    place.hasPrevLink = table.StepToPrevLink(neighbour) != 0;
    neighbour = frameIndex_;
    place.hasNextLink = table.StepToNextLink(neighbour) != 0;
    place.outlinedBySelection = context_.sheet != nullptr && IsSelectedFrame(context_.control, frameIndex_);
    CALayoutCommonInterface* layout = context_.layout;
    const CALayoutObject* box = layout != nullptr ? layout->CurrentObject() : nullptr;
    if (box != nullptr) {
        place.vertical = layout->IsVertical() != 0;
        place.textContinues = TextContinuesAfter(*box);
        // The caret and the selection are marks of the window: printing leaves them out.
        if (context_.sheet != nullptr && context_.control != nullptr && context_.canvas != nullptr &&
            HoldsCaret(*context_.control, table, frameIndex_, *box)) {
            place.outlineWidth = CaretFrameOutlineWidth(*context_.canvas);
        }
    }
    return place;
}

void CAUFrame::DrawOutlineAndMarks(const CFrameMarkPlace& place) {
    CRirCanvas* canvas = context_.canvas;
    if (canvas == nullptr || context_.settings == nullptr || displayRecord_ == nullptr) return;
    std::optional<CanvasClipScope> clip;
    if (place.outlineWidth != 0) {
        // The wide pen reaches half its width out of the frame.
        plat::gfx::Rect reach = ClipToPaint(context_, Grown(rect_, place.outlineWidth / 2));
        if (dynamic_cast<const CAUFrame*>(parent_) != nullptr) reach = ClipToAncestors(*this, reach);
        clip.emplace(*canvas, reach, kClipContext);
    } else if (parent_ != nullptr) {
        clip.emplace(*canvas, ClipToAncestors(*parent_, parent_->Rect()), kClipContext);
    }
    DrawFrameOutlineAndMarks(*canvas, *displayRecord_, place, *context_.settings);
}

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
    // What the marks need is read while the layout cursor stands on the frame.
    const bool marks = table != nullptr && displayRecord_ != nullptr && (displayRecord_->flags & kOutlineShown) != 0 &&
                       IsFrameShown() && AllFramesShown();
    const std::optional<CFrameMarkPlace> place = marks ? std::optional(MarkPlace(*table)) : std::nullopt;
    {
        std::optional<FrameClipScope> shape;
        if (table != nullptr && context_.canvas != nullptr) shape.emplace(*context_.canvas, *table, frameIndex_, rect_);
        std::optional<LineFlagsScope> contents;
        if (displayRecord_ != nullptr && (displayRecord_->flags & kDecorationUnder) != 0 && context_.settings != nullptr) {
            contents.emplace(*context_.settings, kLineFlagsForContents);
        }
        WalkChildren();
    }
    if (place) DrawOutlineAndMarks(*place);
    return 0;
}

}  // namespace vlk
