// The members the frame collections share (see frame_collection.h).

#include "control/frameobjects/frame_collection.h"

#include <new>

#include "common/dispatch/macro_enum.h"
#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

namespace {

// The enumerator of a frame collection: the position counts the kind's frames passed.
class CFrameKindEnumerator final : public kelto::CMacroEnumerator {
public:
    // The position counts frames of the kind from 0 and is no slot number: with frames of the kind
    // in slots 2, 5 and 7, position 1 stands for slot 5. It is looked up in the live table at each
    // step.
    CFrameKindEnumerator(CFrameCollection& collection, int32_t position)
        : collection_(collection), reference_(collection.GetCollectionDispatch()), position_(position) {}

protected:
    bool NextElement(kelto::CMacroValue& out) override {
        // Past the last frame, and once the collection is detached, FindNthFrame gives -1.
        // MakeItem then has no frame to show and the walk ends here with the position unchanged.
        const plat::ComPtr<kelto::CDispatchPart> item = collection_.MakeItem(collection_.FindNthFrame(position_));
        if (item.Get() == nullptr) return false;
        out.SetObject(item.Get(), kelto::macro_ref::kAddRef);
        ++position_;
        return true;
    }
    // Stops at the last frame and returns how many were really passed: with three frames and the
    // position at 1, a skip of 5 passes 2 and leaves the position at 3. No item objects are made
    // on the way.
    uint32_t SkipElements(uint32_t count) override {
        uint32_t passed = 0;
        while (passed < count && collection_.FindNthFrame(position_) >= 0) {
            ++position_;
            ++passed;
        }
        return passed;
    }
    void ResetPosition() override { position_ = 0; }
    // The copy goes on from the same position but then moves by itself, and takes its own
    // reference to the collection. Null when memory runs out.
    kelto::CMacroEnumerator* CloneEnumerator() override {
        return new (std::nothrow) CFrameKindEnumerator(collection_, position_);
    }

private:
    CFrameCollection& collection_;
    plat::ComPtr<kelto::CDispatchPart> reference_;  // keeps the collection while the walk lasts
    int32_t position_;
};

}  // namespace

int32_t CFrameCollection::GetFrameCount() const {
    return controller_ != nullptr ? controller_->GetFrameTable().GetKindCount(kind_) : 0;
}

int32_t CFrameCollection::FindNthFrame(int32_t n) const {
    int32_t slot = -1;
    if (controller_ == nullptr || n < 0) return -1;
    // The slot counts only when the table reports a find; otherwise -1 goes back, which callers
    // test as "none".
    return controller_->GetFrameTable().FindNthFrameOfKind(kind_, n, slot) != 0 ? slot : -1;
}

int32_t CFrameCollection::FindNamedFrame(const char16_t* name) const {
    int32_t slot = -1;
    if (controller_ == nullptr) return -1;
    return controller_->GetFrameTable().FindFrameByName(kind_, name, slot) != 0 ? slot : -1;
}

CFrameController* CFrameCollection::ControllerFor(int32_t slot) const {
    // The kind is checked as well as the slot, so a slot since taken by a frame of another kind is
    // not mistaken for the old one.
    if (controller_ == nullptr || controller_->GetFrameTable().GetFrameOfKind(slot, kind_) == nullptr) return nullptr;
    return controller_;
}

plat::ComPtr<kelto::CDispatchPart> CFrameCollection::MakeItem(int32_t slot) {
    if (ControllerFor(slot) == nullptr) return {};
    return NewItemObject(slot);
}

void CFrameCollection::GetApplicationProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CFrameCollection::GetParentProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A detached collection leaves the result as it came in, as does a control without a document
    // object.
    if (controller_ == nullptr) return;
    if (kelto::CDispatchPart* document = controller_->GetControl().GetDocumentObject()) document->MakeSelfValue(result);
}

void CFrameCollection::GetCountProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(GetFrameCount()); }

void CFrameCollection::CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue index;
    args.GetItemResolved(&index, 0, kelto::macro_tag::kResolveAll);
    int32_t slot = -1;
    const uint32_t type = index.GetType();
    if (type == kelto::macro_type::kShort || type == kelto::macro_type::kLong) {
        const int32_t position = index.ToShort();
        // Position 1 becomes n = 0 for FindNthFrame. Zero and negative positions keep slot at -1,
        // so the call ends with an empty result.
        if (position >= 1) slot = FindNthFrame(position - 1);
    } else if (type == kelto::macro_type::kString) {
        kelto::CMacroString name;
        index.ToString(name);
        slot = FindNamedFrame(name.GetChars());
    }
    if (slot < 0) return;
    const plat::ComPtr<kelto::CDispatchPart> item = MakeItem(slot);
    if (item.Get() != nullptr) result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
}

void CFrameCollection::CallNewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    auto* enumerator = new (std::nothrow) CFrameKindEnumerator(*this, 0);
    if (enumerator == nullptr) return;
    // The enumerator is held by a bare pointer, so its first reference goes over to the result.
    // Items sit in a ComPtr that drops its own reference on return, hence kAddRef for them.
    result.SetUnknown(static_cast<kelto::IMacroEnumVariant*>(enumerator), kelto::macro_ref::kHandOver);
}

}  // namespace vlk
