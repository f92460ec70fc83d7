#pragma once
// Bringing every pane of the control up to date at once: after a load, an undo or a change of
// the layout rules (repaint every sheet, lay the document out again, drop the sheets' caches),
// and the synchronous repaint of the active tile at the end of a replacement.

#include <cstdint>

#include "platform/win/messages.h"

namespace vlk {

class CPaneManager;
class CVireSheet;
class CVireonControl;

// The paper limit that means none.
inline constexpr int32_t kNoPaperLimit = 0x7FFFFFFF;

// RedrawAllSheetsEx with mode 0.
void RedrawAllSheets(CVireonControl& control, int32_t paperLimit);
// RedrawAllSheetsEx with mode 1.
void RedrawAllSheetsKeepScroll(CVireonControl& control, int32_t paperLimit);
// Writes journal record 97 (also without a pane manager), then for every tile: each
// print-image sheet drops its canvas's fonts and is refreshed (RefreshSheet) with its page
// arrangement limited to `paperLimit` papers, recomputes its line step and is updated; each
// draft sheet drops its fonts, recomputes its line step and rescales; the tile's rulers (400,
// 402, 424) are refreshed and updated; the right and bottom rulers recompute their scroll state.
void RedrawAllSheetsEx(CVireonControl& control, int32_t paperLimit, int32_t mode);

// Recomputes the sheet's character step and page arrangement, redraws it after the change
// (told 1 when the arrangement changed, the character step did not, or `mode` is non-zero) and
// invalidates the whole sheet.
void RefreshSheet(CVireSheet& sheet, int32_t mode);

// Invalidates the whole window (with erase) and updates it.
void InvalidateAndUpdate(plat::win::WindowHandle window);
// Invalidates every descendant of the window, depth first, then the window itself.
void InvalidateTree(plat::win::WindowHandle window);

// The synchronous repaint of the active tile after a replacement: nothing unless the control's
// window is visible and there is a pane manager with an active tile. Shows the tile, updates its
// corner box, title strips and rulers, and draws each non-empty sheet at once (the active sheet
// told of its visible area first), settling the sheets' pending delayed redraws.
void RepaintActiveTile(CVireonControl& control);

// Lays the whole document out again through the active tile's packet (or the default packet)
// and recomputes the control's view-state flags; with `rebuild`, also tells every pane
// (NotifyPanes code 0) and re-places the edit caret. Nothing without a packet or layout manager.
void RelayoutDocument(CPaneManager& manager, int32_t rebuild);

// For every print-image sheet of every tile: drops the cached view units (marks them stale while
// they are locked) and the sheet bitmaps. The layout manager calls it after a new pagination.
void InvalidateSheetCaches(CVireonControl& control);

}  // namespace vlk
