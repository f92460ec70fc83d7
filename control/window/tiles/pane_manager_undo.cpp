// The pane manager's undo records: the active tile maximized or restored (92), the panes'
// rank display level (104), a draft tile's footnote pane (88, footnote_pane_record.h), the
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
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr int32_t kShowEveryRank = -1;
constexpr int32_t kRelayoutAll = 1;

bool PopLevel(CUndoJournal& journal, int32_t& level) {
    std::array<uint8_t, 4> data{};
    if (journal.PopRecordData(data.data(), static_cast<uint32_t>(data.size())) != data.size()) return false;
    level = plat::LoadLittle<int32_t>(data.data());
    return true;
}

void AddLevelRecord(CUndoJournal& journal, int32_t level) {
    std::array<uint8_t, 4> data{};
    plat::StoreLittle<int32_t>(data.data(), level);
    // A failed write clears the journal, which is all that can be done about it here.
    static_cast<void>(journal.AddRecord(undo_code::kRankDisplayLevel, data.data(), static_cast<uint32_t>(data.size())));
}

}  // namespace

int32_t CPaneManager::GetRankDisplayLevel() const {
    const CViewSettings* settings = GetTileViewSettings(activeTile_);
    if (settings == nullptr) settings = GetDefaultViewSettings();
    return settings != nullptr ? settings->Draft().pickOut1 : kShowEveryRank;
}

void CPaneManager::RecordRankDisplayLevel() {
    CUndoJournal* journal = control_ != nullptr ? control_->GetUndoJournal() : nullptr;
    if (journal != nullptr) AddLevelRecord(*journal, GetRankDisplayLevel());
}

bool CPaneManager::ReplayRankDisplayLevel(CUndoJournal& journal) {
    int32_t level = kShowEveryRank;
    if (!PopLevel(journal, level)) return false;
    const int32_t replaced = GetRankDisplayLevel();
    SetOutlinePick(*this, level, kRelayoutAll);
    // The control's flag says whether a level is in force, as after the change that is undone.
    if (level != kShowEveryRank) {
        control_->SetStatusFlag(CRankOp::kFlagRankDisplay);
    } else {
        control_->ClearStatusFlag(CRankOp::kFlagRankDisplay);
    }
    if (auto* root = dynamic_cast<CEditPublic*>(control_->GetEditRoot())) root->RefreshViewFlags();
    AddLevelRecord(journal, replaced);
    return true;
}

bool CPaneManager::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    if (code == undo_code::kRankDisplayLevel) return ReplayRankDisplayLevel(journal);
    if (code == undo_code::kFootnotePaneChange) return ReplayFootnotePaneRecord(journal, tiles_);
    if (code == undo_code::kTileLayout) return ReplayTileLayout(*this, journal);
    if (code == undo_code::kTileLinkChange) return ReplayLinkChange(journal);
    if (code != undo_code::kPaneZoom) return false;
    std::array<uint8_t, 4> data{};
    if (journal.PopRecordData(data.data(), static_cast<uint32_t>(data.size())) != data.size()) return false;
    return ReplayZoomChange(plat::LoadLittle<int32_t>(data.data())) == 1;
}

}  // namespace vlk
