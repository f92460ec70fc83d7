#pragma once
// A pane that shows document content: it owns a canvas, scrolls, can collect update areas
// instead of painting (deferred update), keeps delayed redraw requests (CADelayObject), a paint
// context that may hold an off-screen bitmap. The print-image
// sheet (CVireSheet) and the draft sheets derive from it.
//
// Sheets are windows of the class "VlTileSheet" (class style 11: vertical and horizontal
// redraw, double clicks; no background). The class is registered when the first sheet of the
// process is constructed; a process-wide count of live sheets follows construction and
// destruction. User-interface thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/layout/pages/layout_keys.h"
#include "control/view/feedback/track_shape.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/sheet_text_probe.h"
#include "control/window/sheets/tile_pane.h"
#include "platform/gfx/geometry.h"

namespace plat::win {
class TipControl;
}  // namespace plat::win

namespace vlk {

class CADelayObject;
class CDeferredArea;
class CEditPublic;
class CParaCursor;
class CSheetPaintContext;
struct DeviceContext;
struct MarkHit;

// The window class of the sheets.
inline constexpr char16_t kSheetClassName[] = u"VlTileSheet";
// Style of a sheet window: child, visible, clipping its children.
inline constexpr uint32_t kSheetWindowStyle = 0x52000000;
// The sheet timer of the delayed pass and its period.
inline constexpr uintptr_t kDelayTimerId = 1;
inline constexpr uint32_t kDelayTimerMs = 500;
// The largest per-mille scale a zoom to a width sets.
inline constexpr int32_t kMaxFitScale = 8000;
// ComputeFitRect's answer for the largest-scale zoom at that scale already: no larger zoom.
inline constexpr int32_t kFitPastLargest = 4;
// A one-axis scroll shorter than this many pixels repaints its strip off-screen.
inline constexpr int32_t kDirectPaintDistance = 50;
// The sheet timer of middle-button panning.
inline constexpr uintptr_t kPanTimerId = 6;

// The time between pan steps at a distance (pixels) from the anchor: 300 ms at the anchor,
// 10 ms at 60 pixels, less beyond (300 / 30^(distance / 60)).
double PanInterval(int32_t distance);

class CTileSheet : public CTilePane {
public:
    explicit CTileSheet(CVireViewPacket* packet);
    ~CTileSheet() override;

    // The number of sheets alive in the process.
    static int32_t LiveSheetCount();

    // Sheets scroll there through ScrollToSynced (last argument 1).
    void ScrollTo(int32_t x, int32_t y, int32_t flag) override;

    // ---- virtual operations of the sheets ----
    // A new view packet: the whole window is invalidated; 1.
    int32_t OnSettingsChanged(const CTilePacket& old) override;
    // The current page: nothing on a plain sheet.
    virtual void SetCurrentPage(const DrawHint& hint);
    // Clears the hint on a plain sheet.
    virtual void GetCurrentPage(DrawHint& hint);
    // The page under a device point; a plain sheet clears the hint and answers 1.
    virtual int32_t PageAtPoint(int32_t x, int32_t y, DrawHint& hint);
    // The extent of the hint's page (logical); a plain sheet: the client extent.
    virtual plat::gfx::Size GetPageExtent(const DrawHint* hint);
    // A page-relative logical point to device; a plain sheet converts it as it is.
    [[nodiscard]] virtual int32_t PageToDevicePoint(const DrawHint* hint, int32_t x, int32_t y,
                                                    plat::gfx::Point& out);
    [[nodiscard]] virtual int32_t DeviceToPagePoint(const DrawHint* hint, int32_t x, int32_t y,
                                                    plat::gfx::Point& out);
    // Paints a rectangle (null: the whole client area) on `dc` (null: the sheet's own): with
    // `grow` 1 a device rectangle, whose logical area is grown by a pixel on every side; with 0
    // a logical one, whose device area is one pixel larger at top, right and bottom (PaintRects).
    // `offscreen` 1 draws through a memory bitmap first. A plain sheet invalidates the device
    // area; 1.
    virtual int32_t Paint(const DeviceContext* dc, const plat::gfx::Rect* rect, int32_t grow, int32_t offscreen);
    // The visible pages, each as a hint; nothing on a plain sheet.
    virtual void CollectVisiblePages(std::vector<DrawHint>& list);
    // The line steps in device pixels: the client size divided by the step divisor.
    virtual plat::gfx::Size GetScrollUnits();
    // Scrolls to a clamped target (device units) when it differs from the origin, then lets
    // the other tiles follow while the scroll-follow flag is 1.
    virtual void ScrollToSynced(int32_t x, int32_t y, int32_t c, int32_t d);
    // The fourth paper-relative conversion: a sheet point back to the hint's paper; a plain
    // sheet copies it.
    virtual void SheetToPaperPoint(const DrawHint* hint, plat::gfx::Point point, plat::gfx::Point& out);
    // Moves the canvas origin to (dx, dy) (device units); with flag 1 the window content
    // follows and the uncovered strip is painted (off-screen for a one-axis move shorter than
    // 50 pixels or longer than the client extent).
    virtual void ScrollBy(int32_t dx, int32_t dy, int32_t flag);
    // ScrollTo on every other pane of the tile that serves this sheet.
    virtual void SyncPartnerPanes(int32_t x, int32_t y);
    // ScrollBy then SyncPartnerPanes.
    virtual void ScrollToAndUpdate(int32_t x, int32_t y, int32_t c, int32_t d);
    // Lets the sheets with this sheet's id in the other tiles follow, on the axes the tiles
    // share.
    virtual void SyncOtherTiles(int32_t x, int32_t y);
    // Scrolls on one axis to a place of the document (`index`: a page from 0, or in the draft
    // view's main text a line on the vertical axis), `percent` hundredths of the way through
    // what of it does not fit the window; the other axis keeps its place. Nothing on a plain
    // sheet or for a place that does not exist.
    virtual void ScrollToPaper(int32_t /*index*/, int32_t /*percent*/, bool /*vertical*/) {}
    // Makes the canvas and the window over `rect` in `parent` with control id `id`; 1 when
    // the window exists, 0 when the canvas or the window cannot be made.
    [[nodiscard]] virtual int32_t Create(const plat::gfx::Rect& rect, plat::win::WindowHandle parent, int32_t id);
    // Shows the sheet as the focused one (fourth focus hook) / no longer (third focus hook).
    virtual void Activate();
    virtual void Deactivate();
    // Makes the delay object; a failure leaves the sheet without one (0).
    [[nodiscard]] virtual int32_t CreateDelayObject();
    virtual void DeleteDelayObject();
    // Zooms so that the hint's page rectangle `rect` (logical) fills the client width (at most
    // 8000 per mille) and scrolls to its top-left corner when `force` is set or the scale
    // changed; 1 when anything changed.
    virtual int32_t FitScaleToWidth(const DrawHint* hint, const plat::gfx::Rect& rect, int32_t force);
    // AddDelayRequest without reset and without the timer.
    virtual int32_t AddDelayRequestNow(int32_t type, const plat::gfx::Rect* rect, int32_t value);
    // AddDelayRequest with the timer.
    virtual int32_t AddDelayRequestTimed(int32_t type, const plat::gfx::Rect* rect, int32_t value, int32_t reset);
    // Sets the deferred-update mode; 0 when it was already set.
    virtual int32_t BeginDeferredUpdate();
    // Clears the mode, paints the accumulated area once and deletes the accumulator; 1.
    virtual int32_t EndDeferredUpdate();
    // The vertical line amount: 500 on a plain sheet.
    virtual void RecomputeLineStep();
    // Records a delayed redraw request of `type` (1-6) for the logical `rect` (null: empty)
    // and starts the 500 ms timer when `timer` is set. 1; 0 without a delay object or when the
    // timer cannot be started; -1 for an unknown type (nothing recorded, no current request).
    virtual int32_t AddDelayRequest(int32_t type, const plat::gfx::Rect* rect, int32_t value, int32_t reset,
                                    int32_t timer);
    // The value itself on a plain sheet.
    virtual int32_t ScaleValue(int32_t value);
    // The rectangle a zoom should show; 0 (none) on a plain sheet.
    virtual int32_t ComputeFitRect(DrawHint& hint, plat::gfx::Rect& rect, int32_t flag);
    // Hands the canvas scale to every ruler gauge of the tile.
    virtual void ApplyScaleToRulers();
    // Zooms to what ComputeFitRect asks for after a change; nothing in function mode 12. A fit
    // the sheet cannot zoom to (its answer 4: the largest scale reached) is OnLayoutFailed.
    virtual void RedrawAfterChange(int32_t a);
    // The host is asked to tell the user that the view cannot zoom so (message 0x1010BBA).
    virtual void OnLayoutFailed();
    // Plain sheet: the current block's zoom becomes scale / 10.
    virtual void SetZoomFromScale(int32_t scale);
    // Whether the recorded caret lies wholly in the client area (active sheet only).
    virtual bool IsCaretVisible();
    // The paint context; null when none.
    virtual CSheetPaintContext* GetPaintContext();
    // Makes the paint context over `dc` (null: a client DC of its own); with `offscreen` a
    // memory bitmap covering `rect` (null: the client rectangle); with `attach` the drawing DC
    // is attached to the canvas. Null when a context exists or the bitmap cannot be made.
    virtual CSheetPaintContext* CreatePaintContext(const DeviceContext* dc, int32_t offscreen,
                                                   const plat::gfx::Rect* rect, int32_t attach);
    // The paint context a paint draws through: with `fresh` (a given `dc`, or a paint the kept
    // context may not serve) a new one over `dc` and the device rectangle; else the kept one,
    // made again (on a client DC, over the client area) when there is none, when its off-screen
    // choice differs or when the window's pixels moved since it was made. Null when none can be
    // made.
    CSheetPaintContext* PaintContextFor(const DeviceContext* dc, int32_t offscreen, const plat::gfx::Rect& device,
                                        bool fresh);
    // Detaches and destroys the paint context.
    virtual void ReleasePaintContext();
    virtual bool IsPaintContextAttached();

    // ---- delayed updates and helpers (C2) ----
    // The scroll target (device units) kept within 0 and the document extent (device) less the
    // client size, on each axis; the target itself when the sizes cannot be had.
    virtual plat::gfx::Point ClampScroll(int32_t x, int32_t y);
    // 21000 x 29700 (a sheet without pages).
    virtual plat::gfx::Size GetDocumentExtent();
    // The extent the scroll bars span (GetScrollAxis): the document extent.
    virtual plat::gfx::Size GetScrollExtent();
    // Paper-relative conversions: a rectangle or point of the hint's paper (null: the current
    // one) to the sheet's logical coordinates; a paper-relative object rectangle to device
    // points (empty when it cannot be converted). A plain sheet copies.
    virtual void PaperRectToClient(const DrawHint* hint, const plat::gfx::Rect& rect, plat::gfx::Rect& out);
    virtual void PaperPointToClient(const DrawHint* hint, plat::gfx::Point point, plat::gfx::Point& out);
    virtual void ObjectDeviceRect(const DrawHint* hint, const plat::gfx::Rect& rect, plat::gfx::Rect& out);
    // Hands the pending update rectangle, in logical units, to a type-1 delay request (value
    // 0); 0 when there is none.
    virtual int32_t RepaintUpdateRegion();
    // Focus and mark hooks: knobs of ruled-line objects shown / hidden (markFlags bit 0x2000 in
    // all blocks, then the objects drawn again coloured / uncoloured with their knobs), objects
    // drawn again coloured / uncoloured (nothing on a plain sheet).
    virtual void ShowObjectKnobs();
    virtual void HideObjectKnobs();
    virtual void DrawObjectsColoured(int32_t withLine, int32_t withKnobs);
    virtual void DrawObjectsUncoloured(int32_t withLine, int32_t withKnobs);
    // Paints a paper-relative rectangle of the hint's paper (null: the client area) at once,
    // off-screen, while a type-2 request (with bit 0x40 when `flag` is set) holds its delayed
    // classes for the delayed pass; any pending update region is painted first. 1; 0 without a
    // delay object or for an empty area.
    virtual int32_t RepaintWithDelay(const plat::gfx::Rect* rect, const DrawHint* hint, int32_t flag);
    // Queues a type-3 request (value 1) for a paper-relative rectangle of the hint's paper
    // (null: the client area) without drawing: the result of AddDelayRequestNow; 0 without a
    // delay object or for an empty area.
    virtual int32_t QueueDelayedRedraw(const plat::gfx::Rect* rect, const DrawHint* hint);
    // The delayed pass, run when the delay timer fires: postponed by another 500 ms while the
    // sheet pans or shows a composition; otherwise each request but type 2 with a mask is
    // served by the reactions below in order; what is left comes back 500 ms later, and when
    // nothing is left the requests are cleared and the sheet deactivated.
    virtual void DelayedRequestTimer();
    // Unites a type-3 request's mask and area into the type-1 request and clears its mask.
    virtual void FoldSelectionRequest();
    // For a mask with a bit outside 0x2F82: paints the rectangle (logical) widened by 500 left,
    // 400 up, 400 right and 500 down, cut to the client area; the current request's mask
    // afterwards. An empty rectangle serves the painting classes without drawing.
    virtual uint32_t RepaintHeldArea(const plat::gfx::Rect& rect, uint32_t mask);
    // The print-image and draft sheets' rule before RepaintHeldArea: with mask bit 0x10 (a
    // figure changed) every painting class (0x107D) is held for the repaint, on the current
    // request too. The mask to repaint with.
    uint32_t HoldAllClassesForFigures(uint32_t mask);
    // Bits 0x80 / 0x2000: the tile's ruler gauges are invalidated for the current page; the
    // mask without 0x2380.
    virtual uint32_t UpdateRulerParts(int32_t value, uint32_t mask);
    // Bit 0x2: the tile's footnote sheet (406) is invalidated; the mask without 0x2.
    virtual uint32_t UpdateFootnoteSheet(uint32_t mask);
    // Bit 0x400 with a non-zero value: xvlInputStyleChanged from the value's five low bits;
    // bit 0x800: the edit caret placed again after an edit, the window's update area kept. The
    // mask without 0x400 and 0x800.
    virtual uint32_t ReportEditState(CVireonControl* control, int32_t value, uint32_t mask);
    // Painting's bookkeeping with the painted logical rectangle: in the delayed pass the
    // painting classes leave the current request's mask; in the normal state the rectangle is
    // recorded and the timer started (0 when it cannot be); 0 without a current request or
    // with a mask of 0, else 1.
    virtual int32_t AfterPaintHold(const plat::gfx::Rect& rect);
    // While no timer runs: the request of the type becomes current and its mask is cleared;
    // 1, or 0 when there is none.
    virtual int32_t CancelDelayedRequest(int32_t type);
    // The deferred-update accumulator (null: none). Making it replaces one that exists; 0 when
    // memory runs out (none is left).
    virtual CDeferredArea* GetDeferredAccumulator();
    [[nodiscard]] virtual int32_t CreateDeferredAccumulator(int32_t a, int32_t b);
    virtual void DeleteDeferredAccumulator();
    // Unites a rectangle in the units `a` says (1 device, 0 logical) into the accumulator,
    // converted when its units differ; null makes the whole window the area.
    virtual void AddDeferredArea(const plat::gfx::Rect* rect, int32_t a);
    // Paints the accumulated area once through Paint (EndDeferredUpdate).
    void PaintDeferredArea();
    // A new packet reached the sheet (`old`: the packet before): re-measures and lays the view
    // out again (code 1) or rebuilds it (code 4) as the settings changed; 1 when it acted.
    virtual int32_t ApplyPacketChange(const CTilePacket& old);
    // The view's own re-layout after a settings change (the print-image sheet takes a fixed
    // zoom's scale, its arrangement and its character step again): nothing on a plain sheet.
    virtual void RelayoutView();
    // Moves the area of a moved frame: the page rectangle (logical, of the hint's page) by the
    // delta within the clip (null: the client area) on the window, and paints what it
    // uncovers; with `repaint` the pending update region goes to a delay request first.
    virtual void ScrollFrameArea(const DrawHint* hint, const plat::gfx::Rect& rect, plat::gfx::Size delta,
                                 const plat::gfx::Rect* clip, int32_t repaint);
    // Shows (1) or hides (0) the marks of the active frame's drawing control.
    void ShowFrameControlMarks(int32_t flag);
    // The client rectangle in device and in logical units; false without a window (or a
    // conversion).
    bool ClientAreaDevice(plat::gfx::Rect& out) const;
    bool ClientAreaLogical(plat::gfx::Rect& out);
    // Whether markFlags bit 0x20000 of the current block holds painting back.
    bool IsPaintSuspended() const;
    // While the middle button pans the view, the delayed pass waits.
    bool IsPanning() const { return panning_ != 0; }
    void SetPanning(bool on) { panning_ = on ? 1 : 0; }
    // ---- end of delayed updates and helpers ----

    // ---- scroll into view (B1) ----
    // The scroll distance (device points) that brings a device rectangle into the client area.
    virtual plat::gfx::Point ComputeScrollToShow(const plat::gfx::Rect& rect, int32_t caretDriven);
    // Speeds repeated scrolls up (in-out delta).
    virtual void AccelerateScroll(plat::gfx::Point& delta, int32_t caretDriven);
    // Puts the repeat state back: repeatCount 0, repeatLineKey -1, lineChanged 0.
    virtual void ResetScrollRepeat();
    // The caret's whole line key (kind, number and three words) kept when a caret-driven
    // repeat began; valid while repeatLineKey is not -1.
    CALayoutKey repeatCaretLine;
    // ---- end of scroll into view ----

    // ---- scroll bars (tile_sheet_scroll_bars.cpp) ----
    // WM_HSCROLL / WM_VSCROLL: a scroll code (or the page-jump codes 256 and 257) with the
    // message's 16-bit position and the scroll bar that sent it (0: none). A composition is
    // finished first. Line codes move by GetScrollUnits (vertical ones by scrollStep x 4
    // document units unless scrollStep is -1), page codes and 256 / 257 (vertical only) by the
    // client size, SB_THUMBPOSITION to the bar's 32-bit thumb position (the message's own for a
    // bar that is not ours), the top and bottom codes to the ends of GetScrollAxis; SB_THUMBTRACK
    // never moves the view; SB_ENDSCROLL puts the scroll-repeat state back.
    static constexpr uint32_t kPageJumpBack = 256;
    static constexpr uint32_t kPageJumpOn = 257;
    virtual void OnHScroll(uint32_t code, int32_t position, plat::win::WindowHandle bar);
    virtual void OnVScroll(uint32_t code, int32_t position, plat::win::WindowHandle bar);
    // What a scroll bar shows of one axis: the positions min..max the origins and the client
    // span, the page (the client's extent) and the position (the origin). The origins run from
    // ClampScroll's smallest over the scroll extent; a document shorter than the client gives
    // a range of one page.
    struct ScrollAxis {
        int32_t min = 0;
        int32_t max = 0;
        int32_t page = 0;
        int32_t pos = 0;
    };
    ScrollAxis GetScrollAxis(bool vertical);
    // The scroll bars of the tile's rulers that follow this sheet show it again.
    void SyncScrollBars();
    // ---- end of scroll bars ----

    // ---- the cursor (tile_sheet_cursor.cpp) ----
    // The cursor for a client point, unless another window holds the capture: off the pages the
    // sheet's off-page cursor, the link tip gone; in function mode 5 the point-choosing arrow (107); in mode 13 the cursor of a frame handle under the
    // pointer, else the standard arrow; in mode 6 with one frame selected its handles' cursors
    // (while an operation runs only when it resizes), and the hand over a link field; in the
    // editing modes (1, 4, 7, 9, 14) the arrow over the one selected block, the border (285,
    // 286) and field (288) cursors of the border and field test, else the editing controller's
    // text shape, whose I-beams over the print image take the header (120), footer (121) and
    // vertical-writing (109) forms; in the other modes the controller's shapes. A cursor that
    // cannot be loaded leaves the one shown. The editing controller keeps the border and field
    // test's answer for its next click (an empty one where the test did not run; a field found
    // while the left button is held only when this sheet holds the capture).
    void UpdateCursor(uint32_t flags, plat::gfx::Point point);
    // The cursor for a client point off the pages: the standard arrow here.
    virtual uint32_t OffPageCursor(plat::gfx::Point point);
    // What a left press does after the editing controller had it: nothing here.
    virtual void AfterClick(plat::gfx::Point /*point*/) {}
    // The feedback marks of this sheet that hold a client point on a page, appended to hits;
    // true when any did.
    bool HitTestMarks(plat::gfx::Point point, std::vector<MarkHit>& hits);
    // The best mark hit at a client point when it is a frame handle; an empty hit otherwise.
    MarkHit HandleHitAt(plat::gfx::Point point);
    // The page point the marks are hit-tested at for a client point; nothing off the pages.
    std::optional<CTrackPos> MarkPointAt(plat::gfx::Point point);
    // WM_SETCURSOR: over this sheet the cursor stays as the moves set it (true); over another
    // window the standard arrow, and the link tip goes (false).
    bool OnSetCursor(plat::win::WindowHandle window);
    // Shows a link text in the sheet's tip window beside a client point (the window made on
    // first use); an empty text removes the window.
    void ShowLinkTip(const std::u16string& text, plat::gfx::Point point);
    void RemoveLinkTip();
    const plat::win::TipControl* GetLinkTip() const { return linkTip_.get(); }
    // The text position under a client point, read with the cursor (sheet_text_probe.cpp): the
    // line under the point, or the line above when the point lies less than a pixel below a
    // line's top, and its item; full also gives the ruled grid's column and half-column nearest
    // the point and whether it lies between two lines. The cursor's current line is put back.
    // 1; 0 when no line lies under the point.
    int TextPosAtPoint(CParaCursor& cursor, plat::gfx::Point point, PointTextPos& out, bool full);
    // The border and field test at a client point: a ruled-line border within a pixel of the
    // pointer, else the field under it (its kind, or 72 with the link text of a field with a link
    // target); no answer while status flag 1 or 129 is set.
    PointerTextAnswer BorderOrFieldAt(plat::gfx::Point point);
    // The frame mode over a text area (kinds 2, 3 and 9) outside its point and operation
    // sub-modes: a field with a link target under the pointer shows the hand and its link text;
    // false when none does.
    bool ShowFrameModeFieldLink(CEditPublic& root, plat::gfx::Point point, PointerTextAnswer& tested);
    // The block test: in the editing modes with KeyAssign 1, the pointer over the selected
    // block's mark while one range is selected (or an open range and no listed ranges), the
    // caret's range mode off.
    bool IsOverSelectedBlock(plat::gfx::Point point);
    // ---- end of the cursor ----

private:
    // UpdateCursor's choice; the border and field test's answer when it ran.
    void ChooseCursor(CEditPublic& root, plat::gfx::Point point, PointerTextAnswer& tested);

public:

    // ---- drag auto-scroll (tile_sheet_auto_scroll.cpp) ----
    // Drag flags: auto-scroll only along (0x04) or only across (0x08) the writing direction of
    // the text at the caret.
    static constexpr uint32_t kAutoScrollAlong = 0x04;
    static constexpr uint32_t kAutoScrollAcross = 0x08;
    // Added while a frame resize or a duplication runs in the frame mode: no scrolling past the
    // edges of the caret's page.
    static constexpr uint32_t kAutoScrollOnPage = 0x20;
    // The timers of auto-scroll: their ids are the directions.
    static constexpr uintptr_t kAutoScrollUp = 2;
    static constexpr uintptr_t kAutoScrollDown = 3;
    static constexpr uintptr_t kAutoScrollLeft = 4;
    static constexpr uintptr_t kAutoScrollRight = 5;
    // A move of a drag at a client point with the drag flags, to which the frame mode's page
    // limit and the caret's movement rule word (its line, item and page bits) are added. Past
    // the client area inset by 8 pixels (right, left, top, bottom tested in this order) the
    // direction's timer runs: every 200 ms below a distance of 8, 100 ms to 15, 50 ms from 16
    // on, the distance measured from the inset edge on the right and bottom and from the client
    // edge on the left and top. A refused direction stops the timer; a point inside the inset
    // area leaves it running.
    void AutoScrollTrack(int32_t x, int32_t y, uint32_t flags);
    // The timer of a direction at a distance from the edge, with the drag flags (a window
    // beside the sheet scrolls it across the lines only): a refused direction stops the timer;
    // the running one is kept when direction and interval stay.
    void AutoScrollToward(uintptr_t direction, int64_t distance, uint32_t flags);
    void StopAutoScroll();
    // Whether the drag flags let the view scroll in a direction (2-5).
    bool CanAutoScroll(uintptr_t direction);
    // Whether the edge of the caret's page toward the direction already lies inside the client
    // area inset by 8 pixels.
    bool CaretPageEdgeShown(CEditPublic& root, uintptr_t direction);
    // One timer step: the drag follows the pointer (kept inside the client area) when it lies on
    // a page, the view moves a line step (GetScrollUnits) in the direction, and the timer stops
    // once the view no longer moves, the direction is refused or no drag of the left button
    // runs. A ruler marker's drag is such a drag: its marker follows the view instead.
    void AutoScrollStep(uintptr_t direction);
    uintptr_t GetAutoScrollTimer() const { return autoScrollTimer_; }
    uint32_t GetAutoScrollInterval() const { return autoScrollInterval_; }
    // ---- end of drag auto-scroll ----

    // ---- the mouse wheel (tile_sheet_wheel.cpp) ----
    // A wheel message (its key flags and signed delta, 120 a notch away from the user): turns
    // the wheel unless a window holds the mouse capture, the control has no host session or
    // Shift is held. 1.
    int32_t OnWheel(uint32_t keyFlags, int16_t delta);
    // The delta goes into the wheel accumulator with its sign reversed; once that holds a whole
    // notch, Ctrl zooms (WheelZoom) and otherwise the view scrolls (WheelScroll), and only the
    // part of a notch is kept.
    void TurnWheel(uint32_t keyFlags, int16_t delta);
    // A sheet without a wheel zoom or scroll of its own does nothing.
    virtual void WheelZoom() {}
    virtual void WheelScroll() {}
    // Wheel distance not scrolled yet (120 a notch), negative when the wheel turned away from
    // the user.
    int16_t GetWheelAccumulator() const { return wheelAccumulator_; }
    // ---- end of the mouse wheel ----

    // ---- middle-button panning (tile_sheet_pan.cpp) ----
    // The middle button pressed at a client point: starts panning unless this sheet holds the
    // mouse capture or the control has no host session.
    void OnMButtonDown(plat::gfx::Point point);
    // The sheet's tile becomes the active one and panning starts with the point as the anchor.
    void StartPanning(plat::gfx::Point point);
    // A move while panning: with the middle button held the sheet takes the capture and, unless
    // the pan timer runs, shows the pan mark and steps once; without it panning ends.
    void OnPanMove(uint32_t keyFlags, plat::gfx::Point point);
    // Ends panning: the pan timer stops, the pan mark goes and the capture is let go.
    void EndPanning();
    // One pan step toward the point: the pan cursor for it; nothing more within 4 pixels of the
    // anchor; else the view moves by a pixel with the next step after PanInterval, or, when a
    // step took longer than that, by as many pixels as that time makes (at most the client's
    // height) with the next step after 10 ms.
    void PanStep(plat::gfx::Point point);
    // The axis the sheet pans along; a sheet without panning of its own has none.
    enum class PanAxis { kNone, kVertical, kHorizontal };
    virtual PanAxis GetPanAxis() const { return PanAxis::kNone; }
    // Along that axis: the pointer's distance from the anchor; a move by `amount` pixels toward
    // the pointer's side; the cursor that shows the way (292 across or 295 within 4 pixels of
    // the anchor, 291 left, 296 right, 293 up, 294 down). Without an axis: no distance, no move,
    // no cursor.
    int32_t PanDistance(plat::gfx::Point point) const;
    void PanScrollBy(plat::gfx::Point point, int32_t amount);
    uint32_t GetPanCursorId(plat::gfx::Point point) const;
    plat::gfx::Point GetPanAnchor() const { return panAnchor_; }
    bool IsPanTimerRunning() const { return panTimerId_ != 0; }
    // The mark at the anchor (pan_mark.h) while panning: shown by the first move with the
    // middle button held, taken away when panning ends; a pan step takes it away while the view
    // moves and draws it again after. ShowPanMark draws it only when not shown, HidePanMark only
    // when shown.
    void ShowPanMark();
    void HidePanMark();
    bool IsPanMarkShown() const { return panMarkShown_ != 0; }
    // The mark's bitmap: 289 for panning up and down, 290 left and right, 0 without an axis.
    uint32_t GetPanMarkBitmapId() const;
    // ---- end of middle-button panning ----
    // ---- end of virtual operations of the sheets ----

    // ---- files dropped from the shell (tile_sheet_drop_files.cpp) ----
    // WM_DROPFILES: nothing (the drop let go) in function modes 9 and 11; other modes switch to
    // the editing mode 1 first. On the control's active sheet, a drop on the text moves the caret
    // to the drop point (a step of the macro being recorded). Files are not inserted here as
    // embedded objects: the drop goes on to the control window, which reports it to the host.
    void OnDropFiles(uintptr_t drop);
    // Whether the sheet takes dropped files: on when made, unless the document disapproves of
    // editing.
    void AcceptDroppedFiles(bool accept);
    // ---- end of files dropped from the shell ----

    // Caret protection while painting, scrolling and zooming. They do not look at the caret's
    // shown flag; callers pair them. Each acts only on the active sheet.
    void HideSheetCaret();
    void ShowSheetCaret();
    void MoveSheetCaret(plat::gfx::Point device);
    // Places the edit caret again with this sheet's drawing switched off (while the control's
    // window is visible), then invalidates the sheet.
    void RepositionCaretWithoutRedraw();

    CADelayObject* GetDelayObject() const { return delayObject_.get(); }
    bool IsDeferredUpdate() const { return deferredMode_ != 0; }
    bool IsActive() const { return active_ != 0; }

    // The scroll-repeat state (scrolling into view and the scroll messages use it).
    int32_t repeatCount = 0;
    int32_t repeatDir = 0;
    int32_t scrollStep = 500;  // -1: none
    int32_t repeatLineKey = -1;
    int32_t lineChanged = 0;
    // 1: a scroll lets the other tiles' sheets follow.
    int32_t scrollFollow = 1;
    // GetScrollUnits divides the client size by it.
    int32_t stepDivisor = 4;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    // The logical and the device rectangle of a paint request (Paint's rect and grow); false
    // when they cannot be converted.
    bool PaintRects(const plat::gfx::Rect* rect, int32_t grow, plat::gfx::Rect& logical, plat::gfx::Rect& device);
    // WM_SIZE after the default handling: the delay timer stops and the paint context goes
    // (the print-image sheet adds its own steps).
    virtual void OnSize();
    // The corners of a rectangle of the hint's page in device points, normalised; false when
    // they cannot be converted.
    bool PageRectToDevice(const DrawHint* hint, const plat::gfx::Rect& rect, plat::gfx::Rect& out);
    // Scrolls the device rectangle by the delta within the clip on a client DC and paints what
    // it uncovers, grown by `stripGrowth` pixels up and down, at once (the pending update region
    // first with `repaint`); the caret stays hidden meanwhile.
    void ScrollOnWindow(const plat::gfx::Rect& area, plat::gfx::Point delta, const plat::gfx::Rect& clip,
                        int32_t repaint, int32_t stripGrowth);
    // ScrollToPaper's move to a logical span of the sheet: its edge on the axis comes to the
    // window's edge when the window holds it on that axis, else that edge plus `percent`
    // hundredths of the part that does not fit.
    void ScrollToSpan(const plat::gfx::Rect& logical, int32_t percent, bool vertical);

    std::unique_ptr<CADelayObject> delayObject_;
    int32_t deferredMode_ = 0;
    int32_t active_ = 0;
    std::unique_ptr<CSheetPaintContext> paintContext_;
    int32_t paintContextAttached_ = 0;

    // ---- delayed updates and helpers (C2): fields ----
    struct DeferredAreaDelete {
        void operator()(CDeferredArea* area) const;
    };
    std::unique_ptr<CDeferredArea, DeferredAreaDelete> deferredArea_;
    int32_t panning_ = 0;
    // ---- end of delayed updates and helpers: fields ----
    int16_t wheelAccumulator_ = 0;
    plat::gfx::Point panAnchor_;
    uintptr_t panTimerId_ = 0;
    uint32_t panStepTime_ = 0;  // milliseconds the last pan step took
    int32_t panMarkShown_ = 0;
    uintptr_t autoScrollTimer_ = 0;
    uint32_t autoScrollInterval_ = 0;
    uint32_t dragFlags_ = 0;
    std::unique_ptr<plat::win::TipControl> linkTip_;
};

}  // namespace vlk
