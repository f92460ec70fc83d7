// The embedded-object unit: the picture of an embedded frame's client item.

#include <cstdint>

#include "control/core/shell/vireon_control.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/layout/pages/layout_interface.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/ssf_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/objects/object_picture_target.h"
#include "control/view/objects/unit_clips.h"
#include "control/view/objects/view_object_units.h"
#include "control/view/panes/view_settings.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace {

constexpr uint16_t kEmbeddedFrameKind = 1;

// Whether the object is active in place in a window of its own, which shows it; a windowless
// one is drawn here like any other.
bool ShowsItselfInPlace(const CVadFrameInfo& item) {
    if (!item.IsInPlaceActive()) return false;
    const auto inPlace = plat::QueryInterfaceOrNull<plat::IOleInPlaceObject>(item.GetObject(), plat::IID_IOleInPlaceObject);
    plat::OleWindow window = 0;
    return inPlace && plat::Succeeded(inPlace->GetWindow(&window)) && window != 0;
}

}  // namespace

CAUObject::CAUObject(CViewDrawContext& context, CAVUnit* parent, const plat::gfx::Rect& rect)
    : CAVUnit(context, parent, rect) {
    if (context.layout != nullptr) frameIndex_ = context.layout->GetEmbedFrameIdAtNode();
    if (frameIndex_ < 0) {
        if (const auto* frame = dynamic_cast<const CAUFrame*>(parent)) frameIndex_ = frame->GetFrameIndex();
    }
}

CVadFrameInfo* CAUObject::Item() const {
    const CDocFrameTable* table = FrameTableOf(context_.control);
    if (table == nullptr || frameIndex_ < 0 || table->GetFrameKind(frameIndex_) != kEmbeddedFrameKind) return nullptr;
    const auto* frame = dynamic_cast<const CEmbedDocFrame*>(table->GetFrame(frameIndex_));
    return frame != nullptr ? frame->GetOleItem(false) : nullptr;
}

int32_t CAUObject::Draw() {
    CViewSettings* settings = context_.settings;
    const CDocFrameTable* table = FrameTableOf(context_.control);
    if (settings == nullptr || table == nullptr) return 0;
    const CFrameDisplayRecord* record = settings->GetOleFrameFlags(kTargetCurrent);
    if (record == nullptr || (record->flags & kFrameShown) == 0) return 0;
    if (settings->GetScreenType() == kScreenPrint && settings->GetPrintPreview() == 0 && table->IsNotPrinted(frameIndex_) == 1) {
        return 0;
    }
    const CVadFrameInfo* item = Item();
    if (item == nullptr) return 0;
    // In a window, an object active in place in a window of its own shows itself there.
    if (context_.sheet != nullptr && dynamic_cast<const CSsfCanvas*>(context_.canvas) == nullptr && ShowsItselfInPlace(*item)) {
        return 0;
    }
    return CAVUnit::Draw();
}

void CAUObject::DrawSelf() {
    CRirCanvas* canvas = context_.canvas;
    CVadFrameInfo* item = Item();
    if (canvas == nullptr || canvas->GetDevice() == nullptr || item == nullptr) return;
    if (item->GetPresentation().tymed == plat::TYMED_NULL && !item->HasStorage()) {
        // The picture is still in the file the document came from.
        if (CVireClientDoc* document = item->GetVireClientDoc()) {
            static_cast<void>(document->ReadItemData(*item, document->GetSourceStorage()));
        }
    }
    const plat::gfx::Rect target = ObjectPictureTarget(rect_, item->GetSavedExtent(), item->GetStoredOffset());
    const CanvasClipScope clip(*canvas, ClipToAncestors(*this, rect_), kClipContext);
    static_cast<void>(item->Draw(*canvas->GetDevice(), target));  // no picture: the outline stands for it
}

}  // namespace vlk
