/*
 * Flags the main area's lines as each replayed change arrives and leaves the laying out to
 * RelayoutFollowed. A change of a store other than the main area's sets lost_, and
 * RelayoutFollowed then lays nothing out and returns false. Both outcomes end in Forget, so the
 * next replay starts empty.
 */
#include "control/layout/pages/replayed_text_edits.h"

#include <algorithm>

#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

void CAReplayedTextEdits::Follow(CTextStore& store, int32_t pos, int32_t delta) {
    CAAreaLayout* main = manager_.GetMainArea();
    if (main == nullptr || main->Table().TextStore() != &store) {
        lost_ = true;
        return;
    }
    manager_.NoteTextChanged(*main, pos, delta);
    // A kept position inside a deleted range falls back to its start: with 20 kept, deleting 10 at
    // 15 gives max(10, 15) = 15.
    for (int32_t& kept : positions_) {
        if (kept > pos) kept = std::max(kept + delta, pos);
    }
    if (firstOverwritten_ > pos) firstOverwritten_ = std::max(firstOverwritten_ + delta, pos);
    if (positions_.size() >= kMostKept) {
        lost_ = true;
        return;
    }
    positions_.push_back(pos);
}

void CAReplayedTextEdits::OnStoreOverwriteReplayed(CTextStore& store, int32_t pos, int32_t n) {
    CAAreaLayout* main = manager_.GetMainArea();
    if (main == nullptr || main->Table().TextStore() != &store) {
        lost_ = true;
        return;
    }
    if (n <= 0) return;
    // The range's end is inclusive: pos 10 with n 5 flags the lines showing 10 to 14.
    const CAEditedLines lines = manager_.FlagLinesOfRange(*main, pos, pos + n - 1);
    if (lines.Last < 0) return;  // past the laid-out lines: built when the flow reaches them
    // A long range comes back in many overwrites: the flags stand for them all.
    const int32_t start = main->Table().GetLine(lines.First)->StartPos();
    if (firstOverwritten_ < 0 || start < firstOverwritten_) firstOverwritten_ = start;
}

bool CAReplayedTextEdits::RelayoutFollowed() {
    const bool followed = !lost_;
    if (followed) {
        for (const int32_t pos : positions_) manager_.RelayoutEditAt(pos);
        if (firstOverwritten_ >= 0) manager_.RelayoutEditAt(firstOverwritten_);
    }
    Forget();
    return followed;
}

void CAReplayedTextEdits::Forget() {
    positions_.clear();
    firstOverwritten_ = -1;
    lost_ = false;
}

}  // namespace vlk
