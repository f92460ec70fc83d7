/*
 * Keeps the list of pane objects in step with a control's tiles and carries out the settings that
 * act on all panes together. Tile notices come in through TileCreated and TileDestroyed, which add
 * or remove an entry and update the two pane-count status flags; Item, the enumerator and
 * GetCurrentPage hand objects out from that list. The settings live elsewhere: getters read the
 * active tile's view settings or the rank operation, and puts go through the pane manager or that
 * operation. Where a put can be undone, the undo step and the old value are recorded before the
 * change is made.
 */
#include "control/automation/document/vireon_panes.h"

#include <algorithm>
#include <new>

#include "control/automation/document/enum_vire_pane.h"
#include "control/automation/document/vireon_pane.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/rank_op.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"

namespace vlk {

namespace {

constexpr int32_t kPickedOut = 1;
// The value that means off. GetPickOutContents takes any other stored level as on, not just
// kPickedOut.
constexpr int32_t kNotPickedOut = -1;

// The active tile's view settings, else the default view's; null without either.
const CViewSettings* ActiveSettings(const CPaneManager& manager) {
    const CViewSettings* settings = GetTileViewSettings(manager.GetActiveTile());
    return settings != nullptr ? settings : manager.GetDefaultViewSettings();
}

}  // namespace

CVireonPanes::~CVireonPanes() {
    // A host may hold a pane object longer than the collection lives; detached, it has window 0
    // and no longer reaches a tile.
    for (const Entry& entry : entries_) entry.pane->DetachTile();
}

int16_t CVireonPanes::Count() const {
    const CPaneManager* manager = GetPaneManager(&control_);
    if (manager == nullptr) return 0;
    // Counts the manager's tiles, not the entries kept here. The clamp matters for the 16-bit
    // result: 40000 tiles answer 32767, where a bare cast would turn negative.
    return static_cast<int16_t>(std::min<int32_t>(manager->GetTileCount(), INT16_MAX));
}

int32_t CVireonPanes::AddPane(plat::win::WindowHandle tile) {
    auto* pane = new (std::nothrow) CVireonPane(control_, tile);
    if (pane == nullptr) return 0;
    // The entry now owns the pane's first reference, and the raw pointer beside it is valid only
    // as long as that reference is held. Leaving early frees the pane.
    Entry entry{kelto::AdoptDispatch(pane), pane};
    try {
        entries_.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        // The entry has not been moved when the list fails to grow, so `pane` is still alive here
        // and is released on return.
        pane->DetachTile();
        return 0;
    }
    // The first pane touches neither flag; the change from one pane to two is what switches them.
    if (entries_.size() > 1) {
        control_.SetStatusFlag(kFlagSeveralPanes);
        control_.ClearStatusFlag(kFlagSinglePane);
    }
    return 1;
}

int32_t CVireonPanes::RemovePane(plat::win::WindowHandle tile) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [tile](const Entry& entry) { return entry.pane->GetTileWindow() == tile; });
    // A tile that never got a pane object, as after a failed AddPane, is no error.
    if (found == entries_.end()) return 1;
    // Must come before the erase: that may release the last reference and destroy the pane, while
    // a pane a host still holds has to forget its window.
    found->pane->DetachTile();
    entries_.erase(found);
    // Going from two panes to one switches the flags back; removing the last pane leaves them as
    // they stand.
    if (entries_.size() == 1) {
        control_.ClearStatusFlag(kFlagSeveralPanes);
        control_.SetStatusFlag(kFlagSinglePane);
    }
    return 1;
}

CVireonPane* CVireonPanes::GetPaneAt(int32_t index) const {
    // Both bounds are tested before the cast, so a negative index cannot turn into a huge unsigned
    // one.
    return index >= 0 && index < GetPaneCount() ? entries_[static_cast<size_t>(index)].pane : nullptr;
}

CVireonPane* CVireonPanes::FindPane(plat::win::WindowHandle tile) const {
    // Window 0 marks a detached pane, so a search for 0 must find nothing.
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [tile](const Entry& entry) { return tile != 0 && entry.pane->GetTileWindow() == tile; });
    return found != entries_.end() ? found->pane : nullptr;
}

// A tile without a pane object stays without one: a host can reach it only through the pane
// manager's own members.
void CVireonPanes::TileCreated(CTileChild& tile) { static_cast<void>(AddPane(tile.GetHandle())); }

void CVireonPanes::TileDestroyed(CTileChild& tile) { static_cast<void>(RemovePane(tile.GetHandle())); }

void CVireonPanes::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    // The reference is added because the local pointer gives up its own on return.
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CVireonPanes::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (kelto::CDispatchPart* parent = control_.GetKeltoObject()) parent->MakeSelfValue(result);
}

void CVireonPanes::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(Count()); }

void CVireonPanes::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue index;
    args.GetItemResolved(&index, 0, kelto::macro_tag::kResolveAll);
    // Only the three integer types pass; a text or floating-point index leaves the result empty.
    // Positions start at 1: Item(1) gives entry 0, while Item(0) asks for entry -1 and finds
    // nothing.
    switch (index.GetType()) {
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong: break;
        default: return;
    }
    // The 16-bit position of the list.
    if (CVireonPane* pane = GetPaneAt(static_cast<int16_t>(index.ToLong()) - 1)) pane->DispatchPart().MakeSelfValue(result);
}

void CVireonPanes::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) { CEnumVirePane::StoreNew(*this, result); }

void CVireonPanes::GetCurrentPage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CPaneManager* manager = GetPaneManager(&control_);
    const CTileChild* active = manager != nullptr ? manager->GetActiveTile() : nullptr;
    if (active == nullptr) return;
    if (CVireonPane* pane = FindPane(active->GetHandle())) {
        pane->DispatchPart().MakeSelfValue(result);
    } else {
        // Reached when the active tile has no pane object, for instance because memory ran out in
        // AddPane.
        result.SetObject(nullptr, 0);
    }
}

void CVireonPanes::ReleaseLink(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (CPaneManager* manager = GetPaneManager(&control_)) static_cast<void>(manager->UnlinkAllTiles());
}

void CVireonPanes::GetScreenType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CPaneManager* manager = GetPaneManager(&control_);
    const CViewSettings* settings = manager != nullptr ? GetTileViewSettings(manager->GetActiveTile()) : nullptr;
    // Macro values are one above the internal screen types; PutScreenType subtracts the same 1.
    if (settings != nullptr) result.SetLong(settings->GetScreenType() + 1);
}

void CVireonPanes::PutScreenType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t type = args.GetItem(0)->ToLong() - 1;
    CPaneManager* manager = GetPaneManager(&control_);
    const CViewSettings* settings = manager != nullptr ? GetTileViewSettings(manager->GetActiveTile()) : nullptr;
    if (settings == nullptr) return;
    // The panes know the draft, image and print screen types; out of the print screen type the
    // print type itself is not taken again.
    const bool accepted = type == kScreenDraft || type == kScreenImage ||
                          (type == kScreenPrint && settings->GetScreenType() != kScreenPrint);
    // The active tile's settings only decide whether the type is accepted; the change itself is
    // made through the manager. A refused type is dropped without an error.
    if (accepted) SetScreenType(*manager, type);
}

void CVireonPanes::GetMultiPageNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CPaneManager* manager = GetPaneManager(&control_);
    const CViewSettings* settings = manager != nullptr ? GetTileViewSettings(manager->GetActiveTile()) : nullptr;
    if (settings != nullptr) result.SetLong(settings->GetMultiPageNumber(kTargetCurrent));
}

void CVireonPanes::PutMultiPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t pages = args.GetItem(0)->ToLong();
    // Unlike the getter, the put needs no view settings on the active tile, just a pane manager.
    if (CPaneManager* manager = GetPaneManager(&control_)) SetMultiPageNumberAll(*manager, pages, kTargetCurrent);
}

void CVireonPanes::GetPickOutContents(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CPaneManager* manager = GetPaneManager(&control_);
    const CViewSettings* settings = manager != nullptr ? GetTileViewSettings(manager->GetActiveTile()) : nullptr;
    if (settings != nullptr) result.SetBool(settings->Draft().pickOut2 != kNotPickedOut ? 1 : 0);
}

void CVireonPanes::PutPickOutContents(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t level = args.GetItem(0)->ToBool() ? kPickedOut : kNotPickedOut;
    CPaneManager* manager = GetPaneManager(&control_);
    // Falls back to the default view's settings, so a put can work where the getter, which asks
    // the active tile alone, stays empty.
    const CViewSettings* settings = manager != nullptr ? ActiveSettings(*manager) : nullptr;
    // Putting the level already held stops here, before the papers are refreshed or an undo step
    // is stored.
    if (settings == nullptr || settings->Draft().pickOut2 == level) return;
    CEditPublic* root = FindEditRoot(control_);
    if (root != nullptr) {
        static_cast<void>(root->GetLayoutState().GetLayoutManager().RefreshAllPapers());
        // Contents picked out show without the footnote pane.
        if (level == kPickedOut) root->ViewSite().ResetViewOptionBits();
    }
    // One undo step: the layout and the value before.
    if (CUndoJournal* journal = control_.GetUndoJournal()) {
        static_cast<void>(journal->StoreUndoStep());
        static_cast<void>(journal->AddRecord(undo_code::kLayoutChanged));  // a failed write clears the journal
        // Must run before SetPickOutContents below: recorded later, the undo step would hold the
        // new level instead of the old one.
        manager->RecordPickOutContents();
    }
    SetPickOutContents(*manager, level, 1);
    // The caret is placed again last, once the new level is in force.
    if (root != nullptr) static_cast<void>(root->GetCaret().Reposition());
}

void CVireonPanes::GetRankDisplay(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(CRankOp(control_).GetRankDisplay());
}

void CVireonPanes::PutRankDisplay(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t level = args.GetItem(0)->ToLong();
    CRankOp rank(control_);
    // One undo step that holds the level before: an undo shows the ranks shown before.
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    if (CEditPublic* root = rank.GetEditRoot()) static_cast<void>(root->GetLayoutState().GetLayoutManager().RefreshAllPapers());
    // Records the level before SetRankDisplay replaces it; swapping the two would make an undo
    // restore the new level.
    if (CPaneManager* manager = GetPaneManager(&control_)) manager->RecordRankDisplayLevel();
    // A level outside 0 .. the highest rank is ignored.
    rank.SetRankDisplay(level);
}

void CVireonPanes::RankShift(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const bool unfold = args.GetItem(0)->ToBool();
    // The folds are kept with the document: the change is one undo step.
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    CRankOp rank(control_);
    // The caller gets the answer of the unfold or fold unchanged.
    result.SetLong(unfold ? rank.Expand() : rank.Collapse());
}

}  // namespace vlk
