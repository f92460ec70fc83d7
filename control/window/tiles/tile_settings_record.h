#pragma once
// The undo record of a tile's whole view settings (journal code 75): the tile (by its window
// handle) and its settings in the view-state record form, which a replay reads as a load reads
// a document's view state. The pane manager replays it; a replay writes the record that takes
// the replay back.

#include "control/view/panes/view_settings.h"
#include "platform/win/messages.h"

namespace vlk {

class CPaneManager;
class CUndoJournal;

// Record 75 with the tile's settings as they are before a change. A failed write clears the
// journal.
void AddTileSettingsRecord(CUndoJournal& journal, plat::win::WindowHandle tile, const CViewSettings& settings);

// Replays record 75 on the tile it names when it is one of the manager's (a tile gone since
// replays nothing): the tile takes the recorded settings and the record of the settings it had
// is written. False when the record's bytes are missing or do not hold settings.
[[nodiscard]] bool ReplayTileSettingsRecord(CUndoJournal& journal, CPaneManager& manager);

}  // namespace vlk
