/*
 * Builds a lookup that brings the page layout as far as a frame and reports the kind of box
 * holding it, plus the next box out when that holder is itself a layout box.
 */
#include "control/document/record_frame_layout.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

namespace result = engine_result;

int32_t LookUpFrameLayout(CALayoutManager* manager, int32_t frame, FrameLayoutObject& out) {
    if (manager == nullptr) return result::kUnkeptFeature202;
    const CALayoutKey key = manager->MakeFrameKey(frame);
    if (key.Kind == 0 || manager->LayoutUntilObject(key) == nullptr) return result::kUnkeptFeature202;
    int32_t line = 0;
    CALayoutKey holder;
    if (manager->GetFrameAnchorBox(frame, line, holder) != 1) return result::kCannotCreate;
    // Assigned once the holder is known, so a failed lookup leaves the caller's object unchanged.
    out = FrameLayoutObject{};
    out.childKind = holder.Kind;
    if (holder.Kind == layout_kind::kLayoutBoxFrame) {
        CALayoutKey outer;
        // A layout box without a holder of its own is reported as kMissing with kind 0, and the
        // lookup still succeeds.
        const bool held = manager->GetFrameAnchorBox(holder.Number, line, outer) == 1;
        out.inner = held ? FrameLayoutObject::Inner::kPresent : FrameLayoutObject::Inner::kMissing;
        out.innerKind = held ? outer.Kind : 0;
    }
    return result::kOk;
}

}  // namespace

FrameLayoutLookup FrameLayoutLookupOf(CALayoutManager* manager) {
    return [manager](int32_t frame, FrameLayoutObject& out) { return LookUpFrameLayout(manager, frame, out); };
}

}  // namespace vlk
