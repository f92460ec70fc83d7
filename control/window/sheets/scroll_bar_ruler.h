#pragma once
// A ruler with a scroll bar for the sheet it follows (the sheet with the ruler's partner id in
// the same tile): the bar shows the sheet's range, page and origin along the ruler's axis, its
// scroll messages go on to the sheet, and while its thumb is dragged a tip over the ruler names
// the page under the thumb.

#include <cstdint>
#include <memory>
#include <string>

#include "control/window/sheets/tile_pane.h"
#include "platform/win/tip_control.h"

namespace vlk {

class CTileSheet;

// The page tip's text: the page number (counted from 1) and "ページ".
std::u16string PageTipText(int64_t pageNumber);

class CScrollBarRuler;
// The ruler of a scroll bar when it is the ruler of the axis: the bottom ruler's horizontal bar,
// the right ruler's vertical one; null otherwise.
CScrollBarRuler* ScrollBarRulerOf(plat::win::WindowHandle bar, bool vertical);

class CScrollBarRuler : public CTilePane {
public:
    CScrollBarRuler(CVireViewPacket* packet, bool vertical);
    ~CScrollBarRuler() override;

    // Reads the followed sheet's range, page and origin into the scroll bar; redraw repaints
    // the bar.
    void SyncScrollBar(int32_t redraw);
    // The pane follows the sheet's origin, and so does the bar.
    void ScrollTo(int32_t x, int32_t y, int32_t flag) override;
    // The page tip for a scroll code and a page (counted from 0): SB_ENDSCROLL deletes the tip;
    // otherwise it is made when missing and, for SB_THUMBPOSITION and SB_THUMBTRACK while the
    // pointer lies over the ruler, names the page (a thumb track only when the page changed)
    // and shows.
    void ShowPageTip(uint32_t code, int32_t page);
    const plat::win::TipControl* GetPageTip() const { return tip_.get(); }
    plat::win::WindowHandle GetScrollBar() const { return bar_; }
    // The followed sheet; null when the tile has none with the ruler's partner id.
    CTileSheet* FollowedSheet() const;

    // The current block's markFlags; 0 without settings.
    uint32_t MarkFlags() const;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    // Places the ruler's children (after creation, on a resize, on new settings).
    virtual void LayOut() = 0;
    // The bar over `rect` (made when missing, moved only when its place changed, then brought
    // in step with the sheet); an empty rectangle destroys it.
    void PlaceScrollBar(const plat::gfx::Rect& rect);
    // The split box over `rect` (made when missing, moved when present); an empty rectangle
    // destroys it unless `keep` leaves it where it is.
    void PlaceSplitBox(const plat::gfx::Rect& rect, bool keep);
    // The ruler moved: its children are drawn again.
    virtual void OnMoved();

private:
    // ShowPageTip for the codes that show a tip; memory running out throws.
    void ShowTipText(uint32_t code, int32_t page);
    void RelayScroll(const plat::win::Message& message);

    bool vertical_;
    plat::win::WindowHandle bar_ = 0;
    std::unique_ptr<plat::win::TipControl> tip_;
    int32_t lastTipPage_ = -1;
};

}  // namespace vlk
