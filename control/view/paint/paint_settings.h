#pragma once
// The adjustments a sheet paint makes to its private copy of the view settings: the drawing
// classes that a delayed-redraw request holds back are switched off, and the copy is fitted to
// the function mode, the sheet's activity, the arrangement's kept sides, the screen type and
// the zoom.

#include <cstdint>

#include "control/view/paint/paint_delay.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_draw_context.h"

namespace vlk {

// Drawing classes of a delayed-redraw request's mask.
inline constexpr uint32_t kDrawClassText = 0x0001;  // text, background, paper area, frame decorations
inline constexpr uint32_t kDrawClassScrollStep = 0x0002;
inline constexpr uint32_t kDrawClassFrameOutline = 0x0004;
inline constexpr uint32_t kDrawClassDraftObjects = 0x0008;
inline constexpr uint32_t kDrawClassFrameContents = 0x0010;
inline constexpr uint32_t kDrawClassPageLines = 0x0020;
inline constexpr uint32_t kDrawClassRuledLines = 0x0040;
inline constexpr uint32_t kDrawClassPaperCache = 0x1000;

// markFlags: background painting, and the switch that stops a sheet's painting altogether.
inline constexpr uint32_t kMarkBackground = 0x1000;
inline constexpr uint32_t kMarkNoPainting = 0x20000;
// lineFlags bit switched by a paint (the others are the units' own).
inline constexpr uint32_t kLineDraftObjects = 0x20;
// pageDeco bit set with the print preview, kept only for whole papers.
inline constexpr uint32_t kDecoPreviewMarks = 0x800;

struct PaintSettingsFacts {
    int32_t delayState = kDelayIdle;
    uint32_t requestMask = 0;  // 0 without a current request
    int32_t functionMode = 1;
    int sheetActive = 0;
    uint32_t keptSides = 15;
    int32_t zoom = 100;  // the block's zoom, or the caret view's in function mode 12
};

// Whether a paint draws at all: never while the current block's markFlags has 0x20000; in delay
// state 2 only when the mask is not zero; in state 0 unless the mask holds all of
// kDelayPaintClasses (0x107D); in every other state always.
bool PaintDraws(const CViewSettings& settings, int32_t delayState, uint32_t requestMask);

// Applies the adjustments to the copy (the block is the copy's current block).
void AdjustPaintSettings(CViewSettings& copy, const PaintSettingsFacts& facts);

// The draft drawers' classes of a request's mask (any of kDelayPaintClasses) switched off in the
// copy: in the delayed pass (state 2) every class the mask does not hold, so that only the held
// ones are drawn; in the normal state (0) every class it holds, which waits for the delayed pass
// (of the text class only the text itself, so that the area's background is not left stale
// meanwhile). The text class is the text, the lines between lines, the background and the
// page-divide line; 0x8 the ruled-line objects, 0x40 the ruled lines, 0x10 the figure marks.
// Answers whether the request took the text away, where the band's other classes still draw.
bool AdjustDraftPaintSettings(CViewSettings& copy, int32_t delayState, uint32_t requestMask);

}  // namespace vlk
