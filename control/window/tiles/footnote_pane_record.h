#pragma once
// The undo record of a change of a draft tile's footnote pane (journal code 88): the tile (by
// its window handle), how the pane changed and its height before. Dragging the footnote
// separator writes it; the pane manager replays it, and a replay writes the record that takes
// the replay back.

#include <cstdint>

#include "platform/win/messages.h"

namespace vlk {

class CPaneManager;
class CUndoJournal;

// How the footnote pane changed.
enum class FootnotePaneChange : int32_t {
    kShown = 0,    // the pane was shown again
    kRemoved = 1,  // the pane was switched off
    kResized = 2,  // the pane took another height
};

struct FootnotePaneRecord {
    plat::win::WindowHandle tile = 0;
    int32_t change = 0;     // a FootnotePaneChange, as read (untrusted)
    int32_t oldHeight = 0;  // the draft block's footnotePaneHeight before the change
};

// A new undo step, then record 88. A failed write clears the journal.
void AddFootnotePaneRecord(CUndoJournal& journal, const FootnotePaneRecord& record);

// Replays record 88 on the tile it names when it is one of the manager's (a tile gone since
// replays nothing): the pane is on when the change and the height are both non-zero, its height
// the recorded one; the record that takes this back is written. False when the record's bytes
// are missing.
[[nodiscard]] bool ReplayFootnotePaneRecord(CUndoJournal& journal, const CPaneManager& manager);

}  // namespace vlk
