// The pane object's scrolls, split mode, deletion, links and zoom (see vireon_pane.h).

#include <algorithm>
#include <new>

#include "common/runtime/macro_error.h"
#include "control/automation/document/automation_object_of.h"
#include "control/automation/document/splitter.h"
#include "control/automation/document/vireon_pane.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/split_operation.h"
#include "control/window/tiles/tile_child.h"

namespace vlk {

namespace {

// The caret's scroll directions.
constexpr int32_t kLineUp = 0;
constexpr int32_t kLineDown = 1;
constexpr int32_t kLineLeft = 2;
constexpr int32_t kLineRight = 3;
// The page scroll numbers its directions on its own: 0 is back here but up for the line scroll, so
// a direction has meaning only together with RepeatScroll's `line` flag.
constexpr int32_t kScreenBack = 0;
constexpr int32_t kScreenForward = 1;
// The link directions of Link and ReleaseLink, and the LinkType bits of the two chains.
constexpr int32_t kDirectionFirst = 1;
constexpr int32_t kDirectionSecond = 2;
constexpr int32_t kLinkTypeFirst = 1;
constexpr int32_t kLinkTypeSecond = 2;

// One link that is not null is enough, whichever of the two the flag asks for, so a tile joined
// through just one of them counts as in the chain.
bool InChain(const CTileChild& tile, TileLinkChain chain) {
    return tile.GetLink(chain, false) != nullptr || tile.GetLink(chain, true) != nullptr;
}

}  // namespace

// Shared by the six scroll handlers. The steps go to the caret of the control's edit root, not to
// this pane's tile; a count of 0 or less runs no step.
void CVireonPane::RepeatScroll(const kelto::CMacroArgs& args, int32_t direction, bool line) const {
    const int32_t repeats = args.GetItem(0)->ToLong();
    // Called for its error alone: a pane without a usable tile must fail here, before the caret
    // scrolls anything.
    RequireTile();
    CEditPublic* root = FindEditRoot(control_);
    if (root == nullptr) return;
    CEditCaret& caret = root->GetCaret();
    // A step that moves nothing ends the repeats: the view stands at its end.
    for (int32_t step = 0; step < repeats; ++step) {
        // With 10 repeats asked for and room for 3, the fourth call returns 0 and the other six
        // are not made.
        if ((line ? caret.LineScroll(direction) : caret.PageScroll(direction)) == 0) break;
    }
}

void CVireonPane::ScrollUp(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RepeatScroll(args, kLineUp, true);
    result.SetLong(0);
}

void CVireonPane::ScrollDown(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RepeatScroll(args, kLineDown, true);
    result.SetLong(0);
}

void CVireonPane::ScrollLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RepeatScroll(args, kLineLeft, true);
    result.SetLong(0);
}

void CVireonPane::ScrollRight(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RepeatScroll(args, kLineRight, true);
    result.SetLong(0);
}

void CVireonPane::ScrollPrev(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RepeatScroll(args, kScreenBack, false);
    result.SetLong(0);
}

void CVireonPane::ScrollNext(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RepeatScroll(args, kScreenForward, false);
    result.SetLong(0);
}

void CVireonPane::HScroll(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CVireonPane::VScroll(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CVireonPane::ScrollSheet(const kelto::CMacroArgs& args, bool vertical) const {
    const int32_t page = args.GetItem(0)->ToLong();
    const int32_t position = args.GetItem(1)->ToLong();
    const CTileChild& tile = RequireTile();
    // The image sheet is preferred; a tile without one falls back to its main draft pane.
    CTilePane* pane = tile.GetPane(kPaneImageSheet);
    if (pane == nullptr) pane = tile.GetPane(kPaneDraftMain);
    // The cast gives null both for a missing pane and for one that is no sheet, so either case
    // ends without scrolling.
    if (auto* sheet = dynamic_cast<CTileSheet*>(pane)) {
        // Page 3 becomes index 2. The subtraction runs in 64 bits because the lowest 32-bit page
        // minus 1 would overflow; the clamp brings that one case back to INT32_MIN.
        sheet->ScrollToPaper(static_cast<int32_t>(std::max<int64_t>(int64_t{page} - 1, INT32_MIN)), position, vertical);
    }
}

void CVireonPane::V7HScroll(kelto::CMacroArgs& args, kelto::CMacroValue&) { ScrollSheet(args, false); }

void CVireonPane::V7VScroll(kelto::CMacroArgs& args, kelto::CMacroValue&) { ScrollSheet(args, true); }

void CVireonPane::Split(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t direction =
        args.GetItem(0)->ToLong() != 0 ? CSplitOperation::kHorizontalLine : CSplitOperation::kVerticalLine;
    // The face object is made before the mode begins, so running out of memory raises the error
    // with no split mode started.
    auto* splitter = new (std::nothrow) CSplitter(control_);
    if (splitter == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    const plat::ComPtr<kelto::CDispatchPart> face = kelto::AdoptDispatch(splitter);
    // When the mode cannot start, the early return drops `face`, the reference held here, and
    // leaves the result untouched.
    CSplitOperation* operation = CSplitOperation::Begin(control_, direction, nullptr);
    if (operation == nullptr) return;
    // The running operation is given its face before the same object is handed to the caller, so
    // both work with one splitter.
    operation->SetFace(face);
    face->MakeSelfValue(result);
}

void CVireonPane::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    CPaneManager* manager = GetPaneManager(&control_);
    if (manager == nullptr) return;
    // Stored ahead of the deletion so that the change falls into its own undo step; a control
    // without a journal still deletes.
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    // The tile deleted is the active one, which need not be this pane's. Keep the call last: if it
    // is this pane's tile, the panes collection detaches this object and drops its reference to
    // it.
    static_cast<void>(manager->DeleteTile(manager->GetActiveTile()));  // 0: the only tile stays
}

void CVireonPane::DeleteSplitter(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The check keeps a point mode other than the split mode from being ended here.
    if (CSplitOperation::Of(control_) != nullptr) control_.SetPointModeObject(nullptr);
}

void CVireonPane::GetLinkType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CTileChild& tile = RequireTile();
    // The two chains add up as bits: a tile in both answers 1 | 2 = 3, a tile in neither answers
    // 0.
    result.SetLong((InChain(tile, TileLinkChain::kFirst) ? kLinkTypeFirst : 0) |
                   (InChain(tile, TileLinkChain::kSecond) ? kLinkTypeSecond : 0));
}

void CVireonPane::PutLinkType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t type = args.GetItem(0)->ToLong();
    // Bits other than the two chains are masked off: 7 is passed on as 3, and 4 as 0.
    if (CSplitOperation* operation = CSplitOperation::Of(control_)) operation->SetLink(type & (kLinkTypeFirst | kLinkTypeSecond));
}

void CVireonPane::Link(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const CVireonPane* other = AutomationObjectOf<CVireonPane>(*args.GetItem(0));
    const int32_t direction = args.GetItem(1)->ToLong();
    // An argument that is no pane object and a pane whose tile has gone both end up as a null
    // tile, so one test below covers them.
    CTileChild* otherTile = other != nullptr ? other->GetTile() : nullptr;
    CPaneManager* manager = GetPaneManager(&control_);
    // With any other direction nothing is linked; the answer only tells whether the argument is a
    // pane that still has its tile.
    if (direction != kDirectionFirst && direction != kDirectionSecond) {
        result.SetBool(otherTile != nullptr ? 1 : 0);
        return;
    }
    CTileChild* tile = GetTile();
    int32_t linked = 0;
    if (manager != nullptr && tile != nullptr && otherTile != nullptr) {
        linked = direction == kDirectionFirst ? manager->LinkTiles1(tile, otherTile) : manager->LinkTiles2(tile, otherTile);
    }
    result.SetBool(linked == 1 ? 1 : 0);
}

void CVireonPane::ReleaseLink(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t direction = args.GetItem(0)->ToLong();
    CPaneManager* manager = GetPaneManager(&control_);
    CTileChild* tile = GetTile();
    if (manager == nullptr || tile == nullptr) return;
    // A direction other than 1 or 2 matches neither test and leaves both chains as they are.
    if (direction == kDirectionFirst) static_cast<void>(manager->UnlinkTile1(tile));
    if (direction == kDirectionSecond) static_cast<void>(manager->UnlinkTile2(tile));
}

void CVireonPane::GetZoom(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CPaneManager* manager = GetPaneManager(&control_);
    // Read from the pane manager's state, not from the status flag that PutZoom keeps beside it.
    result.SetBool(manager != nullptr && manager->IsMaximized() ? 1 : 0);
}

void CVireonPane::PutZoom(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool maximize = args.GetItem(0)->ToBool();
    CPaneManager* manager = GetPaneManager(&control_);
    // With fewer than two tiles neither the layout nor the status flag changes.
    if (manager == nullptr || manager->GetTileCount() < 2) return;
    if (maximize && !manager->IsMaximized()) {
        // The status flag follows the manager's success alone, so a refused maximize leaves it
        // unchanged. Putting the state that already holds reaches neither branch.
        if (manager->MaximizeActiveTile() == 1) control_.SetStatusFlag(CPaneManager::kStatusTileMaximized);
    } else if (!maximize && manager->IsMaximized()) {
        if (manager->RestoreTiles() == 1) control_.ClearStatusFlag(CPaneManager::kStatusTileMaximized);
    }
}

void CVireonPane::GetForbidJumpPane(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CPaneManager* manager = GetPaneManager(&control_);
    result.SetBool(manager != nullptr && manager->GetForbidJump() ? 1 : 0);
}

void CVireonPane::PutForbidJumpPane(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool forbid = args.GetItem(0)->ToBool();
    // The setting is kept by the control's pane manager, so a put through one pane is read back
    // through the others too.
    if (CPaneManager* manager = GetPaneManager(&control_)) manager->SetForbidJump(forbid);
}

}  // namespace vlk
