// The figure unit: the figure of a figure frame, drawn by the document's figure manager.

#include <cstdint>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/layout/pages/layout_interface.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/objects/view_object_units.h"
#include "control/view/panes/view_settings.h"
#include "platform/gfx/colour.h"

namespace vlk {

namespace {

constexpr uint16_t kFigureFrameKind = 4;
constexpr int32_t kFullScale = 100;

}  // namespace

// The layout node under the cursor names the frame first. When it gives a negative index, a parent
// that is a frame unit lends its own; with neither, the index stays negative and DrawSelf draws
// nothing.
CAUFigure::CAUFigure(CViewDrawContext& context, CAVUnit* parent, const plat::gfx::Rect& rect)
    : CAVUnit(context, parent, rect) {
    if (context.layout != nullptr) frameIndex_ = context.layout->GetFrameIdAtNode();
    if (frameIndex_ < 0) {
        if (const auto* frame = dynamic_cast<const CAUFrame*>(parent)) frameIndex_ = frame->GetFrameIndex();
    }
}

void CAUFigure::DrawSelf() {
    CViewSettings* settings = context_.settings;
    CRirCanvas* canvas = context_.canvas;
    auto* model = context_.control != nullptr ? static_cast<CDocumentModel*>(context_.control->GetDocumentModel()) : nullptr;
    CDocFrameTable* table = model != nullptr ? model->GetFrameTable() : nullptr;
    if (settings == nullptr || canvas == nullptr || canvas->GetDevice() == nullptr || table == nullptr) return;
    // The same display record that the frame unit looks up for kind 4, so hiding that kind of
    // frame hides its figure too.
    const CFrameDisplayRecord* record = settings->GetAtlasFrameFlags(kTargetCurrent);
    if (record == nullptr || (record->flags & kFrameShown) == 0 || frameIndex_ < 0 ||
        table->GetFrameKind(frameIndex_) != kFigureFrameKind) {
        return;
    }
    if (settings->GetScreenType() == kScreenPrint && settings->GetPrintPreview() == 0 && table->IsNotPrinted(frameIndex_) == 1) {
        return;
    }
    const CDocFrame* frame = table->GetFrame(frameIndex_);
    CFigureManager* figures = table->GetFigureManager();
    // A missing frame becomes -1 and so leaves by the same check as a frame without a figure
    // number.
    const int32_t index = frame != nullptr ? frame->GetFigureNumber() : -1;
    FrameRect bounds;
    if (figures == nullptr || index < 0 || figures->GetFigureBounds(index, bounds) == 0) return;
    // From here on each way out has to restore the display state, because selecting the entry,
    // setting the viewport and changing the device all alter the manager shared by the document's
    // figures. The exits above come before the save and need no restore.
    figures->SaveDisplayState();
    // The figure's own memory and page, put back afterwards.
    if (figures->SelectEntryDestination(index) == 0) {
        figures->RestoreDisplayState();
        return;
    }
    // The viewport starts at the top left corner of the bounds the manager reports for the figure;
    // the unit's own rectangle plays no part in placing it.
    figures->SetViewport(FigurePoint{bounds.left, bounds.top}, kFullScale, static_cast<int32_t>(plat::gfx::kWhite));
    figures->ChangeDrawingDevice(reinterpret_cast<plat::ModuleWord>(canvas->GetDevice()));
    figures->DrawFigure(index);
    figures->RestoreDisplayState();
}

}  // namespace vlk
