#pragma once
// What the editing engine asks of the view, answered by the panes: the caret is made, moved,
// shown and hidden in the active sheet of the active tile through the active-tile record; the
// engine's page and paper rectangles are invalidated on the sheets; the screen type, the pages
// shown and the active tile are read from the pane manager. Calls these panes cannot serve
// keep the engine's defaults (edit_view_site.h).

#include <cstdint>
#include <span>
#include <vector>

#include "control/editing/edit_view_site.h"
#include "control/window/sheets/range_highlight_mark.h"

namespace vlk {

class CActiveTileInfo;
class CPaneManager;
class CTileSheet;
class CViewSettings;
class CVireonControl;

class CPaneViewSite final : public IEditViewSite {
public:
    explicit CPaneViewSite(CVireonControl& control) : control_(control) {}

    // The control's window or one of its descendants has the focus.
    bool HasFocus() const override;
    void ShowPaneCaret() override;
    void HidePaneCaret() override;
    int32_t DefaultScreenType() const override;
    int32_t ActiveTileScreenType() const override;
    uint32_t ActiveTileDraftMarks() const override;
    int32_t ActiveSheetId() const override;
    bool UsesSecondCursorShapes() const override;
    // The active sheet's current page: first the area, second the paper.
    bool GetSheetHint(SheetHint& hint) const override;
    bool SetSheetHint(const SheetHint& hint) override;
    // Invalidates every pane of every tile (the view modes all repaint everything here).
    void RedrawView(int32_t viewMode) override;
    // The caret made in the active sheet with the engine's size (document units): a bar across
    // vertical text, else a bar along horizontal text; hidden until shown.
    void MakePaneCaret(int32_t width, int32_t height) override;
    // The caret moved to a point of the active sheet's current page.
    void MovePaneCaret(int32_t page, int32_t x, int32_t y) override;
    void RefreshSheetCaret() override;
    // The active tile's ruler gauges follow the caret.
    void RefreshRulerMarks() override;
    void MoveRulerMarks() override;
    // The caret's area rectangle brought into view (through the record's scroll-into-view); with
    // the pane's other scroll, a band across the window around it (BringRectIntoView).
    void ScrollIntoView(int32_t page, const CALayoutRect& rect, int32_t hint, bool otherScroll) override;
    // The active sheet moves the rectangle out from under the screen rectangle, below it or
    // above it (beside it in vertical writing) where the client area has room
    // (pane_view_site_clear_of.cpp).
    void ScrollClearOf(int32_t page, const CALayoutRect& rect, const CALayoutRect& avoid) override;
    bool GetShownPapers(int32_t& first, int32_t& last) const override;
    void InvalidatePageRect(int32_t page, const CALayoutRect& rect) override;
    void InvalidatePaper(int32_t paper, const CALayoutRect* rect) override;
    bool GetShownPaperRange(int32_t& first, int32_t& last) const override;
    int32_t MultiPageNumber() const override;
    // The active tile's place in the pane manager's list; -1 without one.
    int32_t ActiveTile() const override;
    bool ActivateTile(int32_t tile) override;
    // Above, below, left and right are sought from the centre of the active tile's window on
    // the screen; next and previous follow the pane manager's list.
    int32_t FindNeighbourTile(int32_t direction) const override;
    // With two tiles in the view: the scroll of the tile that is not the active one.
    bool ScrollOtherTile(bool horizontal, int32_t code) override;

    // The active sheet scrolled by a line (its scroll unit) or a page (its client extent), kept
    // within the document; true when its origin moved.
    bool ScrollActiveSheet(bool horizontal, int32_t code) override;
    bool GetActiveSheetClient(plat::gfx::Rect& client) const override;
    // Through the paper under the point (its page) and the sheet's page conversions; the point
    // is kept within the paper's extent. In the draft view the draft point (ClientToDraft).
    bool ClientToPage(plat::gfx::Point point, int32_t& page, CALayoutPoint& out) const override;
    bool PageToClient(int32_t page, const CALayoutPoint& point, plat::gfx::Point& out) const override;
    // A client point of the active sheet in the coordinates of that page, also off the page.
    bool ClientToPageOf(int32_t page, plat::gfx::Point point, CALayoutPoint& out) const;
    bool PageToScreen(int32_t page, const CALayoutPoint& point, plat::gfx::Point& out) const override;
    bool GetPaneCaretScreenPoint(plat::gfx::Point& out) const override;
    // The client rectangle of the first tile's active sheet, inside which a drag of button 1
    // follows the pointer.
    bool GetFirstTileSheetRect(plat::gfx::Rect& client) const override;
    // The sheet's own auto-scroll (CTileSheet::AutoScrollTrack with the option as its drag
    // flags) and its stop; nothing for a window that is no sheet.
    void StartAutoScroll(plat::win::WindowHandle sheet, plat::gfx::Point point, int32_t option) override;
    void StopAutoScroll(plat::win::WindowHandle sheet) override;
    // The ranges' reverse highlight: kept by the feedback mark of kind 6 on the print-image
    // sheets (made on first use). Where rectangles came or went the mark is inverted at once
    // while it shows, so that only the difference of the old and new highlight changes; a mark
    // that does not draw now (suppressed during a paint) has those papers repainted.
    void ShowRangeHighlight(const void* owner, std::span<const CHighlightRect> rects, bool redraw) override;
    // The active tile's layout grid (pane_view_site_grid.cpp): shown by its display word, with its
    // snap word; its spacing over a page is the distance between the positions a point snaps
    // to (the minor steps); a point snaps to the nearest of them.
    bool IsGridShown(int32_t& snapWord) const override;
    bool GetGridSpacing(int32_t page, int32_t& across, int32_t& down) const override;
    bool SnapToViewGrid(int32_t page, const CALayoutPoint& point, CALayoutPoint& out) const override;
    // The rank display level is the outline pick-out of the draft settings (pane_view_site_outline.cpp).
    int32_t GetRankDisplayLevel() const override;
    void SetRankDisplayLevel(int32_t level) override;
    void ResetViewOptionBits() override;
    void SwitchImageToDraft() override;
    void RemoveRangeHighlight(const void* owner) override;
    // The draft view (pane_view_site_draft.cpp): the band of lines first..last (last -1: to the
    // end) of the body or the footnotes, or the whole text, invalidated on the draft sheet of
    // that text in every tile of the draft view.
    void RedrawDraftLines(bool bodyText, int32_t first, int32_t last, bool fullLines) override;
    void RedrawDraftText(bool bodyText) override;

private:
    CPaneManager* Manager() const;
    CActiveTileInfo* Record() const;
    CTileSheet* ActiveSheet() const;
    // The view settings of the active tile; null without one.
    const CViewSettings* ActiveTileSettings() const;
    // The sheets that show the papers: each tile's print-image sheet, and the active sheet.
    std::vector<CTileSheet*> PaperSheets() const;
    // The highlight's change (rectangles that came or went) shown: inverted on the paper sheets
    // while the mark draws, else repainted.
    void ShowHighlightChange(CRangeHighlightMark& mark, std::span<const CRangeHighlightMark::PaperRect> changed);
    // ClientToPage in the draft view: the draft point (inline offset, draft y) of a client point
    // of the sheet, on the page that names the sheet's pane kind (0 the main text, 1 the
    // footnotes).
    static bool ClientToDraft(CTileSheet& sheet, plat::gfx::Point point, int32_t& page, CALayoutPoint& out);
    // The paper that holds a page of the document; -1 when unknown.
    int32_t PaperOfPage(int32_t page) const;

    CVireonControl& control_;
};

}  // namespace vlk
