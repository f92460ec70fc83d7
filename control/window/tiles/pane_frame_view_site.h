#pragma once
// What the frame controller asks of the views, answered by the panes: whether the first tile
// shows the draft view and its switch to the print image, the redraw of every pane, the repaint
// of a paper rectangle in every tile, the scroll to a point of a box, where the active sheet
// shows a page rectangle and its centring there, the active sheet's
// point conversions, scale and grid snapping for the figure editor. The selection's side (selecting and deselecting frames) stays the frame
// selection's own. Installed on the document's frame controller while the panes have their view
// site (CControlPanes).

#include <cstdint>

#include "control/frameobjects/figure_view_site.h"

namespace vlk {

class CFrameController;
class CPaneViewSite;
class CVireonControl;

class CPaneFrameViewSite final : public IFigureViewSite {
public:
    // The site of the controller, which it is installed on.
    CPaneFrameViewSite(CVireonControl& control, CPaneViewSite& panes, CFrameController& controller)
        : control_(control), panes_(panes), controller_(controller) {}
    CFrameController& GetController() const { return controller_; }

    void ScrollToLayoutPoint(int32_t page, const CALayoutKey& key, int32_t dx, int32_t dy) override;
    void SelectFrame(int32_t frame) override;
    void DeselectFrame(int32_t frame) override;
    void RefreshViews() override;
    // Screen type 0 in the first tile.
    bool IsDraftView() const override;
    // Every tile switches to the print image (screen type 1) when the first showed the draft.
    bool ShowPrintImage() override;
    void RepaintPaperInTiles(int32_t paper, const CALayoutRect& rect) override;
    // Through MapPageRect and the sheet's centring of a hidden rectangle (CentreRectIfHidden).
    bool CentrePageRect(int32_t page, const CALayoutRect& rect) override;
    // Both corners through the active sheet's page mapping.
    bool MapPageRect(int32_t page, const CALayoutRect& rect, plat::gfx::Rect& client,
                     plat::gfx::Rect& clip) const override;
    // The papers the active sheet shows.
    bool GetShownPapers(int32_t& first, int32_t& last) const override;
    void ShowPageInActiveTile(int32_t page) override;

    bool ClientToPage(plat::gfx::Point point, int32_t& page, CALayoutPoint& out) const override;
    bool PageToClient(int32_t page, const CALayoutPoint& point, plat::gfx::Point& out) const override;
    bool ClientToPageOf(int32_t page, plat::gfx::Point point, CALayoutPoint& out) const override;
    // The horizontal scale of the active sheet.
    int32_t GetSheetScale() const override;
    bool GetPaneBackColor(uint32_t& colour) const override;
    // The active tile's grid is shown with snapping on.
    bool IsGridSnapOn() const override;
    bool SnapToGrid(int32_t page, const CALayoutPoint& point, CALayoutPoint& out) const override;

private:
    CVireonControl& control_;
    CPaneViewSite& panes_;
    CFrameController& controller_;
};

}  // namespace vlk
