#pragma once
// Whole lines of a draft text selected with the mouse from a strip beside it: the draft view's
// space window and the selection bar of its vertical ruler. A press puts the caret at the start
// of the line level with the pointer and selects by lines (a double click by paragraphs, a third
// click by pages); moves with the button held take the selection along, and past the strip's top
// or bottom the text sheet scrolls across its lines. In range selection (function mode 4) the
// range follows the same way and the host is told. The strip's window holds the capture while
// it selects.

#include <cstdint>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace vlk {

class CADSheetBase;
class CEditPublic;
class CVireonControl;

// The strip's window and what it selects in: the text sheet it serves (null when the tile has
// none), the control and its editing engine.
struct LineStripSite {
    plat::win::WindowHandle window = 0;
    CADSheetBase* partner = nullptr;
    CVireonControl* control = nullptr;
    CEditPublic* root = nullptr;
};

class CLineSelectionStrip {
public:
    // The strip's cursor resource, and the pointer showing it.
    static constexpr uint32_t kCursor = 102;
    static void ShowCursor();

    // The mouse on the strip; points in the strip window's client coordinates.
    void OnPress(const LineStripSite& site, uint32_t keys, plat::gfx::Point point);
    void OnDoubleClick(const LineStripSite& site, uint32_t keys, plat::gfx::Point point);
    void OnRelease(const LineStripSite& site, uint32_t keys, plat::gfx::Point point);
    void OnMove(const LineStripSite& site, uint32_t keys, plat::gfx::Point point);
    void OnRightPress(const LineStripSite& site);
    // Ends a selection without more: the capture released, the scroll stopped.
    void Stop(const LineStripSite& site);

    bool IsSelecting() const { return selecting_; }
    // The partner's auto-scroll timer the strip runs (2 up, 3 down; 0 none) and its interval.
    uintptr_t GetAutoScrollTimer() const { return autoScrollTimer_; }
    uint32_t GetAutoScrollInterval() const { return autoScrollInterval_; }

private:
    // The caret to the start of the line level with the point, into the partner's text (the
    // partner becoming its tile's active sheet), or, following a drag, within the text it is in
    // with the range taken along: true when it went there.
    static bool PlaceCaretAtLine(const LineStripSite& site, plat::gfx::Point point, bool follow);
    // Begins a range of the type at the caret or gives the current one that type.
    static void SelectBy(CEditPublic& root, int32_t type);
    void StartSelecting(const LineStripSite& site);
    // One auto-scroll step toward a point above or below the strip shrunk by 5 pixels at top
    // and bottom: the partner scrolls only across the lines, faster the farther the point.
    void AutoScrollToward(const LineStripSite& site, plat::gfx::Point point, const plat::gfx::Rect& shrunk);
    void StopAutoScroll(const LineStripSite& site);

    bool selecting_ = false;
    uintptr_t autoScrollTimer_ = 0;
    uint32_t autoScrollInterval_ = 0;
};

}  // namespace vlk
