// The paint of the print-image sheet (CVireSheet::Paint) and the sheet's cache of paper
// pictures.

#include <algorithm>
#include <optional>
#include <vector>

#include "control/core/shell/frame_ui_helper.h"
#include "control/core/shell/vireon_control.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/paint/paint_background.h"
#include "control/view/paint/paint_geometry.h"
#include "control/view/paint/paint_settings.h"
#include "control/view/paint/paper_walk.h"
#include "control/view/paint/sheet_bitmap.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/sheet_paint_context.h"
#include "control/window/sheets/sheet_paint_marks.h"
#include "control/window/sheets/sheet_paint_overlays.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/tile_child.h"
#include "platform/gfx/region.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// The sheet as the paper walk sees it: its current page and its cache of paper pictures.
class SheetWalkSite final : public IPaperWalkSite {
public:
    explicit SheetWalkSite(CVireSheet& sheet) : sheet_(sheet) {}

    int32_t GetCurrentPage() override { return sheet_.GetCurrentPageIndex(); }
    void SetCurrentPage(int32_t paper) override { sheet_.SetCurrentPage(DrawHint{0, paper}); }
    CSheetBitmap* FindPaperPicture(int32_t paper) override {
        const auto key = KeyOf(paper);
        return key ? sheet_.FindPaperBitmap(key->x, key->y) : nullptr;
    }
    CSheetBitmap* AddPaperPicture(gfx::Device* reference, int32_t paper, gfx::Size size) override {
        const auto key = KeyOf(paper);
        // AddPaperBitmap does not look at the disabled flag itself, so it is tested here.
        if (!key || sheet_.IsCacheDisabled()) return nullptr;
        DeviceContext dc;
        dc.device = reference;
        return sheet_.AddPaperBitmap(dc, key->x, key->y, size);
    }
    void KeepPaperPictures(const std::vector<int32_t>& papers) override {
        if (sheet_.IsCacheDisabled() || sheet_.GetBitmapCache().empty()) return;
        std::vector<int32_t> keys;
        for (const int32_t paper : papers) {
            // A paper without a rectangle gives no key, so a picture kept for it is dropped with
            // the unwanted ones.
            if (const auto key = KeyOf(paper)) keys.push_back(KeyValue(*key));
        }
        sheet_.KeepPaperBitmaps(keys);
    }

private:
    // The cache key of a paper: the corner of its rectangle on the surface.
    std::optional<gfx::Point> KeyOf(int32_t paper) const {
        CPageArrangement* arrangement = sheet_.GetPageArrangement();
        CALayoutRect rect;
        CALayoutPoint offset;
        if (arrangement == nullptr || !arrangement->GetPaperRect(paper, rect, offset)) return std::nullopt;
        return gfx::Point{rect.Left, rect.Top};
    }
    // Must pick the same coordinate as FindPaperBitmap and AddPaperBitmap, x in column form and y
    // otherwise; with the other one the pictures still wanted would be erased.
    int32_t KeyValue(gfx::Point key) const {
        const CPageArrangement* arrangement = sheet_.GetPageArrangement();
        return arrangement != nullptr && arrangement->IsColumnForm() ? key.x : key.y;
    }

    CVireSheet& sheet_;
};

}  // namespace

// Defined where sheet_bitmap.h is included, since delete needs the complete type to run its
// destructor.
void SheetBitmapDelete::operator()(CSheetBitmap* bitmap) const { delete bitmap; }

// The cache owns its bitmaps, so pointers handed out by FindPaperBitmap and AddPaperBitmap end
// here.
void CVireSheet::EmptyBitmapCache() { bitmapCache_.clear(); }

CSheetBitmap* CVireSheet::FindPaperBitmap(int32_t x, int32_t y) {
    if (cacheDisabled_ || !arrangement_) return nullptr;
    const int32_t key = arrangement_->IsColumnForm() ? x : y;
    for (const SheetBitmapPtr& bitmap : bitmapCache_) {
        if (bitmap->GetKey() == key) return bitmap.get();
    }
    return nullptr;
}

// Creates a bitmap and puts it in the cache only once its surface exists; any failure returns null
// and leaves the cache unchanged. A key already present is not refused, and FindPaperBitmap would
// go on returning the older entry, so look the key up first.
CSheetBitmap* CVireSheet::AddPaperBitmap(const DeviceContext& reference, int32_t x, int32_t y, gfx::Size size) {
    const CViewSettings* settings = GetViewSettings();
    if (!arrangement_ || settings == nullptr) return nullptr;
    SheetBitmapPtr bitmap(new (std::nothrow)
                              CSheetBitmap(arrangement_->IsColumnForm() ? x : y, size.width, size.height));
    if (!bitmap || !bitmap->Create(reference.device, settings->GetBackgroundColorForType(kTargetCurrent)))
        return nullptr;
    bitmapCache_.push_back(std::move(bitmap));
    // The vector holds owning pointers, so this address stays valid when the vector grows, until
    // the entry is erased.
    return bitmapCache_.back().get();
}

void CVireSheet::KeepPaperBitmaps(const std::vector<int32_t>& keys) {
    std::erase_if(bitmapCache_, [&](const SheetBitmapPtr& bitmap) {
        return std::find(keys.begin(), keys.end(), bitmap->GetKey()) == keys.end();
    });
}

// Prepares a paint, lets PaintArea draw, and then settles the delayed request. `rect` and `grow`
// go to PaintRects, which works out the logical and the device area. The result is 1 on every
// path, so it does not tell whether anything was drawn.
int32_t CVireSheet::Paint(const DeviceContext* dc, const gfx::Rect* rect, int32_t grow, int32_t offscreen) {
    // A deferred update only collects the area.
    if (IsDeferredUpdate()) {
        // The first deferred paint fixes the units and the offscreen flag of the accumulator;
        // AddDeferredArea converts later rectangles that come in other units.
        if (GetDeferredAccumulator() == nullptr) (void)CreateDeferredAccumulator(grow, offscreen);
        if (GetDeferredAccumulator() != nullptr) AddDeferredArea(rect, grow);
        return 1;
    }
    CRirCanvas* canvas = GetCanvas();
    const CViewSettings* tileSettings = GetViewSettings();
    CVireonControl* control = GetControl();
    // Leaves before the caret is hidden, so there is nothing to put back.
    if (canvas == nullptr || tileSettings == nullptr) return 1;

    // Everything that draws over the papers, or with inverting colours, goes down first.
    HideSheetCaret();
    CSheetPaintOverlays overlays(*this, false);

    // AdjustPaintSettings changes the settings for this one paint; working on a copy keeps that
    // out of the tile's own settings.
    CViewSettings copy = *tileSettings;
    CADelayObject* delay = GetDelayObject();
    DelayRequest* request = delay != nullptr ? delay->Current() : nullptr;
    // Cleared before the mask is read, so that neither this paint nor the request's later pass
    // sees the bit.
    if (request != nullptr) request->mask &= ~kDrawClassScrollStep;
    const int32_t delayState = delay != nullptr ? delay->GetState() : kDelayIdle;
    const uint32_t mask = request != nullptr ? request->mask : 0;
    const bool draws = PaintDraws(copy, delayState, mask);

    // The area in both coordinate kinds. It is worked out even when nothing is drawn, so that a
    // held-back paint records the area its delayed pass draws.
    gfx::Rect logical;
    gfx::Rect device;
    (void)PaintRects(rect, grow, logical, device);
    if (draws && !logical.IsEmpty()) {
        PaintArea(dc, copy, logical, device, grow, offscreen, delayState, mask, overlays);
    }

    // The delayed-redraw bookkeeping of the painted area (the request looked up again: drawing
    // may have added requests).
    const DelayRequest* after = delay != nullptr ? delay->Current() : nullptr;
    // What happens now depends on the delay state: during the delayed pass the painted classes
    // leave the mask, and in the idle state the request grows by this area and the timer starts.
    if (after != nullptr && after->mask != 0) (void)AfterPaintHold(logical);

    // Undone in the reverse order of the set-up: the overlays first, then the caret.
    overlays.PutBack();
    ShowSheetCaret();
    if (CFrameUIHelper* frames = control != nullptr ? control->GetFrameUIHelper() : nullptr) frames->Refresh();
    return 1;
}

// Draws the area in layers: background, papers, then the overlays, and last the copy to the window
// when drawing went offscreen. Paint must have checked the canvas and the view settings, which are
// used here without a test.
void CVireSheet::PaintArea(const DeviceContext* dc, CViewSettings& copy, const gfx::Rect& logical,
                           const gfx::Rect& device, int32_t grow, int32_t offscreen, int32_t delayState,
                           uint32_t mask, CSheetPaintOverlays& overlays) {
    CRirCanvas& canvas = *GetCanvas();
    CVireonControl* control = GetControl();
    // The paint context: a new one for a given context or while paper pictures are cached,
    // else the kept one when it draws the same way.
    CSheetPaintContext* context = PaintContextFor(dc, offscreen, device, dc != nullptr || !bitmapCache_.empty());
    // Declared outside the block so that the region lives until the clip is taken off at the end.
    std::optional<gfx::Region> clip;
    // The papers draw inside the area only, where the feedback marks are drawn again afterwards.
    if (context != nullptr && context->GetDrawingDC().device != nullptr) {
        clip.emplace(device);
        context->GetDrawingDC().device->SelectClipRegion(&*clip);
    }
    gfx::Device* drawing = context != nullptr ? context->GetDrawingDC().device : nullptr;
    // No clip has been selected in this case, so there is none to remove.
    if (drawing == nullptr) return;

    PaintSettingsFacts facts;
    facts.delayState = delayState;
    facts.requestMask = mask;
    // Without a control the mode counts as 1, and without an arrangement all sides are kept.
    facts.functionMode = control != nullptr ? control->GetFunctionMode() : 1;
    facts.sheetActive = IsActive() ? 1 : 0;
    facts.keptSides = arrangement_ ? arrangement_->GetParams().keptSides : kKeepAll;
    facts.zoom = copy.Current().zoom;
    // Comes before the background and the papers are drawn, as both read the adjusted copy.
    AdjustPaintSettings(copy, facts);

    CATrackerList* marks = GetTrackerList(control);
    SuppressMarks(marks, true);
    (void)canvas.SetMapping(kMappingHundredthMm);

    BackgroundPass background;
    background.canvas = &canvas;
    background.device = drawing;
    background.settings = &copy;
    background.arrangement = arrangement_.get();
    background.papers = papers_.get();
    background.keptSides = facts.keptSides;
    background.screenWidth = plat::win::GetSystemMetrics(plat::win::SM_CXSCREEN);
    background.screenHeight = plat::win::GetSystemMetrics(plat::win::SM_CYSCREEN);
    // Spreads matter in the print screen type only (asking for one may lay papers out).
    bool currentStartsSpread = false;
    if (papers_ && copy.GetScreenType() == kScreenPrint) {
        // Only the first paper of a real pair counts. With current page 4, the spread (4, 5) gives
        // true, while (3, 4) and (4, -1) give false.
        const PaperSpread spread = papers_->SpreadOf(currentPage_);
        currentStartsSpread = spread.first == currentPage_ && spread.second != -1;
    }
    const BackgroundCacheNotes notes = DrawBackground(background, logical, !IsCacheDisabled(), currentStartsSpread);
    // Both notes are obeyed before the papers are walked: with the cache disabled the site neither
    // finds nor adds pictures, and after clearing, no old picture can be reused.
    if (notes.disableCache) SetCacheDisabled(true);
    if (notes.clearCache) EmptyBitmapCache();

    SheetWalkSite site(*this);
    PaperWalkPass walk;
    walk.control = control;
    walk.sheet = this;
    walk.site = &site;
    walk.canvas = &canvas;
    walk.manager = GetLayoutManager();
    walk.arrangement = arrangement_.get();
    walk.papers = papers_.get();
    walk.settings = &copy;
    // Read from the tile's own settings and not from the copy, which has been adjusted for this
    // paint.
    walk.sheetShowsGrid = GetViewSettings()->Grid().display;
    walk.keptSides = facts.keptSides;
    // The walk keeps a pointer to this rectangle, so it must outlive WalkPapers; the pointer is
    // set only when the client area is known and converts.
    gfx::Rect clientLogical;
    const auto client = plat::win::GetClientRect(GetHandle());
    if (client && DeviceToLogicalRect(*client, clientLogical)) walk.clientLogical = &clientLogical;
    WalkPapers(walk, logical, device, grow);

    // The last argument is false only in a delayed pass whose mask lacks the text class; an
    // ordinary paint passes true whatever its mask.
    overlays.DrawOver(context->GetDrawingDC(), device, !(delayState == kDelayedPass && !(mask & kDrawClassText)));
    // Copied after the overlays are drawn, so the window receives the finished picture in one
    // step.
    if (context->IsOffscreen()) (void)context->CopyToWindow(device);
    // The device may be used again by a later paint, which must not inherit this area's clip.
    if (clip) drawing->SelectClipRegion(nullptr);
    // Comes last, because the context and its device are still needed for the copy and the clip.
    if (!context->OwnsTarget()) ReleasePaintContext();
}

}  // namespace vlk
