#pragma once
// Redraw requests that code outside the panes sends to the sheets of the control: a delayed
// redraw queued on the sheets of every tile but the active one, and the knobs of ruled-line
// objects switched on or off on every sheet; plus a one-call copy between device contexts.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace plat::gfx {
class Device;
}

namespace vlk {

class CVireonControl;
class DrawHint;

// Queues a delayed redraw of `rect` of the hint's paper (null: the whole client area) on the
// child window `childId` of every tile but the pane manager's active one, when that window is a
// sheet. Nothing without a pane manager or a hint.
void ForEachTileWindow(CVireonControl* control, int32_t childId, const DrawHint* hint, const plat::gfx::Rect* rect);

// ShowObjectKnobs / HideObjectKnobs on every sheet of every tile of the control.
void ShowObjectKnobsAll(CVireonControl* control);
void HideObjectKnobsAll(CVireonControl* control);

// Copies width x height pixels at (x, y) of `source` to the same place on `target`; false
// without a source or when the copy fails.
[[nodiscard]] bool CopyRectFromDC(plat::gfx::Device& target, plat::gfx::Device* source, int32_t x, int32_t y,
                                  int32_t width, int32_t height);

}  // namespace vlk
