/*
 * Carries a footnote pane change through the undo journal as twelve little-endian bytes. A new
 * change opens an undo step and appends its record. A replay pops the bytes, edits the draft block
 * in a copy of the tile's view settings, hands the copy back to the tile and appends the opposite
 * record. That record holds the height just replaced, so undo and redo run through the same code.
 */
#include "control/window/tiles/footnote_pane_record.h"

#include <array>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kRecordSize = 12;

void AddRecord(CUndoJournal& journal, const FootnotePaneRecord& record) {
    std::array<uint8_t, kRecordSize> data{};
    plat::StoreLittle<uint32_t>(data.data(), record.tile);
    plat::StoreLittle<int32_t>(data.data() + 4, record.change);
    plat::StoreLittle<int32_t>(data.data() + 8, record.oldHeight);
    // A failed write clears the journal, which is all that can be done about it here.
    static_cast<void>(journal.AddRecord(undo_code::kFootnotePaneChange, data.data(), kRecordSize));
}

// The change that takes back a replayed one.
int32_t ReverseChange(int32_t change, bool paneSwitchedOff) {
    switch (static_cast<FootnotePaneChange>(change)) {
        case FootnotePaneChange::kShown: return static_cast<int32_t>(FootnotePaneChange::kRemoved);
        case FootnotePaneChange::kRemoved: return static_cast<int32_t>(FootnotePaneChange::kShown);
        // A resize reverses to a resize, except when its recorded height of 0 switched the pane
        // off: only a removal record, replayed with the replaced height, says that the pane was
        // there.
        case FootnotePaneChange::kResized:
            return paneSwitchedOff ? static_cast<int32_t>(FootnotePaneChange::kRemoved) : change;
        default: return change;
    }
}

}  // namespace

void AddFootnotePaneRecord(CUndoJournal& journal, const FootnotePaneRecord& record) {
    journal.StoreUndoStep();
    AddRecord(journal, record);
}

bool ReplayFootnotePaneRecord(CUndoJournal& journal, const CPaneManager& manager) {
    std::array<uint8_t, kRecordSize> data{};
    // The bytes are popped before the tile is looked up, so a record whose tile is gone is still
    // used up and counts as replayed.
    if (journal.PopRecordData(data.data(), kRecordSize) != kRecordSize) return false;
    FootnotePaneRecord record;
    record.tile = plat::LoadLittle<uint32_t>(data.data());
    record.change = plat::LoadLittle<int32_t>(data.data() + 4);
    record.oldHeight = plat::LoadLittle<int32_t>(data.data() + 8);
    CTileChild* found = manager.FindTile(record.tile);
    if (found == nullptr) return true;
    CTileChild& tile = *found;
    const CViewSettings* current = tile.GetViewPacket() != nullptr ? tile.GetViewPacket()->GetViewSettings() : nullptr;
    if (current == nullptr) return true;
    CViewSettings settings = *current;
    CDraftSettings& draft = settings.Draft();
    // Read before the draft is overwritten, since the reverse record needs it.
    const int32_t replacedHeight = draft.footnotePaneHeight;
    // Change 1 with height 120 turns the pane on at 120; change 0 turns it off whatever the
    // height.
    const bool paneOn = record.change != 0 && record.oldHeight != 0;
    draft.SetDraftFlag(kDraftFootnotePane, paneOn ? 1 : 0);
    draft.footnotePaneHeight = record.oldHeight;
    static_cast<void>(SetTileViewSettings(&tile, settings));  // a tile that cannot take it keeps its panes
    // Unlike a fresh change, this opens no undo step of its own.
    AddRecord(journal, {record.tile, ReverseChange(record.change, !paneOn), replacedHeight});
    return true;
}

}  // namespace vlk
