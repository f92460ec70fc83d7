#pragma once
// The ruler gauge of a tile: the horizontal ruler (400) above the sheet and the vertical rulers
// (402, and 424 beside the footnotes) to its left. It keeps a small model of what it shows for
// the caret: the scale in the pane's ruler unit, the bands of the page body and of the caret's
// text area in ruler pixels, and the markers of the caret's paragraph (indents, tab stops, the
// table's columns or rows, the area's margins). The model follows the caret, scrolls, resizes
// and edits; the markers are dragged with the mouse (vire_ruler_gauge_mouse.cpp): a dropped
// indent marker changes the paragraph's indents, a column marker the table's edge
// (ruler_columns.h), a margin marker the page layout or the layout box behind it
// (ruler_margin_drop.h), each in one undo step; vire_ruler_gauge_paint.cpp paints it.
//
// In the draft view the horizontal gauge counts along the draft column and the vertical one is
// the column of the followed text's lines with its selection bar (vire_ruler_gauge_lines.cpp).

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/ruler_caret_paragraph.h"
#include "control/window/sheets/line_selection_strip.h"
#include "control/window/sheets/ruler_columns.h"
#include "control/window/sheets/ruler_margin_drop.h"
#include "control/window/sheets/ruler_markers.h"
#include "control/window/sheets/ruler_pixels.h"
#include "control/window/sheets/ruler_scale.h"
#include "control/window/sheets/tile_pane.h"

namespace vlk {

class CEditPublic;
class CRulerUnitButton;
class CTileSheet;

// Where the ruler's pixels and the page meet: bands along the ruler in ruler client pixels.
struct RulerBands {
    DrawHint page;             // the followed sheet's page the bands were read through
    int32_t pageStart = 0;     // the page (the draft column), where the window does not cut it
    int32_t pageEnd = 0;
    int32_t visibleStart = 0;  // the visible part of the page
    int32_t visibleEnd = 0;
    int32_t bodyStart = 0;     // the page body (the scale's zero point lies at its start)
    int32_t bodyEnd = 0;
    int32_t areaStart = 0;     // the caret's text area
    int32_t areaEnd = 0;
    friend bool operator==(const RulerBands&, const RulerBands&) = default;
};

class CVireRulerGauge : public CTilePane {
public:
    // The unit button's width at the horizontal ruler's right end, and its control id.
    static constexpr int32_t kUnitButtonWidth = 28;
    static constexpr int32_t kUnitButtonId = 100;
    // Hit codes the control asks for.
    static constexpr int32_t kHitUnitButton = 23;
    static constexpr int32_t kHitIndent = 41;
    static constexpr int32_t kHitTab = 42;
    static constexpr int32_t kHitColumn = 43;
    static constexpr int32_t kHitHorizontal = 11;
    static constexpr int32_t kHitVertical = 12;
    static constexpr int32_t kHitDraftVertical = 13;

    CVireRulerGauge(CVireViewPacket* packet, bool vertical);
    ~CVireRulerGauge() override;

    bool IsVertical() const { return vertical_; }
    // True while a marker drag is in progress.
    bool IsDragging() const { return drag_.kind != ruler_marker::kNone; }
    // Ends a drag or a selection by lines in progress without dropping it: its images are erased
    // and the capture released.
    void CancelDrag();
    // Reads the followed sheet and the caret again and repaints the whole ruler.
    void Refresh(int32_t hint, int32_t offset, int32_t whole);
    // Before the followed sheet paints: takes the images of a marker drag off the screen.
    void HideDragImages();
    // After the followed sheet painted or scrolled: the marker of a drag snapped again at the
    // pointer and its images drawn there (while the pointer is over the ruler).
    void RedrawDragImages();
    // Shift went down or up during a drag: a column drag switches between moving the edges
    // after the grabbed one along and moving the grabbed edge alone.
    void SetShiftState(bool down);
    // The editing controller starts a column drag from a ruled-line border of the sheet: at the
    // point (screen coordinates) along the ruler, the column marker there is grabbed as by a
    // press on it (with Shift the edge moves alone), the border's cursor (285 on the horizontal
    // ruler, 286 on a vertical one) showing. 0 when no column marker stands there, a drag runs or
    // the drag is refused.
    int32_t StartColumnDrag(bool shift, plat::gfx::Point screen);

    // ---- pane operations ----
    // The ruler unit, the scale or the mark flags changed: recompute and repaint.
    int32_t OnSettingsChanged(const CTilePacket& old) override;
    // The model is read again; when anything it shows changed (or before the first paint) the
    // whole ruler is invalidated, else on the draft view's vertical ruler the band of `rect`
    // (layout units of the followed sheet's page `hint`, null: the sheet's own), the whole
    // ruler without one. Updated at once with `update`.
    void InvalidateLogical(const plat::gfx::Rect* rect, const DrawHint* hint, bool update) override;
    // The followed sheet scrolled: a shift along the ruler moves the ruler's pixels (less the
    // unit button) with the sheet's and paints only the strip they uncover, or all of them when
    // the caret's page changed; a marker that did not move with them is drawn again. A ruler with
    // a repaint pending, not yet painted or about to be sized anew is invalidated whole.
    void ScrollTo(int32_t x, int32_t y, int32_t flag) override;

    // The caret moved: the model follows it, repainting what changed. 1 when anything changed.
    int32_t FollowCaret();
    // The followed sheet's zoom pair: a new pair is taken by the canvas, the scale and bands
    // are recomputed and the ruler repainted at once (1); the same pair changes nothing (0).
    int32_t SetScale(int32_t x, int32_t y);

    // ---- what the control and the tests ask ----
    // Markers of a kind: 0 while the control records a macro; indents and tabs only when the
    // caret text runs along the ruler; margins only in the print-image view.
    int32_t CountMarkers(int32_t kind) const;
    // A copy of the marker of a kind at an index; false for none.
    bool GetMarker(int32_t kind, int32_t index, CRulerMarker& out) const;
    // The area the control reads under a client point (the hit codes above).
    int32_t HitCode(plat::gfx::Point point) const;
    const CRulerScale& GetScale() const { return scale_; }
    const RulerBands& GetBands() const { return bands_; }
    // Where the caret mark stands along the ruler (the caret's point in the active sheet, inside
    // the area's band); none while the view hides it or the caret is elsewhere.
    std::optional<int32_t> GetCaretMark() const { return caretMark_; }
    int32_t GetDragKind() const { return drag_.kind; }
    // The horizontal ruler's unit button, looked up by its id; none once its window is gone.
    CRulerUnitButton* GetUnitButton() const;
    // The ruler pixel of an offset along the ruler from the caret area's origin; none when the
    // followed sheet cannot convert it.
    std::optional<int32_t> OffsetToPixel(int32_t offset) const;
    // The offset from the caret area's origin of a ruler pixel; none as above.
    std::optional<int32_t> PixelToOffset(int32_t pixel) const;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;

private:
    struct DragState {
        int32_t kind = ruler_marker::kNone;
        int32_t index = -1;
        CRulerMarker marker;                  // the grabbed marker, moved by the drag
        std::vector<CRulerMarker> linked;     // the markers moving along with it
        int32_t linkedKind = ruler_marker::kNone;
        plat::gfx::Point grabOffset;          // the pointer's offset from the marker's point
        int32_t limitStart = 0;               // offsets the marker may not leave
        int32_t limitEnd = 0;
        bool imagesShown = false;
        // A column drag: the table axis, the column or row it started on, whether the grabbed
        // edge moves alone (Shift), and the limits of the other Shift state once read.
        RulerTableAxis axis = RulerTableAxis::kAlongRow;
        int32_t startNumber = 0;
        bool alone = false;
        std::optional<std::pair<int32_t, int32_t>> otherLimits;
        plat::gfx::Point pointer;  // where the pointer last stood over the ruler
    };

    // ---- model (vire_ruler_gauge.cpp) ----
    CTileSheet* FollowedSheet() const;
    CEditPublic* EditRoot() const;
    bool IsDraftView() const;
    bool IsMacroRecording() const;
    // The caret text runs along the ruler: in the draft view every text runs along the
    // horizontal ruler.
    bool DirectionMatches() const;
    // The page coordinate along the ruler from which marker offsets count: the caret area's
    // start, in the draft view the start of the draft column (0).
    int32_t AreaOrigin() const;
    // The caret area's extent along its lines (the draft view) or along the ruler.
    int32_t AreaExtent() const;
    int32_t RulerUnit() const;
    int32_t ClientLength() const;  // along the ruler, less the unit button
    // Reads the caret, the scale, the bands and the markers; true when anything changed.
    bool UpdateModel();
    bool UpdateScale();
    bool UpdateBands();
    // The page body's edges along the ruler (page coordinates): across the caret text's lines
    // the page body's own, along them the caret area's; the area's without a page frame.
    std::pair<int32_t, int32_t> BodyEdges() const;
    // The caret mark's place anew; true when it moved.
    bool UpdateCaretMark();
    void PlaceMarkers();
    void PlaceMarker(CRulerMarker& marker) const;
    std::optional<int32_t> PagePointToPixel(int32_t along) const;
    // The ruler pixel along it of a point of the sheet's page `hint`; none when the sheet
    // cannot convert it.
    std::optional<int32_t> SheetPointToPixel(CTileSheet& sheet, const DrawHint& hint, int32_t x, int32_t y) const;
    // The page of the followed sheet that the gauge's conversions go through.
    DrawHint FollowedHint(CTileSheet& sheet) const;
    void CreateUnitButton();
    void PlaceUnitButton();

    // ---- mouse (vire_ruler_gauge_mouse.cpp) ----
    void OnMouseMove(plat::gfx::Point point, uintptr_t keys);
    void OnLButtonDown(plat::gfx::Point point, uintptr_t keys);
    void OnLButtonUp(plat::gfx::Point point, uintptr_t keys);
    void OnLButtonDblClk(plat::gfx::Point point, uintptr_t keys);
    // The draft view's vertical ruler is a selection bar right of its line marks (x above 20):
    // there the mouse selects the followed text's lines (line_selection_strip.h).
    bool InSelectionBar(plat::gfx::Point point) const;
    LineStripSite SelectionBarSite() const;
    void OnRButtonDown(plat::gfx::Point point);
    bool DragRefused(int32_t kind) const;
    RulerHit HoverAt(plat::gfx::Point point) const;
    void StartDrag(const RulerHit& hit, plat::gfx::Point point, uintptr_t keys);
    void MoveDrag(plat::gfx::Point point);
    void SnapDrag(plat::gfx::Point point);
    // A column marker dragged to an offset: it lands on a column or row edge inside the limits,
    // the edges moving along by as many places.
    void SnapColumnDrag(int32_t offset);
    // Whether the drag images are drawn for a pointer there (over the ruler, one pixel of slack
    // after its ends).
    bool ImagesFit(plat::gfx::Point point) const;
    void ApplyIndents();
    // The drop of a column marker: the table's edge moved through the ruled-line service.
    void ApplyColumns(bool keepRightEnds);
    // The table axis of the caret: along its row when its text runs along the ruler.
    RulerTableAxis TableAxis() const;
    // A column drag's limits in its Shift state.
    std::pair<int32_t, int32_t> ColumnLimits(const CRulerMarker& grabbed, bool alone) const;
    // The markers after the grabbed column marker, which move along without Shift.
    std::vector<CRulerMarker> FollowingColumns(int32_t index) const;
    // A column drag shows the column or row it has reached on the bottom ruler and in the tip.
    void ShowColumnReached() const;
    // A column drag ends: the bottom ruler shows the caret's place again, the tip goes.
    void EndColumnShow() const;
    // Auto-scroll of the followed sheet while a drag runs against the ruler's ends: true when
    // the move is the scroll's (the marker waits), false when the point is inside.
    bool AutoScrollDrag(plat::gfx::Point point);
    void StopDragScroll() const;
    // The drop of a margin marker: the page's margin at the marker's place, the pages laid out
    // again from the caret's page; a refused layout asks the host (message 0x10117A3).
    void ApplyMargin();
    // The limits of a drag of a kind, offsets from the caret area's origin.
    std::pair<int32_t, int32_t> DragLimits(int32_t kind) const;
    // Whether a margin marker of a kind stands on a page margin that a drop may change.
    bool IsDraggableMargin(int32_t kind) const;
    void ShowCursorFor(const RulerHit& hit, plat::gfx::Point point) const;
    // Inverts the drag images (and the drag line over the sheet) where they stand.
    void InvertDragImages();
    void InvertImagesOf(const DragState& drag) const;

    // The band along the ruler of a layout rectangle (full width across), cut to the client
    // area; none off the ruler or when the followed sheet cannot convert it.
    std::optional<plat::gfx::Rect> LogicalBand(const plat::gfx::Rect& rect, const DrawHint* hint) const;

    // ---- painting (vire_ruler_gauge_paint.cpp) ----
    void OnPaint();
    // The background, the scale and the markers (the draft view's vertical ruler: its column of
    // lines) over the client area, or over `part` alone (PaintPart, whose device is clipped to
    // it); the caret mark is not drawn.
    void PaintRuler(plat::gfx::Device& device, const plat::gfx::Rect* part);
    void PaintPart(const plat::gfx::Rect& rect);
    // The ruler titles beside the horizontal ruler repaint their right ends at once.
    void RefreshTitleEdges() const;
    // The caret mark is inverted where it stands (Show) or inverted back (Hide); it is shown at
    // most once.
    void HideCaretMark();
    void ShowCaretMark();
    plat::gfx::Rect CaretMarkRect(int32_t along, const plat::gfx::Rect& client) const;
    // The draft view's vertical ruler: the column of the followed text's lines, a tick at each
    // line's bottom and the marks of its lines (vire_ruler_gauge_lines.cpp).
    void PaintLineColumn(plat::gfx::Device& device, const RulerColours& colours, plat::gfx::Colour strip);
    // The followed text and the lines of it the followed draft sheet shows; false without.
    bool LineColumnLines(uint16_t& textId, int32_t& first, int32_t& last) const;
    // The row edges of the tables among those lines (ruler_columns.h).
    std::vector<CRulerMarker> LineColumnRowEdges() const;

    bool vertical_;
    CRulerScale scale_;
    RulerBands bands_;
    bool hasCaret_ = false;
    RulerCaretPlace place_;
    RulerParagraph paragraph_;
    std::optional<RulerPageFrame> frame_;  // the caret's page, for the body text
    std::optional<RulerBoxFrame> box_;     // the layout box around the caret's text
    std::vector<CRulerMarker> tableColumns_;  // the column markers as read for the caret
    RulerMarkerSet markers_;
    DragState drag_;
    std::optional<int32_t> caretMark_;
    std::optional<int32_t> caretShown_;  // where the caret mark stands inverted on the pixels
    std::pair<int32_t, int32_t> zoomPair_{0, 0};  // the followed sheet's scale pair last given
    bool painted_ = false;
    CLineSelectionStrip selectionBar_;
};

// The tile's ruler gauges whose marker drag runs: vertical (402), horizontal (400), then with
// `withFootnotes` the footnotes' vertical one (424); none for a null tile.
std::vector<CVireRulerGauge*> DraggingRulerGauges(const CTileChild* tile, bool withFootnotes);

// The ruler gauges of a tile (400 and 402) follow the caret; nothing for a null tile.
void FollowCaretOnRulers(CTileChild* tile);

}  // namespace vlk
