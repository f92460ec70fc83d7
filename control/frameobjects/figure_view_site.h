#pragma once
// What the figure commands ask of the caret, the views and the selection above the frame
// controller. Every operation has a "none there" default, so that a document without panes runs
// the commands unchanged.

#include <cstdint>
#include <span>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class IFigureViewSite {
public:
    virtual ~IFigureViewSite() = default;

    // Suppresses the redraw of the views while the caret and the view move (on), then lets it
    // go on (off).
    virtual void SuppressRedraw(bool /*on*/) {}
    // Moves the caret into the box with the key on the page.
    virtual void GoToPage(int32_t /*page*/, const CALayoutKey& /*key*/) {}
    // Scrolls so that the point at the offsets within that box shows.
    virtual void ScrollToLayoutPoint(int32_t /*page*/, const CALayoutKey& /*key*/, int32_t /*dx*/, int32_t /*dy*/) {}
    // Scrolls the active sheet so that the rectangle (page units) of the page comes to its middle
    // when it is not wholly shown; false when the sheet does not show the page.
    virtual bool CentrePageRect(int32_t /*page*/, const CALayoutRect& /*rect*/) { return false; }
    // Makes the figure (by its index in the figure manager) the active figure of the sheet.
    virtual void ActivateFigure(int32_t /*figure*/) {}
    // Selects the frame, or takes it out of the selection.
    virtual void SelectFrame(int32_t /*frame*/) {}
    virtual void DeselectFrame(int32_t /*frame*/) {}
    // Shows the frame selection anew after a figure command.
    virtual void RefreshFrameSelection() {}
    // Draws every view of the control again.
    virtual void RefreshViews() {}
    // The control is an off-screen rendering copy: its views are not drawn.
    virtual bool IsOffscreen() const { return false; }
    // The first pane shows the draft view.
    virtual bool IsDraftView() const { return false; }
    // The panes leave the draft view for the print image: true when they were in the draft view
    // and switched.
    virtual bool ShowPrintImage() { return false; }
    // The rectangle (page units) of the page as a client rectangle of the active sheet, with the
    // sheet's client area as the clip; false when the sheet does not show the page.
    virtual bool MapPageRect(int32_t /*page*/, const CALayoutRect& /*rect*/, plat::gfx::Rect& /*client*/,
                             plat::gfx::Rect& /*clip*/) const {
        return false;
    }
    // Every tile window repaints the rectangle (page units) of the paper.
    virtual void RepaintPaperInTiles(int32_t /*paper*/, const CALayoutRect& /*rect*/) {}
    // The marks of the frames at the caret drawn anew, within the frame unit's begin and end of
    // update.
    virtual void RefreshCaretFrameMarks() {}
    // The first and last paper the active pane shows: false without a pane that shows papers.
    virtual bool GetShownPapers(int32_t& /*first*/, int32_t& /*last*/) const { return false; }
    // The figure editor takes back the figures of those numbers before they leave the page.
    virtual void TakeBackFigures(std::span<const int32_t> /*numbers*/) {}

    // ---- what the figure editor asks of the active sheet ----
    // A client point of the active sheet as a page and a point on it, and back; false when the
    // sheet shows no such page.
    virtual bool ClientToPage(plat::gfx::Point /*point*/, int32_t& /*page*/, CALayoutPoint& /*out*/) const {
        return false;
    }
    virtual bool PageToClient(int32_t /*page*/, const CALayoutPoint& /*point*/, plat::gfx::Point& /*out*/) const {
        return false;
    }
    // A client point of the active sheet in the coordinates of that page, also off the page.
    virtual bool ClientToPageOf(int32_t /*page*/, plat::gfx::Point /*point*/, CALayoutPoint& /*out*/) const {
        return false;
    }
    // The active tile brings the page into its sheet's view when none of it shows there.
    virtual void ShowPageInActiveTile(int32_t /*page*/) {}
    // The active sheet's scale, per mille; 0 without a sheet.
    virtual int32_t GetSheetScale() const { return 0; }
    // The background colour of the active tile's current screen type; false when the active
    // tile has no view settings.
    virtual bool GetPaneBackColor(uint32_t& /*colour*/) const { return false; }
    // Whether the active tile snaps to its grid, and a point of a page snapped to it (false, out
    // untouched, when the page has no grid).
    virtual bool IsGridSnapOn() const { return false; }
    virtual bool SnapToGrid(int32_t /*page*/, const CALayoutPoint& /*point*/, CALayoutPoint& /*out*/) const {
        return false;
    }
};

}  // namespace vlk
