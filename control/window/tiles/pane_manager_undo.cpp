// The pane manager's undo records: the active tile maximized or restored (92), the panes'
// rank display level (104) and pick-out-contents value (105), a tile's view settings (75,
// tile_settings_record.h), a draft tile's footnote pane (88, footnote_pane_record.h), the
// tiling (76, tile_layout_snapshot.h) and the scroll links (93, pane_manager_links.cpp).

#include <array>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/rank_op.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/footnote_pane_record.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_layout_snapshot.h"
#include "control/window/tiles/tile_settings_record.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr int32_t kNoPick = -1;
constexpr int32_t kRelayoutAll = 1;
// The control's status flag that follows the panes' contents picked out.
constexpr int32_t kStatusPickOutContents = 53;

// A draft pick value of the panes kept in the journal: the word of the draft settings, the
// operation that sets it on every pane, and the control's flag that says a pick is in force.
struct DraftPickRecord {
    uint32_t code;
    int32_t CDraftSettings::*value;
    void (*apply)(CPaneManager& manager, int32_t value, int32_t relayout);
    int32_t statusFlag;
};

constexpr DraftPickRecord kRankDisplayRecord{undo_code::kRankDisplayLevel, &CDraftSettings::pickOut1, SetOutlinePick,
                                             CRankOp::kFlagRankDisplay};
constexpr DraftPickRecord kPickOutContentsRecord{undo_code::kPickOutContents, &CDraftSettings::pickOut2,
                                                 SetPickOutContents, kStatusPickOutContents};

bool PopValue(CUndoJournal& journal, int32_t& value) {
    std::array<uint8_t, 4> data{};
    if (journal.PopRecordData(data.data(), static_cast<uint32_t>(data.size())) != data.size()) return false;
    value = plat::LoadLittle<int32_t>(data.data());
    return true;
}

void AddValueRecord(CUndoJournal& journal, uint32_t code, int32_t value) {
    std::array<uint8_t, 4> data{};
    plat::StoreLittle<int32_t>(data.data(), value);
    // A failed write clears the journal, which is all that can be done about it here.
    static_cast<void>(journal.AddRecord(code, data.data(), static_cast<uint32_t>(data.size())));
}

// The pick value of the active tile, else of the default view.
int32_t PickValue(const CPaneManager& manager, const DraftPickRecord& record) {
    const CViewSettings* settings = GetTileViewSettings(manager.GetActiveTile());
    if (settings == nullptr) settings = manager.GetDefaultViewSettings();
    return settings != nullptr ? settings->Draft().*record.value : kNoPick;
}

// Every pane and the default view take the recorded value, the control's flag follows it, and
// the value replaced is recorded back.
bool ReplayDraftPick(CUndoJournal& journal, CPaneManager& manager, const DraftPickRecord& record) {
    int32_t value = kNoPick;
    if (!PopValue(journal, value)) return false;
    const int32_t replaced = PickValue(manager, record);
    record.apply(manager, value, kRelayoutAll);
    CVireonControl& control = *manager.GetControl();
    if (value != kNoPick) {
        control.SetStatusFlag(record.statusFlag);
    } else {
        control.ClearStatusFlag(record.statusFlag);
    }
    if (auto* root = dynamic_cast<CEditPublic*>(control.GetEditRoot())) root->RefreshViewFlags();
    AddValueRecord(journal, record.code, replaced);
    return true;
}

}  // namespace

int32_t CPaneManager::GetRankDisplayLevel() const { return PickValue(*this, kRankDisplayRecord); }

void CPaneManager::RecordRankDisplayLevel() {
    CUndoJournal* journal = control_ != nullptr ? control_->GetUndoJournal() : nullptr;
    if (journal != nullptr) AddValueRecord(*journal, undo_code::kRankDisplayLevel, GetRankDisplayLevel());
}

int32_t CPaneManager::GetPickOutContents() const { return PickValue(*this, kPickOutContentsRecord); }

void CPaneManager::RecordPickOutContents() {
    CUndoJournal* journal = control_ != nullptr ? control_->GetUndoJournal() : nullptr;
    if (journal != nullptr) AddValueRecord(*journal, undo_code::kPickOutContents, GetPickOutContents());
}

bool CPaneManager::ReplayZoomRecord(CUndoJournal& journal) {
    int32_t state = 0;
    if (!PopValue(journal, state)) return false;
    if (ReplayZoomChange(state) != 1) return false;
    // A maximize refused on replay (a single tile left) leaves the flag clear.
    if (maximized_) {
        control_->SetStatusFlag(kStatusTileMaximized);
    } else {
        control_->ClearStatusFlag(kStatusTileMaximized);
    }
    return true;
}

bool CPaneManager::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    switch (code) {
        case undo_code::kPaneZoom: return ReplayZoomRecord(journal);
        case undo_code::kRankDisplayLevel: return ReplayDraftPick(journal, *this, kRankDisplayRecord);
        case undo_code::kPickOutContents: return ReplayDraftPick(journal, *this, kPickOutContentsRecord);
        case undo_code::kTileSettings: return ReplayTileSettingsRecord(journal, *this);
        case undo_code::kFootnotePaneChange: return ReplayFootnotePaneRecord(journal, *this);
        case undo_code::kTileLayout: return ReplayTileLayout(*this, journal);
        case undo_code::kTileLinkChange: return ReplayLinkChange(journal);
        default: return false;
    }
}

}  // namespace vlk
