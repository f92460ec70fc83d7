// The enumerator of the frame selection (see frame_selection_enumerator.h).

#include "control/automation/edit/frame_selection_enumerator.h"

#include <new>

#include "common/macro_value.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"

namespace vlk {

CFrameController* FrameControllerOf(const CEditPublic& root) {
    if (!root.IsControlLive()) return nullptr;
    CDocumentModel* model = GetDocumentModel(root.GetControl());
    return model != nullptr ? model->GetFrameController() : nullptr;
}

// The counted reference to the root's dispatch object is held for as long as the enumerator lives,
// alongside the plain reference root_ that each step uses.
CEnumFrameSel::CEnumFrameSel(CEditPublic& root, int32_t index)
    : root_(root), rootReference_(root.GetDispatch()), index_(index) {}

// When the allocation fails, result is left as the caller passed it in.
void CEnumFrameSel::StoreNew(CEditPublic& root, kelto::CMacroValue& result) {
    auto* enumerator = new (std::nothrow) CEnumFrameSel(root);
    if (enumerator == nullptr) return;
    result.SetUnknown(static_cast<kelto::IMacroEnumVariant*>(enumerator), kelto::macro_ref::kHandOver);
}

CFrameController* CEnumFrameSel::Controller() const { return FrameControllerOf(root_); }

// The index moves only after an item has been handed out, so a failed step leaves the position
// alone and the next call tries the same frame again.
bool CEnumFrameSel::NextElement(kelto::CMacroValue& out) {
    CFrameController* controller = Controller();
    if (controller == nullptr) return false;
    const int32_t frame = controller->GetFrameSelection().GetFrameId(index_);
    if (frame == -1) return false;
    const plat::ComPtr<kelto::CDispatchPart> item = controller->GetFrameItem(frame);
    if (item.Get() == nullptr) return false;
    out.SetObject(item.Get(), kelto::macro_ref::kAddRef);
    ++index_;
    return true;
}

// Makes no items, so it can pass a frame at which NextElement would stop. With three frames
// selected and the index at 1, skipping 5 returns 2 and leaves the index at 3.
uint32_t CEnumFrameSel::SkipElements(uint32_t count) {
    const CFrameController* controller = Controller();
    uint32_t passed = 0;
    while (controller != nullptr && passed < count && controller->GetFrameSelection().GetFrameId(index_) != -1) {
        ++index_;
        ++passed;
    }
    return passed;
}

void CEnumFrameSel::ResetPosition() { index_ = 0; }

// The clone starts at the current position and then moves independently; it is null when memory
// runs out.
kelto::CMacroEnumerator* CEnumFrameSel::CloneEnumerator() { return new (std::nothrow) CEnumFrameSel(root_, index_); }

}  // namespace vlk
