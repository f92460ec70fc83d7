// The frame controller's automation items: the frame collections and the setup object it keeps,
// the item of a frame and the frame at the caret (see frame_controller.h).

#include <new>

#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_collections.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_setup_object.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

namespace {

// The part takes over the new object's reference, and the pointer returned is only a typed view of
// the same object, valid while the part holds it. When memory runs out the part is left as it was.
template <class Collection>
CFrameCollection* NewCollection(CFrameController& controller, plat::ComPtr<kelto::CDispatchPart>& part) {
    auto* made = new (std::nothrow) Collection(controller);
    if (made == nullptr) return nullptr;
    part = kelto::AdoptDispatch(made);
    return made;
}

}  // namespace

// References handed out by the controller can outlive it, so the objects it made are detached from
// it here, before its members go. Collections and the setup object are made on demand, hence the
// null tests.
CFrameController::~CFrameController() {
    for (HeldCollection& held : collections_) {
        if (held.collection != nullptr) held.collection->Detach();
    }
    if (setupObject_ != nullptr) setupObject_->Detach();
    DetachItemHost();
}

// Made at the first request and shared by later ones. A failed allocation stores nothing, so the
// next call tries again.
plat::ComPtr<kelto::CDispatchPart> CFrameController::GetFrameSetupDispatch() {
    if (setupObject_ == nullptr) {
        auto* made = new (std::nothrow) CFrameSetupObject(*this);
        if (made == nullptr) return {};
        setupPart_ = kelto::AdoptDispatch(made);
        setupObject_ = made;
    }
    return setupPart_;
}

// The kind is also the index into collections_, so the range test must come before the lookup.
// Each collection is made once, at its first request; null means a kind out of range or no memory.
CFrameCollection* CFrameController::GetCollectionOfKind(uint16_t kind) {
    if (kind < CDocFrame::kEmbeddedObject || kind > CDocFrame::kMergeField) return nullptr;
    HeldCollection& held = collections_[kind];
    if (held.collection != nullptr) return held.collection;
    switch (kind) {
        case CDocFrame::kEmbeddedObject: held.collection = NewCollection<COleFrames>(*this, held.part); break;
        case CDocFrame::kLayoutBox: held.collection = NewCollection<CLayoutFrames>(*this, held.part); break;
        default: held.collection = NewCollection<CMergeFrames>(*this, held.part); break;
    }
    return held.collection;
}

CFrameCollection* CFrameController::GetLayoutBoxes() { return GetCollectionOfKind(CDocFrame::kLayoutBox); }

CFrameCollection* CFrameController::GetOleObjects() { return GetCollectionOfKind(CDocFrame::kEmbeddedObject); }

CFrameCollection* CFrameController::GetMergeFields() { return GetCollectionOfKind(CDocFrame::kMergeField); }

// The frame's kind picks the collection, which then makes the item. The result is empty for an
// unknown frame, for a kind without a collection and when the collection cannot be made.
plat::ComPtr<kelto::CDispatchPart> CFrameController::GetFrameItem(int32_t frame) {
    const CDocFrame* found = frames_.GetFrame(frame);
    if (found == nullptr) return {};
    CFrameCollection* collection = GetCollectionOfKind(found->GetKind());
    return collection != nullptr ? collection->MakeItem(frame) : plat::ComPtr<kelto::CDispatchPart>();
}

int32_t CFrameController::GetFrameAtCaret() const {
    const IEditRootLink* root = control_.GetEditRoot();
    IEditRootLink::CaretBox caret;
    if (root == nullptr || !root->GetCaretBox(caret)) return -1;
    // A caret inside a layout box names its frame directly. If the table no longer has that frame
    // the answer is -1, with no fallback to the test by position below.
    if (caret.boxKind == layout_kind::kLayoutBoxFrame) {
        return frames_.GetFrame(caret.boxNumber) != nullptr ? caret.boxNumber : -1;
    }
    const CALayoutObject* box = layout_.FindFrameAtPoint(caret.page, caret.x, caret.y);
    return box != nullptr ? box->GetKey().Number : -1;
}

// A kind of -1 accepts a frame of any kind; otherwise a frame of another kind at the caret gives
// an empty result.
plat::ComPtr<kelto::CDispatchPart> CFrameController::GetCurrentFrameItem(int32_t kind) {
    const int32_t frame = GetFrameAtCaret();
    if (frame < 0 || (kind != -1 && frames_.GetFrameKind(frame) != kind)) return {};
    return GetFrameItem(frame);
}

}  // namespace vlk
