#pragma once
// Bringing a rectangle of a sheet (the caret, a selection end, the composition) into view: the
// sheet computes how far to scroll, speeds repeated scrolls up, snaps to page edges when pages
// lie side by side, keeps the target inside the window, and scrolls. Rectangles and deltas are
// in the sheet's device points (client coordinates) unless a name says otherwise.
//
// The computations are plain functions over their inputs; the sheet operations
// (`CVireSheet::ComputeScrollToShow`, `CADSheetBase::ComputeScrollToShow`,
// `CTileSheet::AccelerateScroll`) gather the inputs from
// the sheet, the caret and the view settings and call them.

#include <cstdint>
#include <optional>

#include "control/layout/pages/layout_keys.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CActiveTileInfo;
class CEditCaret;
class CTileSheet;
class CVireSheet;

// Direction code of a scroll delta: 8 right, 4 left, or-ed with 2 down and 1 up; 0 for none.
int32_t ScrollDirectionCode(plat::gfx::Point delta);

// ---- Scroll acceleration ----
// The repeat state of a sheet's scrolls in one direction.
struct ScrollRepeatState {
    static constexpr int32_t kMaxRepeat = 1000;
    // Repeats per acceleration level; a repeat below the first level is still young.
    static constexpr int32_t kRepeatsPerLevel = 20;
    // Repeats in a row, 0 when not repeating, at most kMaxRepeat.
    int32_t repeatCount = 0;
    // Direction code of the running repeat.
    int32_t repeatDir = 0;
    // The caret's line when a caret-driven repeat began; none otherwise.
    std::optional<CALayoutKey> repeatLineKey;
    // Set when the caret reached another line during the repeat.
    bool lineChanged = false;

    // Back to no repeat.
    void Reset() { *this = ScrollRepeatState{}; }
};

struct ScrollAccelerationInputs {
    // The sheet's line step in device points along each axis.
    plat::gfx::Size step;
    // The sheet's client size.
    plat::gfx::Size client;
    // The scroll follows the caret (1) or a scroll key of the sheet (0).
    bool caretDriven = false;
    // The caret's line now (caret-driven scrolls only).
    std::optional<CALayoutKey> caretLineKey;
};

// Speeds a repeated scroll up: from the 20th repeat on the delta grows in steps (2, 4, ... and
// 12 steps from the 120th repeat on a caret-driven scroll), never beyond half the window and
// never below the asked delta. A change of direction ends the repeat. Returns the delta.
plat::gfx::Point AccelerateScrollDelta(ScrollRepeatState& state, plat::gfx::Point delta,
                                       const ScrollAccelerationInputs& inputs);

// ---- The print-image sheet's computation ----
struct CaretScrollInputs {
    // How far short of the line a trimmed scroll up stops, device points; also the least line
    // spacing that is trimmed.
    static constexpr int32_t kSpacingTrim = 2;
    plat::gfx::Rect client;
    // The sheet's scroll units, device points.
    int32_t unitX = 1;
    int32_t unitY = 1;
    // The caret text is in vertical writing.
    bool vertical = false;
    // The caret's line record has its further-line flag set.
    bool furtherLine = false;
    // The caret stands in paragraph 0; `firstParagraphExtra` is 700 document units in device
    // points along each axis.
    bool firstParagraph = false;
    plat::gfx::Size firstParagraphExtra;
    // Between-lines are shown, the caret line's spacing exceeds kSpacingTrim and the repeat is
    // young: a scroll up stops kSpacingTrim short.
    bool trimLineSpacing = false;
};

// How far a sheet scrolls to show `rect` for the caret: whole scroll units beyond the edge across
// the lines, the exact edge along them, with room for the lines next to the caret and the page
// margin at the first paragraph.
plat::gfx::Point ComputeCaretScroll(const plat::gfx::Rect& rect, const CaretScrollInputs& inputs);

// ---- The draft text sheets' computation ----
// How far a draft text sheet scrolls to show the caret's `rect`: across, as far as the plain
// sheet (whole units `unitX` beyond the edge, or the left edge of a rectangle wider than the
// window); along the column exactly to the edge passed (the top of a rectangle taller than the
// window), and three of the rectangle's heights further in a paragraph with ruled lines
// (`ruledLines`), so that the lines after it show too.
plat::gfx::Point ComputeDraftCaretScroll(const plat::gfx::Rect& rect, const plat::gfx::Rect& client, int32_t unitX,
                                         bool ruledLines);

// ---- Page snap and keeping the target in the window ----
struct PageSnapInputs {
    plat::gfx::Rect client;
    // The page shown in the sheet before the scroll.
    plat::gfx::Rect page;
    // 500 document units in device points along each axis.
    plat::gfx::Size margin;
    // The caret's text is in vertical writing (no direction restricts the snap).
    bool vertical = false;
    // The caret's last scroll-into-view showed this same page.
    bool samePage = false;
    // The caret record's directions of the last scroll (0 none, 1 forward, 2 backward).
    int32_t vScrollDir = 0;
    int32_t hScrollDir = 0;
};

// Grows the delta so that the page ends or starts a margin inside the window.
plat::gfx::Point SnapDeltaToPage(plat::gfx::Point delta, const PageSnapInputs& inputs);

// Limits the delta so that `rect` stays inside `client` after the scroll.
plat::gfx::Point KeepRectInClient(const plat::gfx::Rect& client, plat::gfx::Point delta, const plat::gfx::Rect& rect);

// ---- The steps on a sheet ----
// The edit caret of the sheet's view; null without one.
CEditCaret* SheetEditCaret(const CTileSheet& sheet);
// The caret's states in which it is not followed into view: bit 0x2 of its state word, caret
// mode 2 and a stale position.
bool CaretTakesNoTracking(const CEditCaret& caret);

// Scrolls `sheet` so that `rect` comes into view, as the caret asks: computes, accelerates and
// (print-image sheet) snaps and keeps the delta, drops the axes that the record's `scrollMode`
// blocks, stores the directions in the record's caret and scrolls with an immediate update.
void ScrollSheetToShow(CTileSheet& sheet, CActiveTileInfo& info, const plat::gfx::Rect& rect);

// `SnapDeltaToPage` for the page the sheet shows, when it shows whole papers (every margin
// kept) and the record's `pageSnapMode` is 0 or 1; the delta unchanged otherwise.
plat::gfx::Point SnapScrollToPage(CVireSheet& sheet, const CActiveTileInfo& info, plat::gfx::Point delta);

}  // namespace vlk
