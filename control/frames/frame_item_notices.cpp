// The frame item's answers to its object: the notices of a change, save, close and state, the
// in-place activation hooks that keep the frame, the control's function mode and the host in
// step, the position the object asks for, the container names, embedded-control events and the
// private interface of the word processor's own controls.

#include <cstdint>
#include <string>

#include "control/core/olebase/ole_query.h"
#include "control/core/shell/control_document_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frames/client_document.h"
#include "platform/com/ole_interfaces.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The status flag a UI-active tool control holds.
constexpr int32_t kToolControlActiveFlag = 73;
// The function mode of an object that has the user interface, and the text mode.
constexpr int32_t kObjectMode = 11;
constexpr int32_t kTextMode = 1;
// The notice of a changed view aspect.
constexpr int32_t kAspectChanged = 5;

CVireonControl* OwnerControlOf(const CVireClientDoc* document) {
    return document != nullptr ? dynamic_cast<CVireonControl*>(document->GetOwnerControl()) : nullptr;
}

void ClearUndo(CVireonControl& control) {
    if (CUndoJournal* journal = control.GetUndoJournal()) journal->Clear();
}

// Whether the item's object, active in place, shows itself in a window of its own.
bool HasInPlaceWindow(const CVadFrameInfo& item) {
    const auto inPlace = QueryInterfaceOrNull<plat::IOleInPlaceObject>(item.GetObject(), plat::IID_IOleInPlaceObject);
    plat::OleWindow window = 0;
    return inPlace && plat::Succeeded(inPlace->GetWindow(&window)) && window != 0;
}

}  // namespace

void CVadFrameInfo::OnChange(int32_t code, uint32_t parameter) {
    CVireonControl* control = OwnerControlOf(GetVireClientDoc());
    IFrameItemHost* host = GetHost();
    if (IsDeleted() || host == nullptr || control == nullptr || control->IsClosing()) {
        CVireClientItem::OnChange(code, parameter);
        return;
    }
    CVireClientItem::OnChange(code, parameter);
    const int32_t frame = GetFrameIndex();
    switch (code) {
        case kChanged:
            if (GetItemType() == kLinkType && GetLinkUpdate() && !IsLinkLocked() && !displayAsIcon_ && frame >= 0) {
                host->RepaintFrame(frame);
            } else if (frame >= 0 && IsInPlaceActive() && !displayAsIcon_ && !HasInPlaceWindow(*this)) {
                // An object active in place without a window of its own is shown by the
                // document: what it shows changed, so its frame is painted again.
                host->RepaintFrame(frame);
            }
            break;
        case kSaved:
            if (displayAsIcon_) break;
            ClearUndo(*control);
            if (IsEquationItem()) metrics_ = {};
            if (frame >= 0) {
                SizeFrameFromPresentation();
                host->OnFrameItemChanged(frame);
                if (!IsInPlaceActive()) host->RepaintFrame(frame);
            }
            control->SetModified();
            break;
        case kClosed: {
            ClearUndo(*control);
            const bool blank = IsBlankObject();
            if (displayAsIcon_) {
                ClearChangedSinceCreation();
            } else if (blank && frame >= 0 && !IsDeleted()) {
                host->DeleteClosedItemFrame(frame);
                SetDeleted(true);
            }
            if (const plat::win::WindowHandle window = control->GetOwnerWindow(); window != 0) {
                static_cast<void>(plat::win::BringWindowToTop(window));
            }
            break;
        }
        case kStateChanged:
            if (GetItemState() == kUiActive && control->GetFunctionMode() != kObjectMode) {
                static_cast<void>(control->SetFunctionMode(kObjectMode));
            }
            break;
        case kAspectChanged:
            if (displayAsIcon_) break;
            if (!IsInPlaceActive() && frame >= 0) host->RepaintFrame(frame);
            control->SetModified();
            break;
        default:
            break;
    }
}

void CVadFrameInfo::OnDataChange(const plat::FormatEtc& format, const plat::StgMedium& medium) {
    // The class library's own test leaves out links that update by hand and locked ones.
    if (displayAsIcon_) return;
    CVireClientItem::OnDataChange(format, medium);
}

bool CVadFrameInfo::CanActivate() {
    IFrameItemHost* host = GetHost();
    if (host == nullptr || !CVireClientItem::CanActivate() || rotated_ || host->IsDraftView()) return false;
    plat::gfx::Rect rect;
    return GetFrameIndex() < 0 || host->GetFrameRect(GetFrameIndex(), rect);
}

void CVadFrameInfo::OnActivateUI() {
    // Another object active in place gives way: its next UI deactivation only clears the
    // request, and one that is active whenever visible stays active.
    const CVireClientDoc* document = GetVireClientDoc();
    IFrameItemHost* host = GetHost();
    auto* active = document != nullptr ? dynamic_cast<CVadFrameInfo*>(document->GetInPlaceActiveItem(0)) : nullptr;
    if (active != nullptr && active != this) {
        active->SetDeactivateRequest(true);
        if (host != nullptr) host->ReactivateIfVisible(*active);
    }
    CVireClientItem::OnActivateUI();
    if (const plat::OleWindow window = GetServerWindow(); window != 0) {
        static_cast<void>(plat::win::BringWindowToTop(static_cast<plat::win::WindowHandle>(window)));
    }
    if (host == nullptr) return;
    host->OnItemUIActiveChanged(GetFrameIndex(), true);
    if (IsToolControlItem()) {
        if (CVireonControl* control = OwnerControlOf(document)) control->SetStatusFlag(kToolControlActiveFlag);
    }
}

void CVadFrameInfo::OnDeactivateUI(bool undoable) {
    CVireonControl* control = OwnerControlOf(GetVireClientDoc());
    IFrameItemHost* host = GetHost();
    if (control == nullptr || control->IsClosing()) {
        CVireClientItem::OnDeactivateUI(undoable);
        return;
    }
    uiDeactivated_ = true;
    const int32_t frame = GetFrameIndex();
    const bool requested = deactivateRequest_;
    deactivateRequest_ = false;
    // The object gives up its user interface first: a mode switch while it still has it would
    // deactivate it again from inside its own deactivation.
    CVireClientItem::OnDeactivateUI(undoable);
    if (!requested) {
        if (frame < 0) {
            static_cast<void>(control->SetFunctionMode(kTextMode));
        } else if (host != nullptr) {
            host->MarkItemFrame(frame);
        }
    }
    // Requested or not, what the object drew only while it had its interface (its selection)
    // goes: the frame is painted again from the kept picture.
    if (frame >= 0 && host != nullptr) {
        ReleaseDrawCache();
        host->RepaintFrame(frame);
    }
    if (host == nullptr) return;
    host->OnItemUIActiveChanged(frame, false);
    if (IsToolControlItem()) control->ClearStatusFlag(kToolControlActiveFlag);
}

void CVadFrameInfo::OnDeactivate() {
    CVireClientItem::OnDeactivate();
    IFrameItemHost* host = GetHost();
    if (host == nullptr) return;
    const bool lostInterface = uiDeactivated_;
    uiDeactivated_ = false;
    if (IsControl()) {
        // A control that had the user interface takes its frame's size again.
        plat::gfx::Rect rect;
        if (lostInterface && GetFrameIndex() >= 0 && host->GetFrameRect(GetFrameIndex(), rect)) {
            if (RecomposeToFrame(rect) != 0) host->RepaintFrame(GetFrameIndex());
        }
        return;
    }
    // The object may have changed its size while it was active in place.
    if (!UpdateExtentFromPresentation(false)) return;
    const plat::gfx::Size reported = GetItemExtent();
    if (reported.width != 0 && reported.height != 0) ScalePresentationToItemExtent();
}

bool CVadFrameInfo::OnChangeItemPosition(const plat::gfx::Rect& position) {
    IFrameItemHost* host = GetHost();
    if (host == nullptr || !IsInPlaceActive()) return false;
    plat::gfx::Rect placed = position;
    if (host->IsItemBusy()) {
        // The item sizes its object to the frame itself: the object stays at its frame.
        placed = GetPositionRect();
    } else if (position.right < position.left || position.bottom < position.top) {
        return false;
    } else if (GetFrameIndex() >= 0 && !host->MoveItemFrameTo(GetFrameIndex(), placed)) {
        return false;
    }
    return CVireClientItem::OnChangeItemPosition(placed);
}

void CVadFrameInfo::SetObjectHostNames() {
    plat::IOleObject* object = GetObject();
    if (object == nullptr) return;
    const CVireonControl* control = OwnerControlOf(GetVireClientDoc());
    const IControlDocumentSite* site = control != nullptr ? control->GetDocumentSite() : nullptr;
    std::u16string title = site != nullptr ? site->DocumentTitle() : std::u16string();
    if (title.empty()) title = u"文書";
    static_cast<void>(object->SetHostNames(u"Kelto Ver.8", title.c_str()));
}

void CVadFrameInfo::OnControlEvent(int32_t memberId, std::span<const plat::Variant> arguments) {
    const ControlEventEntry* entry = FindEventEntry(memberId);
    IFrameItemHost* host = GetHost();
    if (entry == nullptr || entry->names.empty() || host == nullptr) return;
    host->OnItemControlEvent(GetFrameIndex(), entry->names.front(), arguments);
}

plat::ComPtr<plat::IControlPrivate> CVadFrameInfo::GetPrivateControlInterface() {
    if (GetObject() == nullptr) return {};
    if (!privateAsked_) {
        private_ = QueryInterfaceOrNull<plat::IControlPrivate>(GetObject(), plat::IID_IControlPrivate);
        privateAsked_ = true;
    }
    return private_;
}

bool CVadFrameInfo::CanUIActivate(const uint32_t* status) {
    if (const plat::ComPtr<plat::IControlPrivate> control = GetPrivateControlInterface()) {
        if (control->IsActivationLocked() != 0) return false;
        int32_t mode = 0;
        if (plat::Succeeded(control->GetRunMode(&mode)) && mode == 1) return false;
        std::u16string pending;
        return !(plat::Succeeded(control->GetPendingText(&pending)) && !pending.empty());
    }
    const uint32_t misc = status != nullptr ? *status : GetMiscStatus();
    return (misc & plat::OLEMISC_NOUIACTIVATE) == 0;
}

void CVadFrameInfo::NotifyAmbientChange(int32_t dispid) {
    if (const auto control = QueryInterfaceOrNull<plat::IOleControl>(GetObject(), plat::IID_IOleControl)) {
        static_cast<void>(control->OnAmbientPropertyChange(dispid));  // the control's own concern
    }
}

void CVireClientDoc::NotifyAmbientChange(int32_t dispid) {
    // A control may activate or close items from inside its notice: the count is read each step.
    for (int32_t position = 0; position < GetItemCount(); ++position) {
        auto* item = dynamic_cast<CVadFrameInfo*>(GetItem(position));
        if (item != nullptr && !item->IsBlank() && item->HasStorage() && item->IsInPlaceActive()) {
            item->NotifyAmbientChange(dispid);
        }
    }
}

bool CVireClientDoc::HasActiveItem() const {
    for (int32_t position = 0; position < GetItemCount(); ++position) {
        const CVireClientItem* item = GetItem(position);
        if (item != nullptr && item->GetItemState() == CVadFrameInfo::kInPlaceActive) return true;
    }
    return false;
}

void CVadFrameInfo::Release(uint32_t saveOption) {
    private_.Reset();
    privateAsked_ = false;
    CVireClientItem::Release(saveOption);
}

}  // namespace vlk
