#pragma once
// The print-image sheet (control id 404): the document's papers on one large surface in logical
// units, placed by the page arrangement (rows, or right-to-left columns for vertical writing),
// painted through the layout manager. Device coordinates are the sheet's client pixels; the
// canvas origin is the device position of the surface's logical (0, 0) scrolled away.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/view/panes/page_arrangement.h"
#include "control/window/sheets/tile_sheet.h"

namespace vlk {

class CScrollBarRuler;
class CSheetBitmap;
class CSheetPaintOverlays;

// The control id of the print-image sheet.
inline constexpr int32_t kImageSheetId = 404;

// Deletes a paper picture of the bitmap cache.
struct SheetBitmapDelete {
    void operator()(CSheetBitmap* bitmap) const;
};
using SheetBitmapPtr = std::unique_ptr<CSheetBitmap, SheetBitmapDelete>;

class CVireSheet : public CTileSheet {
public:
    explicit CVireSheet(CVireViewPacket* packet);
    ~CVireSheet() override;

    // Makes the page arrangement, the window (through CTileSheet::Create), the delay object,
    // and places the view. 1 when the window exists; 0 when the
    // arrangement, the canvas or the window cannot be made.
    [[nodiscard]] int32_t Create(const plat::gfx::Rect& rect, plat::win::WindowHandle parent, int32_t id) override;

    // The page operations over the arrangement.
    void SetCurrentPage(const DrawHint& hint) override;
    void GetCurrentPage(DrawHint& hint) override;
    // The paper under a device point: 1 when a paper holds it; the hint gets the nearest paper
    // of the row in any case.
    int32_t PageAtPoint(int32_t x, int32_t y, DrawHint& hint) override;
    // Width and height of the hint's paper (the current one without a hint); empty when the
    // paper is not found.
    plat::gfx::Size GetPageExtent(const DrawHint* hint) override;
    // A point of the hint's paper (logical, paper-relative) to device points; 0 when the paper
    // is not found.
    [[nodiscard]] int32_t PageToDevicePoint(const DrawHint* hint, int32_t x, int32_t y, plat::gfx::Point& out) override;
    [[nodiscard]] int32_t DeviceToPagePoint(const DrawHint* hint, int32_t x, int32_t y, plat::gfx::Point& out) override;
    // The papers that reach into the client area, as hints {0, paper}, ascending.
    void CollectVisiblePages(std::vector<DrawHint>& list) override;
    // The papers that reach into a device rectangle of the client grown by a pixel on each side
    // (so that no rounding leaves one out), ascending; false, with none, when the sheet has no
    // arrangement or the rectangle does not convert.
    bool CollectPapersNear(const plat::gfx::Rect& device, std::vector<int32_t>& papers);
    // A sheet point (logical) to the hint's paper.
    void SheetToPaperPoint(const DrawHint* hint, plat::gfx::Point point, plat::gfx::Point& out) override;
    // Empties the bitmap cache when needed, then scrolls (with the window content unless
    // markFlags bit 0x20000 is set) and lets the partner panes follow.
    void ScrollToAndUpdate(int32_t x, int32_t y, int32_t c, int32_t d) override;
    // The target origin (device units) kept inside the arrangement's extent.
    plat::gfx::Point ClampScroll(int32_t x, int32_t y) override;
    // The arrangement's width and rows extent (exchanged for the column form).
    plat::gfx::Size GetDocumentExtent() override;
    // The scroll bars span the papers the layout has made, their rows built for it: the
    // document extent once the rows reach the last of them.
    plat::gfx::Size GetScrollExtent() override;
    // scrollStep: -1 for vertical writing, else the body's paragraph pitch plus its line gap.
    void RecomputeLineStep() override;
    // A zoom scale corrected for the character step: 500 x c x scale / d, where c and d are
    // the device sizes of one and of 500 character steps at `scale`.
    int32_t ScaleValue(int32_t scale) override;
    // The paper-relative rectangle the zoom code of the current block asks to show; the result
    // code (0 none, 1 a rectangle, 2-4 the answers of the free and the largest zoom without a rectangle).
    int32_t ComputeFitRect(DrawHint& hint, plat::gfx::Rect& rect, int32_t flag) override;
    // The current block's zoom from a scale (nothing for the free and fixed codes).
    void SetZoomFromScale(int32_t scale) override;
    // The host is told, and the largest-scale zoom code gives way to the free zoom.
    void OnLayoutFailed() override;
    // ---- the wheel (vire_sheet_wheel.cpp) ----
    // Ctrl+wheel, but not while a zoom frame is drawn: the zoom steps by 20 percent (up when
    // the wheel turned away from the user) within 25..800; a change becomes the current block's
    // free zoom, the view fitted to it.
    void WheelZoom() override;
    // The wheel: the system's lines a notch (one more for each further whole notch) of
    // character steps along the flow of the papers, down (right to left for papers side by
    // side) when the wheel turned toward the user; a paper at a time when the system pages.
    void WheelScroll() override;
    // A composition is finished, then the view moves by the current paper and the gap between
    // papers along their flow (ScrollAlongFlow).
    void PageStep(bool forward);
    // ---- scroll bars (vire_sheet_scroll_bars.cpp) ----
    // On the axis along which the papers flow, a thumb of the ruler's bar names the page under
    // it in the ruler's page tip (SB_THUMBTRACK and SB_THUMBPOSITION; SB_ENDSCROLL takes the tip
    // away), and the page-jump codes 256 and 257 step a paper back and on (PageStep). The rest
    // is the plain sheet's handling.
    void OnHScroll(uint32_t code, int32_t position, plat::win::WindowHandle bar) override;
    void OnVScroll(uint32_t code, int32_t position, plat::win::WindowHandle bar) override;
    // The first page (from 0) of the first paper the view would show with its origin on the
    // axis at `origin` (device units); 0 when it shows none.
    int32_t PageAtOrigin(bool vertical, int32_t origin);
    // Scrolls on one axis to the paper of a page (from 0): the origin goes to the paper's top
    // (vertical) or left edge when the client area is at least as large as the paper on that
    // axis, else to that edge plus `percent` hundredths of the part of the paper that does not
    // fit; the other axis keeps its place. Nothing for a page without a paper.
    void ScrollToPaper(int32_t page, int32_t percent, bool vertical) override;
    // Panning runs along the flow of the papers (across for papers side by side).
    PanAxis GetPanAxis() const override;

    // The character step: the body's scaled character size plus its scaled pitch; 1 when it
    // did not change.
    int32_t RecomputeCharStep();
    // The arrangement from the view settings, built to the current page; 1 when it changed.
    int32_t UpdateArrangement();
    // The paper the view centred on `point` (logical) regards as current.
    int32_t ChooseCurrentPage(plat::gfx::Point point);
    // Scrolls to the tile's remembered position (only while the position memo is enabled).
    void ScrollToInitialPosition();
    // The paper's rectangle shrunk by its page margins on the kept sides; false when the paper
    // is not found.
    bool GetPaperBodyRect(int32_t paper, CALayoutRect& out);

    CPageArrangement* GetPageArrangement() const { return arrangement_.get(); }
    int32_t GetCurrentPageIndex() const { return currentPage_; }
    bool IsCreated() const { return created_ != 0; }
    int32_t GetCharStep() const { return charStep_; }
    bool IsPaintEnabled() const { return paintEnabled_ != 0; }
    // Cleared: the next WM_PAINT draws nothing and sets the flag again.
    void SetPaintEnabled(bool on) { paintEnabled_ = on ? 1 : 0; }
    bool IsPositionMemoEnabled() const { return positionMemoEnabled_ != 0; }
    void SetPositionMemoEnabled(bool on) { positionMemoEnabled_ = on ? 1 : 0; }
    bool IsCacheDisabled() const { return cacheDisabled_ != 0; }
    void SetCacheDisabled(bool on) { cacheDisabled_ = on ? 1 : 0; }

    // ---- painting (D1) ----
    // Paints a device rectangle of the papers.
    int32_t Paint(const DeviceContext* dc, const plat::gfx::Rect* rect, int32_t grow, int32_t offscreen) override;
    // Deletes every paper picture of the cache.
    void EmptyBitmapCache();
    // The cached picture whose key is y (pages flowing horizontally) or x; null when none or
    // while the cache is disabled.
    CSheetBitmap* FindPaperBitmap(int32_t x, int32_t y);
    // Makes and appends a picture for the key and size; null on failure.
    CSheetBitmap* AddPaperBitmap(const DeviceContext& reference, int32_t x, int32_t y, plat::gfx::Size size);
    const std::vector<SheetBitmapPtr>& GetBitmapCache() const { return bitmapCache_; }
    // Deletes the pictures whose key is not in the list.
    void KeepPaperBitmaps(const std::vector<int32_t>& keys);

private:
    // The ruler's page tip for a thumb code of its bar: the page at the bar's thumb position.
    void ShowThumbPage(CScrollBarRuler& ruler, uint32_t code, int32_t position, plat::win::WindowHandle bar,
                       bool vertical);
    // The view moves by a logical length along the flow of the papers: on (down, or to the left
    // for papers side by side) when forward, else back.
    void ScrollAlongFlow(int32_t length, bool forward);
    // The drawing steps of a paint over the two rectangles, with the settings copy; what draws
    // over the picture goes over it afterwards.
    void PaintArea(const DeviceContext* dc, CViewSettings& copy, const plat::gfx::Rect& logical,
                   const plat::gfx::Rect& device, int32_t grow, int32_t offscreen, int32_t delayState, uint32_t mask,
                   CSheetPaintOverlays& overlays);

public:
    // ---- end of painting ----

    // ---- delayed updates and helpers (C2) ----
    // The new packet's settings against the old: a change of zoom (or zoom code 8, or of the
    // pages side by side) lays the view out again, keeps the origin inside the document
    // (ClampScroll) and re-measures it; any other change lays it out, takes a fixed zoom's
    // scale and repaints; the frame helper hears of a new background.
    int32_t OnSettingsChanged(const CTilePacket& old) override;
    // Whether the packet's zoom needs the sheet laid out again: true unless the zoom code is
    // not 8 and zoom and zoom code are unchanged; a change of the pages side by side lays the
    // view out at once and answers true.
    bool NeedsZoomRelayout(const CTilePacket& old);
    // Invalidates (or with `update` paints at once) a paper-relative rectangle of the hint's
    // paper, widened by 500 left and down and 400 up and right and cut to the paper (reaching
    // 300 past a cut top or right side); the hint's whole paper without a rectangle; the whole
    // client area without a hint.
    void InvalidateLogical(const plat::gfx::Rect* rect, const DrawHint* hint, bool update) override;
    // Takes over the current page of the first print-image sheet among the window's children.
    void SyncCurrentPage(plat::win::WindowHandle window) override;
    // Paper-relative to sheet coordinates: moved by the paper's place on the surface less its
    // body offset; copied when the paper is not arranged.
    void PaperRectToClient(const DrawHint* hint, const plat::gfx::Rect& rect, plat::gfx::Rect& out) override;
    void PaperPointToClient(const DrawHint* hint, plat::gfx::Point point, plat::gfx::Point& out) override;
    void ObjectDeviceRect(const DrawHint* hint, const plat::gfx::Rect& rect, plat::gfx::Rect& out) override;
    // The paper of the n-th visible paper; -1 beyond them.
    int32_t PaperAtVisibleIndex(int32_t n);
    // With mask bit 0x10 all painting classes are held for the repaint.
    uint32_t RepaintHeldArea(const plat::gfx::Rect& rect, uint32_t mask) override;
    void RelayoutView() override;
    // Whether a layout box of the kinds in `mask` (0x4 ruled-line objects, 0x2 frames, 0x1
    // figures) lies in the paper-relative rectangle of the hint's paper (either null: the
    // client area): 1 or 0. Nothing is found while painting is suspended.
    int32_t HasObjectsOfKinds(const plat::gfx::Rect* rect, const DrawHint* hint, int32_t mask);
    // The print-image form: nothing while painting is suspended; the clip (null: the paper's
    // body less a point at left and top) keeps off the moved edges of the paper's pages.
    void ScrollFrameArea(const DrawHint* hint, const plat::gfx::Rect& rect, plat::gfx::Size delta,
                         const plat::gfx::Rect* clip, int32_t repaint) override;
    // The rectangles of the paper's pages (paper coordinates); none without a layout manager.
    std::vector<plat::gfx::Rect> PaperPageRects(int32_t paper);
    // The paper's place on the surface less its body offset; false when it is not arranged.
    bool PaperOffset(const DrawHint* hint, plat::gfx::Point& out);
    // Takes the canvas scale from the packet's zoom when it differs.
    void ApplyPacketZoom();
    // ---- end of delayed updates and helpers ----

    // ---- clicks, the margin switch and the reading memo (vire_sheet_handlers.cpp) ----
    // A click in a gap between papers shows or hides the margin area, the view kept on the
    // paper before the gap (on the first paper for the gap above it).
    void AfterClick(plat::gfx::Point point) override;
    // Off the papers: the hot spot's cursor over a gap between papers, else the arrow.
    uint32_t OffPageCursor(plat::gfx::Point point) override;
    // Shows (or hides) the margin area when it is hidden (shown) and the view offers the switch.
    void SetMarginArea(bool show, int32_t paper);
    // Turns the current block's margin area over in a clone of the tile's packet and applies
    // it, the view kept at the same place of the paper (-1: the first paper shown).
    void ToggleMarginArea(int32_t paper);
    // The tile's reading memo takes where the view stands on the paper (-1: the paper under the
    // view's centre): its first page, how far across and along the paper's flow the view's
    // leading corner lies (per cent) and whether the caret shows. Only while the memo is enabled
    // and the tile keeps reading places in the print image.
    void RememberPosition(int32_t paper);
    // ---- end of clicks, the margin switch and the reading memo ----

    // ---- scroll into view (B1) ----
    plat::gfx::Point ComputeScrollToShow(const plat::gfx::Rect& rect, int32_t caretDriven) override;
    // ---- end of scroll into view ----

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    void OnSize() override;
    // WM_PAINT: paints the update rectangle while painting is enabled, else enables it.
    void OnPaint();

private:
    // The rectangle and body offset of the hint's paper (the current one without a hint); false
    // when the paper is not found.
    bool FindPaper(const DrawHint* hint, CALayoutRect& rect, CALayoutPoint& offset);
    // The papers that reach into a device rectangle, ascending; false when the sheet has no
    // arrangement or the rectangle does not convert.
    bool PapersInDeviceRect(const plat::gfx::Rect& device, std::vector<int32_t>& papers);

    std::unique_ptr<CLayoutArrangedPapers> papers_;
    std::unique_ptr<CPageArrangement> arrangement_;
    int32_t currentPage_ = 0;
    int32_t paintEnabled_ = 1;
    int32_t created_ = 0;
    int32_t charStep_ = 0;
    int32_t positionMemoEnabled_ = 1;
    std::vector<SheetBitmapPtr> bitmapCache_;
    int32_t cacheDisabled_ = 0;
};

}  // namespace vlk
