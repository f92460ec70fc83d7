#pragma once
// The space window of the draft view (416 beside the main text, 417 beside the footnotes): a
// narrow strip left of the text where the mouse selects whole lines of the text sheet it serves
// (its partner, the main-text sheet 405). A press puts the caret at the start of the line level
// with the pointer and selects by lines (a double click by paragraphs, a third click by pages);
// moves with the button held take the selection along, and past the strip's top or bottom the
// partner sheet scrolls. In range selection (function mode 4) the range follows the same way and
// the host is told.

#include <cstdint>
#include <optional>

#include "control/editing/edit_mouse.h"
#include "control/window/sheets/tile_pane.h"

namespace vlk {

class CADSheetBase;
class CEditPublic;

class CADSpaceWnd final : public CTilePane {
public:
    using CTilePane::CTilePane;

    // The settings changed: the whole window is painted again. 1.
    int32_t OnSettingsChanged(const CTilePacket& old) override;

    bool IsCapturing() const { return capturing_ != 0; }
    // The partner's auto-scroll timer this window runs (2 up, 3 down; 0 none) and its interval.
    uintptr_t GetAutoScrollTimer() const { return autoScrollTimer_; }
    uint32_t GetAutoScrollInterval() const { return autoScrollInterval_; }

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;

private:
    // The update area filled with the current block's background colour.
    void Paint();
    void OnLButtonDown(uint32_t keys, plat::gfx::Point point);
    void OnLButtonDblClk(uint32_t keys, plat::gfx::Point point);
    void OnLButtonUp(uint32_t keys, plat::gfx::Point point);
    void OnMouseMove(uint32_t keys, plat::gfx::Point point);
    void OnRButtonDown();
    // The caret to the start of the line level with the point, into the partner's text (the
    // partner becoming its tile's active sheet), or, following a drag, within the text it is in
    // with the range taken along: true when it went there.
    bool PlaceCaretAtLine(CEditPublic& root, plat::gfx::Point point, bool follow);
    // Begins a range of the type at the caret or gives the current one that type.
    static void SelectBy(CEditPublic& root, int32_t type);
    void StartCapturing();
    void StopCapturing();
    // One auto-scroll step toward a point above or below the strip shrunk by 5 pixels at top
    // and bottom: the partner scrolls only across the lines, faster the farther the point.
    void AutoScrollToward(plat::gfx::Point point, const plat::gfx::Rect& shrunk);
    void StopAutoScroll();
    // The text sheet the window serves; null when the tile has none.
    CADSheetBase* PartnerSheet() const;
    CEditPublic* EditRoot() const;

    int32_t capturing_ = 0;
    uintptr_t autoScrollTimer_ = 0;
    uint32_t autoScrollInterval_ = 0;
};

}  // namespace vlk
