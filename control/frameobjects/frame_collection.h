#pragma once
// What the three frame collections (ILayoutBoxes, IOleObjects, IMergeFields) share: the frames of
// one kind read from the frame table at every call, in slot order, and the members built on that
// (Application, Parent, Count, Item, _NewEnum). A collection keeps no list of its own. The frame
// controller makes each collection on its first request and detaches it when it goes; a detached
// collection, and the items and enumerators it made, find nothing.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace vlk {

class CFrameController;

class CFrameCollection {
public:
    virtual ~CFrameCollection() = default;
    CFrameCollection(const CFrameCollection&) = delete;
    CFrameCollection& operator=(const CFrameCollection&) = delete;

    // The controller the collection reads; null once detached.
    CFrameController* GetController() const { return controller_; }
    void Detach() { controller_ = nullptr; }
    // The frame kind the collection shows (1 embedded object, 2 layout box, 3 merge field).
    uint16_t GetKind() const { return kind_; }
    // The controller while the collection is attached and the slot holds a frame of its kind;
    // null otherwise.
    CFrameController* ControllerFor(int32_t slot) const;
    // The live count of the kind's frames; 0 when detached.
    int32_t GetFrameCount() const;
    // The slot of the n-th frame of the kind (from 0); -1 when there is none.
    int32_t FindNthFrame(int32_t n) const;
    // The slot of the first frame of the kind with the name; -1 when none has it.
    int32_t FindNamedFrame(const char16_t* name) const;

    // A new item object for the slot of a frame of the kind; null when the slot holds no such
    // frame or the object cannot be made.
    plat::ComPtr<kelto::CDispatchPart> MakeItem(int32_t slot);
    // The collection's own dispatch part with a new reference.
    virtual plat::ComPtr<kelto::CDispatchPart> GetCollectionDispatch() = 0;

    // ---- the shared members ----
    void GetApplicationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's document object.
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCountProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): a short or long Index is the 1-based position among the kind's frames (one
    // outside 16 bits raises the overflow error), a string the name; a new item object, or
    // empty for another type, a position out of range or a name no frame of the kind has.
    void CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add (name, HOffset, VOffset, Width, Height) of layout boxes and merge fields
    // (frame_collection_add.cpp): a frame of the collection's kind made at the caret with the
    // frame setup's settings, the lengths in millimetres (x 100 truncated), as one undo step; its
    // new item object. Empty when the caret refuses the setup's anchor type (the control's
    // LastError then holds the code), for a name longer than 32 characters or one another frame
    // of the kind has, and when the frame cannot be made or anchored.
    void CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // _NewEnum: a new enumerator over the kind's frames from the first.
    void CallNewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);

protected:
    CFrameCollection(CFrameController& controller, uint16_t kind) : controller_(&controller), kind_(kind) {}
    // A new item object of the collection's class for the slot; null when it cannot be made.
    virtual plat::ComPtr<kelto::CDispatchPart> NewItemObject(int32_t slot) = 0;

private:
    CFrameController* controller_;
    uint16_t kind_;
};

}  // namespace vlk
