// A frame copied to a place on a page: the controller's copy into a box, and the items' CopyTo
// (see frame_controller.h and frame_items.h).

#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_item_edit_site.h"
#include "control/frameobjects/frame_items.h"
#include "control/frameobjects/frame_lengths.h"
#include "control/frameobjects/frame_selection.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// CopyTo found no page or no box to anchor the copy in.
constexpr uint32_t kNoCopyTarget = 0x010113BD;
// The copy or its item could not be made.
constexpr uint32_t kCopyFailed = 0x0101000A;

bool Encloses(const CALayoutRect& outer, const CALayoutRect& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// Argument `index` as a long, or as a length in layout units (false when it does not fit); 0
// when it is missing.
int32_t LongArgument(const kelto::CMacroArgs& args, int32_t index) {
    kelto::CMacroValue value;
    if (args.GetCount() > index) args.GetItemResolved(&value, index, kelto::macro_tag::kResolveAll);
    return value.ToLong();
}
bool LengthArgument(const kelto::CMacroArgs& args, int32_t index, int32_t& units) {
    kelto::CMacroValue value;
    if (args.GetCount() > index) args.GetItemResolved(&value, index, kelto::macro_tag::kResolveAll);
    return frame_length::ToUnits(value.ToDouble(), units);
}

}  // namespace

int32_t CFrameController::CopyFrameTo(int32_t frame, const CALayoutKey& box, int32_t page, const CALayoutRect& rect) {
    return itemEditSite_ != nullptr ? itemEditSite_->CopyFrameTo(frame, box, page, rect.Left, rect.Top) : -1;
}

void CFrameItemMembers::CallCopyTo(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CFrameController* controller = collection_.GetController();
    if (controller == nullptr) return;
    CVireonControl& control = controller->GetControl();
    const CALayoutManager& layout = controller->GetLayoutManager();
    const int32_t ownPage = LiveController() != nullptr ? layout.GetFramePage(slot_) : -1;
    CALayoutRect own;
    if (ownPage < 0 || layout.GetFrameRect(slot_, own) == 0) {
        control.SetLastError(kNoCopyTarget);
        return;
    }
    const int32_t pageArgument = LongArgument(args, 0);
    // Page is 1-based; 0 keeps the frame's own page, a negative one names none. Lengths that do
    // not fit find no place.
    const int32_t page = pageArgument > 0 ? pageArgument - 1 : (pageArgument == 0 ? ownPage : -1);
    int32_t left = 0;
    int32_t top = 0;
    if (!LengthArgument(args, 1, left) || !LengthArgument(args, 2, top)) {
        control.SetLastError(kNoCopyTarget);
        return;
    }
    const CALayoutRect target{left, top, plat::SaturateInt32(int64_t{left} + own.Width()),
                              plat::SaturateInt32(int64_t{top} + own.Height())};
    // A frame anchored in the text keeps its anchor box while the copy stays inside that box on
    // its page; otherwise the box under the target point takes the copy's anchor.
    CALayoutKey box;
    int32_t line = -1;
    const CALayoutObject* anchorBox = nullptr;
    if (controller->GetFrameTable().GetFrameType(slot_) != CFrameSelection::kPageAnchored && page == ownPage &&
        layout.GetFrameAnchorBox(slot_, line, box) != 0) {
        anchorBox = layout.FindObjectOnPage(page, box);
    }
    if (anchorBox == nullptr || !Encloses(anchorBox->GetAbsoluteRect(), target)) {
        const CALayoutObject* hit = page >= 0 ? layout.HitTestPage(page, left, top) : nullptr;
        if (hit == nullptr) {
            control.SetLastError(kNoCopyTarget);
            return;
        }
        box = hit->GetKey();
    }
    const int32_t copy = controller->CopyFrameTo(slot_, box, page, target);
    const plat::ComPtr<kelto::CDispatchPart> item = copy >= 0 ? controller->GetFrameItem(copy) : nullptr;
    if (item.Get() == nullptr) {
        control.SetLastError(kCopyFailed);
        return;
    }
    result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
