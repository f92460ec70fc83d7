#include "control/commands/undo_site.h"

#include <algorithm>

#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "control/window/tiles/sheet_redraw.h"
#include "platform/util/byte_order.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The words of the caret's place in a step header.
enum PlaceWord : size_t { kTextId, kCharIndex, kLine, kItem, kColumnHalf, kLineHalf, kPlaceWords };
static_assert(kPlaceWords * 4 <= sizeof(UndoCaretPlace));

int32_t WordOf(const UndoCaretPlace& place, PlaceWord word) {
    return plat::LoadLittle<int32_t>(place.data() + word * 4);
}

}  // namespace

CEditPublic* CUndoSite::Root() const {
    return FindEditRoot(control_);
}

int32_t CUndoSite::GetFunctionMode() const {
    return control_.GetFunctionMode();
}

bool CUndoSite::CancelPendingRuledLine() {
    CEditPublic* root = Root();
    CKeisenCursor* cursor = root != nullptr ? CurrentModeObject<CKeisenCursor>(*root) : nullptr;
    if (cursor == nullptr || !cursor->IsTracking()) return false;
    return cursor->Cancel(root->GetCaret()) != 0;
}

void CUndoSite::EndRangeOperation() {
    CEditPublic* root = Root();
    CFrameUnit* unit = root != nullptr ? CurrentModeObject<CFrameUnit>(*root) : nullptr;
    if (unit != nullptr && unit->IsEditing()) static_cast<void>(unit->EndFrameEditMode());
}

uint32_t CUndoSite::GetDocumentStateFlags() const {
    return control_.GetDocumentStateFlags();
}

void CUndoSite::SetDocumentStateFlags(uint32_t flags) {
    control_.SetDocumentStateFlags(flags);
}

bool CUndoSite::IsAuxiliaryControl() const {
    return control_.GetAuxiliaryMode() != 0;
}

int32_t CUndoSite::GetActivePaneIndex() const {
    const CEditPublic* root = Root();
    return root != nullptr ? root->ViewSite().ActiveTile() : -1;
}

void CUndoSite::ActivatePane(int32_t index) {
    // a pane that is gone leaves the active one as it is
    if (CEditPublic* root = Root()) static_cast<void>(root->ViewSite().ActivateTile(index));
}

bool CUndoSite::GetCaretPlace(UndoCaretPlace& place) const {
    const CEditPublic* root = Root();
    if (root == nullptr) return false;
    // A place by character index needs neither line nor item, which a deferred placement of the
    // caret may not have brought up to date: such a caret is placed only for a place by line.
    CEditCaret& caret = root->GetCaretAsPlaced();
    if (caret.GetCharIndex() < 0) caret.SettlePlacement();
    const CTextPos& position = caret.GetPosition();
    place.fill(0);
    const int32_t words[kPlaceWords] = {position.TextId, position.CharIndex, position.Line,
                                        position.Item,   position.ColumnHalf, position.LineHalf};
    for (size_t word = 0; word < kPlaceWords; ++word) plat::StoreLittle<int32_t>(place.data() + word * 4, words[word]);
    return true;
}

void CUndoSite::RecordCaretData(CUndoJournal& journal) {
    if (CEditPublic* root = Root()) static_cast<void>(ranges_.Write(*root, journal));
}

void CUndoSite::RestoreCaretPlace(const UndoCaretPlace* place) {
    if (place != nullptr) {
        restoredPlace_ = *place;
    } else {
        restoredPlace_.reset();
    }
}

void CUndoSite::FireDrawModeEnd() {
    control_.FireEventValues(event_id::kDrawModeEnd, {});
}

void CUndoSite::FireDrawModeStart() {
    control_.FireEventValues(event_id::kDrawModeStart, {});
}

void CUndoSite::ResetLayout() {
    CEditPublic* root = Root();
    CALayoutManager* layout = GetLayoutManager(control_);
    if (root == nullptr || layout == nullptr) return;
    // a layout that stops early is completed page by page as the caret and the sheets ask
    static_cast<void>(layout->ResetLayout(0));
    root->OnLayoutReset();
    root->SyncViewState();
    laidOut_ = true;
    fromScratch_ = true;
    reflows_.clear();
}

void CUndoSite::RelayoutFrame(int32_t frameId) {
    CDocumentModel* model = GetDocumentModel(control_);
    CDocFrameTable* frames = model != nullptr ? model->GetFrameTable() : nullptr;
    CALayoutManager* layout = GetLayoutManager(control_);
    if (frames == nullptr || layout == nullptr || frames->GetFrame(frameId) == nullptr) return;
    static_cast<void>(layout->AddFrame(frameId));  // 0 when a box cannot be made: the frame stays unplaced
    laidOut_ = false;
}

void CUndoSite::BringLayoutUpToDate() {
    const bool mainTextLaidOut = !laidOut_;
    if (!laidOut_) {
        if (RelayoutReplayedText()) {
            laidOut_ = true;
        } else {
            ResetLayout();
        }
    }
    std::vector<CUndoPosition> reflows;
    reflows.swap(reflows_);
    CALayoutManager* layout = GetLayoutManager(control_);
    if (layout == nullptr) return;
    for (const CUndoPosition& position : reflows) {
        CALayoutManager::CAFlowRecord record = CALayoutManager::CAFlowRecord::FromWords(position.words);
        // The main text was just laid out as it stands (the replayed papers, or from scratch):
        // flowing its body columns again would only repeat that.
        if (mainTextLaidOut && record.Key.Kind == layout_kind::kBody) continue;
        layout->ReflowAfterUndo(record);
    }
}

bool CUndoSite::RelayoutReplayedText() {
    CEditPublic* root = Root();
    CALayoutManager* layout = GetLayoutManager(control_);
    const CUndoJournal* journal = control_.GetUndoJournal();
    if (root == nullptr || layout == nullptr || journal == nullptr ||
        // The selection's records change nothing the layout holds.
        !journal->ReplayHandedOnly({CTextStore::kCodeInserted, CTextStore::kCodeDeleted,
                                    CTextStore::kCodeUnitsAndRecordsOverwritten, CTextStore::kCodeUnitsOverwritten,
                                    CTextStore::kCodeRecordsOverwritten, range_record_code::kCaretRange,
                                    range_record_code::kListedRange, range_record_code::kEnd}) ||
        !layout->ReplayedEdits().RelayoutFollowed()) {
        return false;
    }
    root->SyncViewState();
    return true;
}

void CUndoSite::ReplaceEditMarks() {
    BringLayoutUpToDate();
}

bool CUndoSite::IsWindowVisible() const {
    const plat::win::WindowHandle window = control_.GetWindow();
    return window != 0 && plat::win::IsWindowVisible(window);
}

void CUndoSite::SetRedraw(bool on) {
    const plat::win::WindowHandle window = control_.GetWindow();
    if (window != 0) static_cast<void>(plat::win::SendMessage(window, plat::win::WM_SETREDRAW, on ? 1 : 0, 0));
}

void CUndoSite::RedrawAllSheets() {
    vlk::RedrawAllSheets(control_, kNoPaperLimit);
}

void CUndoSite::ResetCaret() {
    BringLayoutUpToDate();
    PlaceCaret();
}

void CUndoSite::PlaceCaret() {
    CEditPublic* root = Root();
    if (root == nullptr) return;
    CEditCaret& caret = root->GetCaretAsPlaced();
    std::optional<UndoCaretPlace> place;
    place.swap(restoredPlace_);
    if (place) {
        const int32_t textId = WordOf(*place, kTextId);
        CTextStore* store = nullptr;
        // A header from a damaged or foreign stream may name a text that is not there: the
        // caret then stays in its own text.
        const bool textThere = textId >= 0 && textId <= 0xFFFF && root->GetTextStores() != nullptr &&
                               root->GetTextStores()->FindStore(static_cast<uint16_t>(textId), store) &&
                               store != nullptr;
        const int32_t index = WordOf(*place, kCharIndex);
        // A caret whose placement was deferred where it stands (after a change of attributes)
        // and that goes back there is placed when it is next asked for.
        if (textThere && caret.IsPlacementDeferred() && textId == caret.GetTextId() && index >= 0 &&
            index == caret.GetCharIndex() && index < store->GetCount()) {
            return;
        }
        caret.SettlePlacement();
        if (textThere) {
            if (textId != caret.GetPosition().TextId) caret.RememberPlace(textId);
            if (index >= 0) {
                // the text may have become shorter than the place recorded before it changed
                if (caret.MoveToCharIndex(std::min(index, store->GetCount() - 1), 2, 0) == 1) return;
            } else if (caret.MoveTo(WordOf(*place, kItem), WordOf(*place, kLine), WordOf(*place, kColumnHalf),
                                    WordOf(*place, kLineHalf), 0, 1) == 1) {
                return;
            }
        }
    }
    // Without a place to go back to the caret stays at its character index, which the
    // replayed change may have put past the end of its text.
    caret.SettlePlacement();
    const CTextPos& position = caret.GetPosition();
    CTextStore* store = nullptr;
    if (position.CharIndex >= 0 && root->GetTextStores() != nullptr &&
        root->GetTextStores()->FindStore(position.TextId, store) && store != nullptr &&
        caret.MoveToCharIndex(std::min(position.CharIndex, store->GetCount() - 1), 2, 0) == 1) {
        return;
    }
    // a caret that finds no place keeps its old one; the next move places it
    static_cast<void>(caret.Reposition());
}

void CUndoSite::RefreshPaneLayout() {
    if (IControlPanes* panes = control_.GetPanes()) panes->RefreshAllSheets();
}

void CUndoSite::RefreshAfterReplay(const CUndoPosition*) {
    BringLayoutUpToDate();
    PlaceCaret();
    if (CEditPublic* root = Root()) ranges_.RestoreReplayed(*root);
    CUndoSuspension quiet(control_.GetUndoJournal());
    vlk::RedrawAllSheets(control_, kNoPaperLimit);
}

void CUndoSite::RefreshCaretState() {
    if (CEditPublic* root = Root()) root->GetCaretAsPlaced().RefreshAllPanes();
}

}  // namespace vlk
