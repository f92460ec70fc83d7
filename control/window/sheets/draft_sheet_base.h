#pragma once
// The base of the draft sheets (405 main text, 406 footnotes): the sheet that shows the text
// as running lines instead of papers. Its logical coordinates are the draft coordinates of the
// text it shows (x the inline offset, y the draft y). A paint draws the lines of the band the
// update covers with a draft text drawer (control/view/print/draft_text_drawer.h), and an
// invalidation of a band of it reaches the side columns that follow it (draft_side_column.h).
// Its scale follows the system's fonts and the draft zoom, and its line step is the body line
// pitch + 50 (draft_sheet_zoom.cpp); the wheel zooms and scrolls it and it pans up and down
// (draft_sheet_scroll.cpp). A line that carries a region mark shows a band across the row of
// the side columns and the main text.

#include <vector>

#include "control/view/print/draft_mark_band.h"
#include "control/window/sheets/tile_sheet.h"

namespace vlk {

class CADraftSheetEx;
class CSheetPaintOverlays;
struct CDraftBlockCanvas;
struct CRuledObjectRequest;

class CADSheetBase : public CTileSheet {
public:
    // The control id of the footnote sheet, the partner id of the panes on the footnote side.
    static constexpr int32_t kFootnoteSheetId = 406;
    // Pane kinds of the draft panes.
    static constexpr int32_t kKindMainText = 0;
    static constexpr int32_t kKindFootnoteText = 1;

    using CTileSheet::CTileSheet;

    // The sheet's window and canvas (CTileSheet::Create) and its delay object; the main-text
    // sheet becomes the tile's active sheet and, while the tile restores positions, scrolls to
    // the place the reading memo keeps (draft_sheet_place.cpp), which it writes when its window
    // goes.
    [[nodiscard]] int32_t Create(const plat::gfx::Rect& rect, plat::win::WindowHandle parent, int32_t id) override;
    // ---- draft zoom (draft_sheet_zoom.cpp); the text sheets only, the side columns take their
    // partner's scale ----
    // The draft scale (ComputeScale), then the zoom applied and the window invalidated.
    void Rescale();
    // The factor (per mille) by which the draft view enlarges document units before the zoom
    // percentage: the height of the icon-title font (grown by 2 below 23 pixels and 2 more below
    // 15) over the body line pitch, at most what keeps 16000 units within the screen beside a
    // scroll bar. True when the factor or the pitch changed.
    bool ComputeScale();
    int32_t GetDraftScale() const { return scale_; }
    int32_t GetDraftScalePitch() const { return scalePitch_; }
    // The canvas scale of a zoom scale (zoom percentage × 10): enlarged by the draft factor and
    // rounded so that one line step (the body line pitch + 50) covers whole pixels.
    int32_t ScaleValue(int32_t value) override;
    // The line step: the body line pitch + 50.
    void RecomputeLineStep() override;
    // The rectangle (draft coordinates) a zoom shows; the hint gets this pane's kind and page 0.
    // zoomSpecial 2 computes none: 4 when the canvas scale exceeds 7999 per mille, else 3 with
    // `flag`, else 0. zoomSpecial 1 and 3: the document's width from the client's top, as high
    // as the client's proportions make it; 1. Other codes: as wide as the client shows at the
    // zoom percentage, from x 0 when that is narrower than the document (else from the client's
    // left) and from the client's top; 1 when width or place differ from the client's, else 0
    // with the rectangle's left and top as the caller gave them.
    int32_t ComputeFitRect(DrawHint& hint, plat::gfx::Rect& rect, int32_t flag) override;
    // A fitting zoom (zoomSpecial 1, 2 or 3; 3 becomes 0 first) records the zoom percentage the
    // scale stands for in the current block; a fixed zoom records nothing.
    void SetZoomFromScale(int32_t scale) override;
    // Ctrl+wheel: the draft zoom steps by 20 percent (up when the wheel turned away from the
    // user) within 25..800; a change becomes the current block's fixed zoom, and this sheet and
    // its partner text sheet fit themselves to it.
    void WheelZoom() override;

    // Scrolling the caret into view (scroll_into_view.cpp): vertically exactly to the edge the
    // caret passed, three of its rectangle's heights further in a paragraph with ruled lines;
    // across in whole scroll units. A caret that takes no tracking, or a scroll that is not the
    // caret's, goes by the plain sheet's rule.
    plat::gfx::Point ComputeScrollToShow(const plat::gfx::Rect& rect, int32_t caretDriven) override;

    // ---- draft scrolling (draft_sheet_scroll.cpp) ----
    // The wheel: the system's lines per notch, one more for each further whole notch, times the
    // line step, down when the wheel turned toward the user; lines by PageScroll when the system
    // pages.
    void WheelScroll() override;
    // A page of the main text is a line: down, the line after the one at the window's top comes
    // to the top; up, the line before it (or that line itself when the top cuts it), in both
    // directions past the lines that take no room. The footnote text pages by the client height.
    void PageScroll(bool down);
    // Panning runs up and down.
    PanAxis GetPanAxis() const override { return PanAxis::kVertical; }
    // Lines inserted or removed above a band of this pane's kind: the band's picture moves by
    // `delta` within the clip (null: the client area) and the strip it uncovers, grown by 4
    // pixels up and down, is painted at once (the pending update first with `repaint`). Then,
    // unless `repaint` is set while the page-divide line is off, the clip is queued for the
    // delayed redraw, of this pane when the page-divide line is on, else of every draft pane of
    // the tile, with a delay request of type 5 that holds class 128 back and not class 256.
    // Nothing for another kind or while painting is suspended.
    void ScrollFrameArea(const DrawHint* hint, const plat::gfx::Rect& rect, plat::gfx::Size delta,
                         const plat::gfx::Rect* clip, int32_t repaint) override;
    // The main text: the page-jump codes page by lines (PageScroll), and while the right
    // ruler's thumb is dragged its tip names the line at the thumb's place (deleted at
    // SB_ENDSCROLL); then the plain sheet's handling.
    void OnVScroll(uint32_t code, int32_t position, plat::win::WindowHandle bar) override;
    // 1 when the sheet shows the footnote text (its partner id is 406).
    int32_t IsFootnoteSide() const { return GetPartnerId() == kFootnoteSheetId ? 1 : 0; }
    // The pane kind: 0 the main text, 1 the footnotes; the side columns answer their own.
    virtual int32_t GetPaneKind() const { return IsFootnoteSide() != 0 ? kKindFootnoteText : kKindMainText; }
    // The largest right edge (document units) any paint of this sheet reached; only grows.
    int32_t GetWidestExtent() const { return widestExtent_; }

    // Paints a device rectangle (grow set; null: the client area) or a logical one (grow clear):
    // the draft lines of its band, over the background. A deferred update only collects the
    // area; while the current block suspends painting (markFlags bit 0x20000) nothing is drawn.
    // A text sheet takes down what draws over it (the caret, the rulers' drag images, the marks
    // of kinds 1 and 9) and puts it back after, with its own feedback marks and the composition
    // drawn over the new picture.
    int32_t Paint(const DeviceContext* dc, const plat::gfx::Rect* rect, int32_t grow, int32_t offscreen) override;
    // The draft column as the scrolling sees it: as wide as the body of the caret's page (its
    // height in vertical writing) or the widest line painted, plus a margin; as tall as the
    // laid-out lines plus the plain sheet's height, so that the last line can scroll up.
    plat::gfx::Size GetDocumentExtent() override;
    // The draft column's width at a page: the width of the page's body (its height in vertical
    // writing; the plain sheet's width without one), or the widest line painted when that is
    // wider, plus a margin. At kNoPage (-1): the paper width of the body's page layout less its
    // two side margins, as it stands.
    static constexpr int32_t kNoPage = -1;
    int32_t GetDraftWidth(int32_t page);
    // The main text's scroll to a place (its side columns follow): horizontally to the draft
    // column as wide as at `index` as a page, vertically to the band of line `index` of the
    // body; `percent` hundredths of the way through the part that does not fit the window.
    // Nothing on the footnote side, for a negative page or a line past the text.
    void ScrollToPaper(int32_t index, int32_t percent, bool vertical) override;
    // ---- the ruled-line objects' marks ----
    // Every ruled-line object of the window drawn again in its own colours, or in the pen and
    // knob colours, with or without its line and knobs.
    void DrawObjectsColoured(int32_t withLine, int32_t withKnobs) override;
    void DrawObjectsUncoloured(int32_t withLine, int32_t withKnobs) override;

    // ---- pages are panes (draft_sheet_pages.cpp): where the print-image view names a paper, a
    // DrawHint of the draft view names a pane kind (page 0) ----
    // The control id of the pane of a kind: 0 405, 1 406, 2 407, 3 408, 4 410, 5 409, 6 411,
    // 7 414; 0 for any other kind.
    static int32_t PaneIdOfKind(int32_t kind);
    // Kinds 0, 1, 2 and 7 whose pane the tile has: that pane becomes the tile's active sheet and
    // the bottom ruler's partner. 1; 0 (nothing changed) for another kind or a missing pane.
    int32_t MakePaneCurrent(const DrawHint& hint);
    void SetCurrentPage(const DrawHint& hint) override { static_cast<void>(MakePaneCurrent(hint)); }
    // The active sheet's kind (page 0) when the tile's active sheet is a text pane (405, 406,
    // 407 or 414); else the hint is cleared.
    void GetCurrentPage(DrawHint& hint) override;
    // A device point in the client area: this pane's kind, 1; else 0.
    int32_t PageAtPoint(int32_t x, int32_t y, DrawHint& hint) override;
    // The logical client extent of the pane the hint names (null: this one); empty when the
    // tile has no draft pane of that kind.
    plat::gfx::Size GetPageExtent(const DrawHint* hint) override;
    // A logical point of the pane the hint names (null: this one) as a device point of this
    // pane, and back; 0 when that pane is missing or a conversion fails.
    [[nodiscard]] int32_t PageToDevicePoint(const DrawHint* hint, int32_t x, int32_t y, plat::gfx::Point& out) override;
    [[nodiscard]] int32_t DeviceToPagePoint(const DrawHint* hint, int32_t x, int32_t y, plat::gfx::Point& out) override;
    // This pane's kind.
    void CollectVisiblePages(std::vector<DrawHint>& list) override;

    // ---- settings changes and delayed redraws (draft_sheet_delay.cpp) ----
    // A text sheet: a new zoom (zoom or zoomSpecial of the draft block changed, or zoomSpecial 2,
    // the fit that follows the window) invalidates the window alone, as the plain sheet does;
    // any other change invalidates it with its side columns (InvalidateLogical). 1.
    int32_t OnSettingsChanged(const CTilePacket& old) override;
    // A text sheet repaints with delay, or queues a delayed redraw of, its area as the plain
    // sheet does and then passes the same band on to every other draft pane of the tile (from
    // left 0 across that pane's client width, with a hint of its kind, the hint's page kept); the
    // queued band is first widened by 100 units up and down. The side columns: the plain sheet's.
    int32_t RepaintWithDelay(const plat::gfx::Rect* rect, const DrawHint* hint, int32_t flag) override;
    int32_t QueueDelayedRedraw(const plat::gfx::Rect* rect, const DrawHint* hint) override;
    // A text sheet's delayed pass holds every painting class for a figure change (mask 0x10).
    uint32_t RepaintHeldArea(const plat::gfx::Rect& rect, uint32_t mask) override;

    // Invalidates the rectangle (null, or no hint: the client area) and the same band across
    // the side columns that follow this sheet. A hint for another pane kind does nothing; with
    // one for this pane's kind the band is widened by 100 units up and, unless its bottom is
    // 0x7fffffff (to the end), 100 down.
    void InvalidateLogical(const plat::gfx::Rect* rect, const DrawHint* hint, bool update) override;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    // A resized text sheet that is its tile's active sheet applies its zoom again: a zoom that
    // fits the document's width fits the new width.
    void OnSize() override;
    // Draws the band (draft coordinates) onto the target: the lines of the text. Answers the
    // largest right edge reached.
    virtual int32_t DrawBand(const CDraftBlockCanvas& target, const plat::gfx::Rect& band);
    // The page of the caret, where the search for the band's first page starts; 0 without.
    int32_t CaretPage() const;
    // The caret's page; kNoPage without a caret or before its page is known.
    int32_t CaretPageOrNone() const;
    // Draws the ruled-line objects of the client area again on the window, as the request asks;
    // nothing while painting is suspended (markFlags bit 0x20000) or for a side column.
    void RedrawObjectMarks(const CRuledObjectRequest& request);
    // The drawing of a paint: the band's lines onto a paint context clipped to the device
    // rectangle, with the overlays of a text sheet drawn over them.
    void PaintBand(const DeviceContext* dc, const CViewSettings& settings, const plat::gfx::Rect& logical,
                   const plat::gfx::Rect& device, int32_t offscreen, CSheetPaintOverlays* overlays);
    // Whether the sheet's feedback marks go over a new picture: not in the delayed pass of a
    // request that holds no text back.
    bool MarksDrawnAfterPaint() const;
    // The side columns of the tile that follow this sheet.
    std::vector<CADraftSheetEx*> SideColumns() const;
    // Every other draft pane of the tile, each with the band (null: none) across its client
    // width from left 0 and a hint of its kind (the given hint's page kept).
    template <class Pass>
    void PassToOtherPanes(const plat::gfx::Rect* rect, const DrawHint* hint, Pass pass) const;
    // The row of panes a mark band runs across: the tile's line-number, line-pitch and further
    // column and its main text, their widths added left to right, and where this pane's client
    // area starts in it (0 for a pane outside the row).
    CDraftMarkRow MarkRow() const;

private:
    // ---- the main text's place over a rebuild of the panes (draft_sheet_place.cpp) ----
    // Whether this is the main-text sheet of a tile that restores positions and stays in (or
    // comes to) the draft view.
    bool KeepsReadingPlace() const;
    // The tile's reading memo takes the line at the window's top, the window's start into it
    // (per cent of its height) and whether the caret is in view.
    void RememberReadingPlace();
    // Scrolls to the memo's line and start into it, at the column's left edge.
    void RestoreReadingPlace();
    // The footnote sheet made: the caret's line comes to the window's top when the caret stands
    // in the footnotes and the line is not there already.
    void ShowCaretFootnoteLine();
    // The footnote sheet going: a caret in the footnotes drops its range, and the main text
    // becomes the tile's active sheet when this one was.
    void LeaveFootnotes();

    // The body line pitch (document units) from the first page's style; 0 without one.
    int32_t BodyLinePitch() const;
    // The canvas takes the zoom of the current block through ScaleValue.
    void ApplyDraftZoom();
    // The zoom fit of WheelZoom: ComputeFitRect, then FitScaleToWidth with force, the side
    // columns and the caret following.
    void FitToZoom();
    // The other text sheet of the tile (the footnote sheet for the main one and back); null.
    CADSheetBase* PartnerTextSheet() const;
    // The draft pane a hint names: this one for its own kind or no hint, else the tile's draft
    // pane of that kind; null when there is none.
    CADSheetBase* PaneOfHint(const DrawHint* hint) const;
    bool IsTextSheet() const { return GetPaneKind() == kKindMainText || GetPaneKind() == kKindFootnoteText; }

    int32_t scale_ = 1000;      // the draft factor, per mille
    int32_t scalePitch_ = 0;    // the body line pitch it was computed from
    int32_t widestExtent_ = 0;
};

}  // namespace vlk
