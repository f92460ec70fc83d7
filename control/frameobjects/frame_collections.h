#pragma once
// The three frame collections of a document: ILayoutBoxes (CLayoutFrames, layout boxes),
// IOleObjects (COleFrames, embedded objects) and IMergeFields (CMergeFrames, merge fields), over
// the members they share (frame_collection.h); the Add of IOleObjects is not built yet.

#include <new>

#include "common/dispatch/automation_object.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_items.h"
#include "control/frames/doc_frame.h"

namespace vlk {

// One collection class: its kind and its item class.
template <class Derived, class Item, uint16_t Kind>
class CFrameKindCollection : public kelto::CAutomationObject<Derived>, public CFrameCollection {
public:
    explicit CFrameKindCollection(CFrameController& controller) : CFrameCollection(controller, Kind) {}
    plat::ComPtr<kelto::CDispatchPart> GetCollectionDispatch() override { return this->GetDispatch(); }

protected:
    plat::ComPtr<kelto::CDispatchPart> NewItemObject(int32_t slot) override {
        auto* item = new (std::nothrow) Item(*this, slot);
        if (item == nullptr) return {};
        return kelto::AdoptDispatch(item);
    }
};

class CLayoutFrames final : public CFrameKindCollection<CLayoutFrames, CLayoutFrame, CDocFrame::kLayoutBox> {
public:
    static const kelto::MemberTableDesc kMembers;
    using CFrameKindCollection::CFrameKindCollection;
};

class COleFrames final : public CFrameKindCollection<COleFrames, COleFrame, CDocFrame::kEmbeddedObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    using CFrameKindCollection::CFrameKindCollection;
};

class CMergeFrames final : public CFrameKindCollection<CMergeFrames, CMergeFrame, CDocFrame::kMergeField> {
public:
    static const kelto::MemberTableDesc kMembers;
    using CFrameKindCollection::CFrameKindCollection;
};

}  // namespace vlk
