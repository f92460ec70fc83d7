#pragma once
// The three frame collections of a document: ILayoutBoxes (CLayoutFrames, layout boxes),
// IOleObjects (COleFrames, embedded objects) and IMergeFields (CMergeFrames, merge fields), over
// the members they share (frame_collection.h).

#include <functional>
#include <new>
#include <string>

#include "common/dispatch/automation_object.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_items.h"
#include "control/frames/doc_frame.h"
#include "control/frames/icon_label.h"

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

// The members of its own in ole_frames.cpp.
class COleFrames final : public CFrameKindCollection<COleFrames, COleFrame, CDocFrame::kEmbeddedObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    using CFrameKindCollection::CFrameKindCollection;

    // xvlLastItem: the item of the last frame made from an embedded item while it is still an
    // embedded-object frame; else empty.
    void GetLastItemProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ActiveItem: the item of the frame whose object is active in place; else empty.
    void GetActiveItemProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add (name, ProgID, displayAsIcon, iconFileName, iconIndex, iconLabel, Activate): an
    // embedded object of the ProgID's class in a new frame at the caret, sized by the object's
    // extent, as one undo step; with Activate its show verb runs, and an object left active in
    // place switches the control to function mode 11. The item keeps the icon file, index (16
    // bits) and label; with displayAsIcon the object shows their icon picture (the fallback
    // file's where the file gives no icon; its content when no picture can be built). The new
    // item object; empty
    // (nothing left behind: frame, item and its storage go) when the caret refuses, the name is
    // longer than 32 characters, the class or object cannot be had, the frame cannot be made, or
    // the activation fails (LastError then the item's code, 0x01011464 for a server that cannot
    // be started).
    void CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // AddFromFile (name, FileName, Link, displayAsIcon, iconFileName, iconIndex, iconLabel): an
    // object made from the file (linked to it with Link, else the file embedded) in a new frame
    // at the caret, as Add makes it but never activated. Empty as Add, LastError 0x01011464 for
    // a file that cannot be read or is of no known class.
    void CallAddFromFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The embedding tests (ole_class_tests.h); none sets LastError.
    void CallIsOLEObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallIsOwnFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallIsOwnProgID(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // IsExistIcon (FileName): the file gives an icon to show an object by.
    void CallIsExistIcon(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CanFileLink (FileName): the file's class can be linked.
    void CallCanFileLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // IsServerActive: an item of the document is open, active in place or UI-active.
    void CallIsServerActive(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The shared steps of Add and AddFromFile once the caret took the frame: the item made by
    // create, its frame and item object as one undo step, the show verb run with activate; the
    // item object in result, else nothing left behind.
    void AddItemFrame(const std::u16string& name, const std::function<CVadFrameInfo*(CFrameController&)>& create,
                      bool activate, kelto::CMacroValue& result);
};

class CMergeFrames final : public CFrameKindCollection<CMergeFrames, CMergeFrame, CDocFrame::kMergeField> {
public:
    static const kelto::MemberTableDesc kMembers;
    using CFrameKindCollection::CFrameKindCollection;
};

}  // namespace vlk
