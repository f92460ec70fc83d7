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
    for (int32_t& kept : positions_) {
        if (kept > pos) kept = std::max(kept + delta, pos);
    }
    if (positions_.size() >= kMostKept) {
        lost_ = true;
        return;
    }
    positions_.push_back(pos);
}

bool CAReplayedTextEdits::RelayoutFollowed() {
    const bool followed = !lost_;
    if (followed) {
        for (const int32_t pos : positions_) manager_.RelayoutEditAt(pos);
    }
    Forget();
    return followed;
}

void CAReplayedTextEdits::Forget() {
    positions_.clear();
    lost_ = false;
}

}  // namespace vlk
