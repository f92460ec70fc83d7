// The item operations of embedded-object frames (see ole_item_operations.h).

#include "control/frameobjects/ole_item_operations.h"

#include <new>

#include "control/core/shell/control_events.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/ole_item_helpers.h"
#include "platform/base/exceptions.h"
#include "platform/com/class_registry.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/ole_registration.h"
#include "platform/objects/ole_persistence.h"
#include "platform/storage/storage_class.h"

namespace vlk {

namespace st = ole_item_status;

namespace {

constexpr uint32_t kFullUserType = 1;

}  // namespace

// Several statuses share one code, so the mapping cannot be reversed: -1, -7, -133 and -145 all
// give 0x0101000A. Besides kDone, kNotApplicable and kNoIcon also fall to the default, so a 0 here
// does not prove that the operation succeeded; its own return value tells that.
uint32_t OleItemErrorCode(int16_t status) {
    switch (status) {
        case st::kOutOfMemory:
        case st::kCaught:
        case st::kActivateAsFailed:
        case st::kNoDispatch: return 0x0101000A;
        case st::kNoObject: return 0x01010001;
        case st::kConvertFailed: return 0x0101146E;
        case st::kStaticVerb: return 0x01011452;
        case st::kVerbFailed:
        case st::kToContentFailed:
        case st::kToIconFailed: return 0x01011454;
        case st::kVerbUnavailable: return 0x01011453;
        case st::kClassNotRegistered: return 0x01011457;
        case st::kLinkSourceFailed: return 0x01011432;
        default: return 0;
    }
}

// Meant for failed results only: whatever is not listed, a success code included, comes out as
// kVerbFailed.
int16_t COleItemOperations::VerbStatus(plat::HRESULT hr) {
    // A server that cannot be started counts as one whose class is not there.
    if (hr == plat::REGDB_E_CLASSNOTREG || hr == plat::CO_E_SERVER_EXEC_FAILURE) return st::kClassNotRegistered;
    if (hr == kVerbUnavailable) return st::kVerbUnavailable;
    if (hr == plat::E_OUTOFMEMORY) return st::kCaught;
    return st::kVerbFailed;
}

bool COleItemOperations::EnsureObject() { return item_.LoadOleObject(); }

bool COleItemOperations::GetItemClass(plat::CLSID& clsid) { return item_.GetItemClassId(clsid); }

// Static items are turned away before EnsureObject, so no load is tried for them. The list is
// emptied first, so old entries do not outlive a failed call.
bool COleItemOperations::GetVerbs(std::vector<std::pair<int32_t, std::u16string>>& verbs) {
    verbs.clear();
    if (item_.GetItemType() == CVlClientItem::kStaticType || !EnsureObject()) return false;
    return ole_helpers::ListVerbs(item_, verbs) == 0;
}

bool COleItemOperations::IsControlObject() {
    plat::CLSID clsid{};
    return GetItemClass(clsid) && IsClassAControl(clsid);
}

// Does not load the object itself; DoVerb calls EnsureObject before it.
bool COleItemOperations::ReadMiscStatus(uint32_t& status) {
    status = 0;
    plat::IOleObject* object = item_.GetObject();
    if (object == nullptr) return false;
    const plat::HRESULT hr = object->GetMiscStatus(plat::DVASPECT_CONTENT, &status);
    // OLE_S_USEREG is itself a success code, so it has to be singled out before the general test;
    // otherwise the untouched status would pass for the object's answer.
    if (hr != plat::OLE_S_USEREG) return plat::Succeeded(hr);
    plat::CLSID clsid{};
    return plat::Succeeded(object->GetUserClassID(&clsid)) &&
           plat::Succeeded(plat::OleRegGetMiscStatus(clsid, plat::DVASPECT_CONTENT, status));
}

// The item is given the address of the local copy, so the caller's status word stays unchanged. A
// frame with no width or no height leaves the control nothing to show itself in.
bool COleItemOperations::CanUIActivate(uint32_t status) const {
    if (controller_ == nullptr || !item_.CanUIActivate(&status)) return false;
    int32_t width = 0;
    int32_t height = 0;
    controller_->GetFrameTable().GetFrameSize(item_.GetFrameIndex(), width, height);
    return width > 0 && height > 0;
}

void COleItemOperations::CloseActiveItems() {
    CVireClientDoc* document = item_.GetVireClientDoc();
    if (document == nullptr) return;
    for (int32_t position = 0; position < document->GetItemCount(); ++position) {
        CVireClientItem* other = document->GetItem(position);
        // The item the verb is meant for is left out, so an activation it already has survives
        // until the verb runs.
        if (other != nullptr && other != &item_) other->CloseActive();
    }
}

int32_t COleItemOperations::DoVerb(int32_t verb) {
    item_.SetStatus(st::kDone);
    if (controller_ == nullptr) {
        item_.SetStatus(st::kNoObject);
        return 0;
    }
    // Comes before the checks on the item, so the mouse is released even when the verb is then
    // refused.
    controller_->ReleaseMouse();
    if (item_.GetItemType() == CVlClientItem::kStaticType) {
        item_.SetStatus(st::kStaticVerb);
        return 0;
    }
    if (item_.GetVireClientDoc() == nullptr) return 0;
    try {
        // The other items are closed before this object is loaded and run.
        CloseActiveItems();
        if (!EnsureObject()) {
            item_.SetStatus(st::kNoObject);
            return 0;
        }
        if (IsControlObject()) {
            uint32_t status = 0;
            if (!ReadMiscStatus(status)) return 1;
            // With a control that may not be UI-activated, "show" (-1) and the primary verb (0)
            // end here with 1, "properties" (-7) goes on, and so does a verb of 1 or above.
            if (!CanUIActivate(status) && verb <= 0 && verb != plat::OLEIVERB_PROPERTIES) return 1;
            int32_t width = 0;
            int32_t height = 0;
            controller_->GetFrameTable().GetFrameSize(item_.GetFrameIndex(), width, height);
            static_cast<void>(item_.RecomposeToFrame({0, 0, width, height}));  // 0: it keeps its size
        }
        CVireonControl& control = controller_->GetControl();
        // Fired only once the object is loaded and the control rules have let the verb through, so
        // a refused verb raises no event.
        control.FireEventValues(event_id::kBeforeInplaceClient, {});
        // Scrolling comes before placing, because it changes where the sheet shows the frame.
        static_cast<void>(controller_->ScrollToFrame(item_.GetFrameIndex()));  // 0: not laid out yet
        // An activation in place puts the object where the sheet shows its frame.
        static_cast<void>(controller_->PlaceOleFrameItem(item_.GetFrameIndex()));
        const plat::HRESULT hr = item_.ExecuteVerb(verb);
        if (plat::Failed(hr)) {
            item_.SetStatus(VerbStatus(hr));
            return 0;
        }
        if (CUndoJournal* journal = control.GetUndoJournal()) journal->Clear();
        // UpdateNow skips a locked link by itself, so only the update flag is tested here.
        if (item_.GetItemType() == CVlClientItem::kLinkType && item_.GetLinkUpdate()) UpdateNow();
        return 1;
    } catch (const std::bad_alloc&) {
        item_.SetStatus(st::kCaught);
    } catch (const plat::CException&) {
        item_.SetStatus(st::kCaught);
    }
    return 0;
}

// Used by ConvertToProgID and BreakLink. The object is hidden while it still runs, then closed
// without saving, and only then is the item marked static. From that point DoVerb, GetVerbs and
// the class changes refuse the item, so the step cannot be taken back through this class.
void COleItemOperations::Freeze() {
    // HasObject is tested first so that OleIsRunning is asked about an existing object only.
    if (item_.HasObject() && plat::OleIsRunning(item_.GetObject())) {
        static_cast<void>(item_.ExecuteVerb(plat::OLEIVERB_HIDE));
    }
    // The picture the item shows stays; the object goes with its server.
    static_cast<void>(item_.Close(plat::OLECLOSE_NOSAVE));
    item_.SetItemType(CVlClientItem::kStaticType);
    item_.SetDirty(true);
    if (controller_ != nullptr) {
        controller_->RefreshSelection();
        controller_->RedrawFrame(item_.GetFrameIndex());
    }
}

// The null text is tested before the item type, so a null ProgID on a static item reports
// kNoObject and not kNotApplicable.
bool COleItemOperations::BeginClassChange(const char16_t* progId) {
    item_.SetStatus(st::kDone);
    if (progId == nullptr) {
        item_.SetStatus(st::kNoObject);
        return false;
    }
    if (item_.GetItemType() == CVlClientItem::kStaticType) {
        item_.SetStatus(st::kNotApplicable);
        return false;
    }
    return true;
}

int32_t COleItemOperations::ConvertToProgID(const char16_t* progId) {
    if (!BeginClassChange(progId)) return 0;
    if (controller_ == nullptr) {
        item_.SetStatus(st::kNoObject);
        return 0;
    }
    const std::u16string_view text(progId);
    if (text.empty()) return 1;
    // Only the first six units are compared, and case counts: "StaticPicture" freezes the object
    // too, while "static" goes on to ChangeClass and is looked up as a ProgID. A shorter text is
    // safe to cut, as substr then returns what there is.
    if (text.substr(0, 6) == u"Static") {
        Freeze();
        return 1;
    }
    return ChangeClass(text, st::kConvertFailed, false);
}

// Unlike ConvertToProgID it gives an empty text or one starting with "Static" no special meaning;
// both go to the class lookup. It also runs without a controller, in which case the frame is not
// redrawn.
int32_t COleItemOperations::ActivateAsProgID(const char16_t* progId) {
    if (!BeginClassChange(progId)) return 0;
    return ChangeClass(progId, st::kActivateAsFailed, true);
}

plat::ComPtr<plat::IDispatch> COleItemOperations::GetObjectDispatch() {
    item_.SetStatus(st::kDone);
    if (!EnsureObject()) return nullptr;
    auto dispatch = plat::QueryInterfaceOrNull<plat::IDispatch>(item_.GetObject(), plat::IID_IDispatch);
    if (!dispatch) item_.SetStatus(st::kNoDispatch);
    return dispatch;
}

std::u16string COleItemOperations::GetUserType() {
    std::u16string type;
    if (item_.GetItemType() == CVlClientItem::kStaticType) return type;
    // Compared with S_OK exactly: OLE_S_USEREG also counts as success but sends the caller to the
    // registry, which is the next source tried. The text is cleared between attempts so that
    // nothing from a failed one is returned.
    if (EnsureObject() && item_.GetObject()->GetUserType(kFullUserType, &type) == plat::S_OK && !type.empty()) return type;
    type.clear();
    plat::CLSID clsid{};
    if (GetItemClass(clsid) && plat::Succeeded(plat::OleRegGetUserType(clsid, kFullUserType, type)) && !type.empty()) {
        return type;
    }
    type.clear();
    uint32_t format = 0;
    if (item_.GetItemStorage() != nullptr &&
        plat::Succeeded(plat::ReadFmtUserTypeStg(item_.GetItemStorage(), &format, &type)) && !type.empty()) {
        return type;
    }
    type.clear();
    return type;
}

// The status for most failures comes from the caller, which is how conversion reports -132 and
// activation -133 through the same steps.
int32_t COleItemOperations::ChangeClass(std::u16string_view progId, int16_t failure, bool needsUserType) {
    plat::CLSID wanted{};
    if (const plat::HRESULT hr = plat::TheClassRegistry().ClsidFromProgId(progId, wanted); plat::Failed(hr)) {
        item_.SetStatus(hr == plat::E_OUTOFMEMORY ? st::kCaught : failure);
        return 0;
    }
    plat::CLSID own{};
    // Class identifiers are compared, not names, so a different ProgID of the same class also
    // counts as the item's own. The stored ProgID is then left as it was.
    if (GetItemClass(own) && own == wanted) {
        item_.SetDirty(true);
        return 1;
    }
    // Activation as another class names the object by its user type: one without cannot be.
    if (needsUserType && GetUserType().empty()) {
        item_.SetStatus(failure);
        return 0;
    }
    // The object is saved and loaded again as the new class; a failure brings the old one back.
    if (!EnsureObject() || item_.ConvertClass(wanted) == 0) {
        item_.SetStatus(failure);
        return 0;
    }
    // The ProgID is replaced only after the conversion succeeded, so a failed one leaves the
    // item's name and class matching.
    item_.SetProgId(std::u16string(progId));
    item_.SetDirty(true);
    if (controller_ != nullptr) controller_->RedrawFrame(item_.GetFrameIndex());
    return 1;
}

// Reports nothing: each step that fails simply ends the refresh, and the method sets no status
// itself.
void COleItemOperations::UpdateNow() {
    const int32_t type = item_.GetItemType();
    const bool refreshes = type == CVlClientItem::kEmbeddedType || (type == CVlClientItem::kLinkType && !item_.IsLinkLocked());
    if (controller_ == nullptr || item_.GetDrawAspect() == plat::DVASPECT_ICON || !refreshes || !EnsureObject()) return;
    // Taken before the refresh, as UpdatePresentation may change the extent that is compared with
    // it further down.
    const plat::gfx::Size before = item_.GetItemExtent();
    // A link reads its source again before its picture is fetched.
    if (type == CVlClientItem::kLinkType && plat::Failed(item_.GetObject()->Update())) return;
    const bool running = plat::OleIsRunning(item_.GetObject());
    if (plat::Failed(item_.UpdatePresentation(!running, false, plat::OLECLOSE_SAVEIFDIRTY))) return;
    try {
        // A failed commit returns before the item is marked modified, resized or redrawn.
        item_.CommitItemStorage();
    } catch (const plat::COleException&) {
        return;  // the object keeps its last saved state
    }
    item_.SetDirty(true);
    // The natural extent is written only when the size really changed.
    if (item_.GetItemExtent() != before) item_.SetNaturalExtent(item_.GetItemExtent());
    if (!item_.IsInPlaceActive()) controller_->RedrawFrame(item_.GetFrameIndex());
}

void COleItemOperations::BreakLink() {
    if (controller_ == nullptr || item_.GetItemType() != CVlClientItem::kLinkType) return;
    Freeze();
}

// Only an item that is not a link sets a status here. The other failures leave the previous status
// in place, so the return value has to be checked.
bool COleItemOperations::GetLinkFileName(std::u16string& name) {
    name.clear();
    if (item_.GetItemType() != CVlClientItem::kLinkType) {
        item_.SetStatus(st::kNotApplicable);
        return false;
    }
    if (!EnsureObject()) return false;
    const auto link = plat::QueryInterfaceOrNull<plat::IOleLink>(item_.GetObject(), plat::IID_IOleLink);
    return link && plat::Succeeded(link->GetSourceDisplayName(&name));
}

// The type is tested first, so an empty path on an embedded item reports -131, not -130.
int32_t COleItemOperations::SetLinkSource(const std::u16string& path) {
    item_.SetStatus(st::kDone);
    if (item_.GetItemType() != CVlClientItem::kLinkType) {
        item_.SetStatus(st::kNotApplicable);
        return 0;
    }
    if (path.empty() || controller_ == nullptr || !EnsureObject()) {
        item_.SetStatus(st::kNoObject);
        return 0;
    }
    if (plat::Failed(item_.ChangeLinkSource(path.c_str()))) {
        item_.SetStatus(st::kLinkSourceFailed);
        return 0;
    }
    // Has to follow ChangeLinkSource, so that the extent belongs to the new source's picture.
    item_.SetNaturalExtent(item_.GetItemExtent());
    item_.SetDirty(true);
    controller_->RedrawFrame(item_.GetFrameIndex());
    return 1;
}

// Only stores the flag, with no load and no refresh; DoVerb reads it after a verb has run. Without
// a controller the flag is still stored and 1 returned, but no document is marked modified.
int32_t COleItemOperations::SetAutoUpdate(bool on) {
    if (item_.GetItemType() != CVlClientItem::kLinkType) return 0;
    item_.SetLinkUpdate(on);
    if (controller_ != nullptr) controller_->GetControl().SetModified();
    return 1;
}

// UpdateNow checks this lock, so while it is on the refresh after a verb leaves the link's picture
// alone.
int32_t COleItemOperations::SetLinkLock(bool on) {
    if (item_.GetItemType() != CVlClientItem::kLinkType) return 0;
    item_.SetLinkLocked(on);
    if (controller_ != nullptr) controller_->GetControl().SetModified();
    return 1;
}

}  // namespace vlk
