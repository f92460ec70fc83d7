// The frame controller as the host of the client document's embedded items: a size the object
// reports reaches its frame, a change, save or close of the object reaches the document, an
// object active in place moves its frame, and the host hears of UI activation and of the
// events of embedded controls.

#include <cstdint>
#include <vector>

#include "common/dispatch/value_list_enumerator.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/base/exceptions.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// An edge of the client rectangle mapped to the page through the frame's own mapping (client
// edges from..to show page edges pageFrom..pageTo): an edge that did not move keeps the page's.
int32_t PageEdge(int32_t client, int32_t clientFrom, int32_t clientTo, int32_t pageFrom, int32_t pageTo, bool atEnd) {
    const int32_t same = atEnd ? clientTo : clientFrom;
    if (client == same) return atEnd ? pageTo : pageFrom;
    const int64_t span = int64_t{clientTo} - clientFrom;
    if (span <= 0) return pageFrom;
    return plat::SaturateInt32(pageFrom + (int64_t{client} - clientFrom) * (int64_t{pageTo} - pageFrom) / span);
}

// The frame's object as an event value (Nothing when it has none).
void SetFrameObject(CFrameController& controller, int32_t frame, kelto::CMacroValue& value) {
    const plat::ComPtr<kelto::CDispatchPart> object = controller.GetFrameItem(frame);
    value.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace

void CFrameController::AttachItemHost() {
    if (CVireClientDoc* document = frames_.GetClientDocument()) document->SetItemHost(this);
}

void CFrameController::DetachItemHost() {
    CVireClientDoc* document = frames_.GetClientDocument();
    if (document != nullptr && document->GetItemHost() == this) document->SetItemHost(nullptr);
}

void CFrameController::SizeFrameFromItem(int32_t frame, plat::gfx::Size& extent) {
    static_cast<void>(SetFrameSizeFromItem(frame, extent));  // 0: the frame keeps its size
}

bool CFrameController::GetFrameRect(int32_t frame, plat::gfx::Rect& rect) const {
    CALayoutRect laid;
    if (layout_.GetFrameRect(frame, laid) == 0) return false;
    rect = {laid.Left, laid.Top, laid.Right, laid.Bottom};
    return true;
}

bool CFrameController::IsDraftView() const { return View().IsDraftView(); }

bool CFrameController::MoveItemFrameTo(int32_t frame, plat::gfx::Rect& position) {
    CALayoutRect old;
    plat::gfx::Rect shown;
    plat::gfx::Rect clip;
    const int32_t page = layout_.GetFramePage(frame);
    if (page < 0 || layout_.GetFrameRect(frame, old) == 0 || !PageRectToClient(page, old, shown, clip)) return false;
    CALayoutRect wanted{PageEdge(position.left, shown.left, shown.right, old.Left, old.Right, false),
                        PageEdge(position.top, shown.top, shown.bottom, old.Top, old.Bottom, false),
                        PageEdge(position.right, shown.left, shown.right, old.Left, old.Right, true),
                        PageEdge(position.bottom, shown.top, shown.bottom, old.Top, old.Bottom, true)};
    static_cast<void>(ResizeItemFrame(frame, wanted));  // 0: wanted is the frame's own rectangle
    return PageRectToClient(layout_.GetFramePage(frame), wanted, position, clip);
}

void CFrameController::OnItemUIActiveChanged(int32_t frame, bool active) {
    if (!active) ReleaseMouse();
    kelto::CMacroValue values[2];
    values[0].SetBool(active ? 1 : 0);
    SetFrameObject(*this, frame, values[1]);
    control_.FireEvent(event_id::kFrameUIActiveChanged, values);
}

void CFrameController::MarkItemFrame(int32_t frame) {
    if (caretSite_ != nullptr) static_cast<void>(caretSite_->MarkFrameOnPage(frame, false));  // false: not laid out
}

void CFrameController::OnItemControlEvent(int32_t frame, std::u16string_view name, std::span<const plat::Variant> arguments) {
    kelto::CMacroValue values[4];
    SetFrameObject(*this, frame, values[0]);
    const std::u16string terminated(name);
    values[1].SetString(kelto::CMacroString::ConstructFromWide(terminated.c_str()));
    values[2].SetLong(static_cast<int32_t>(arguments.size()));
    if (!kelto::CValueListEnumerator::StoreNew(arguments, values[3])) throw plat::CMemoryException();
    control_.FireEvent(event_id::kDelegate, values);
}

}  // namespace vlk
