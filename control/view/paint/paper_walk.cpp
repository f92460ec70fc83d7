/*
 * Draws the papers that reach into an update area by moving the canvas origin so that a paper's
 * own coordinates land on its place, then running a CAUPaper tree under a clip. WalkPapers
 * collects the entries, sets origin and current page for one at a time and hands its papers to
 * DrawEntryPapers, which builds a context per paper and calls DrawPaperUnits. Entries of a
 * two-paper spread can instead be drawn once into a cached picture and copied from it. Canvas
 * origin and current page are shared state, so the walk reads both first and puts them back at the
 * end.
 */
#include "control/view/paint/paint_geometry.h"
#include "control/view/paint/paper_walk.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/paint/sheet_bitmap.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_unit.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// True only for the first paper of a full spread. WalkPapers skips that entry because the second
// paper's entry draws both: with a spread of 4 and 5, entry 4 is passed over and entry 5 draws the
// pair. A lone paper has -1 on one side and is drawn by its own entry.
bool EntryStartsSpread(IArrangedPapers* papers, int32_t paper) {
    if (papers == nullptr) return false;
    const PaperSpread spread = papers->SpreadOf(paper);
    return spread.first == paper && spread.second != -1;
}

// Both sides must be filled, so a lone paper gets neither a cached picture nor the cleared
// container switches of a spread member.
bool EntryInSpread(IArrangedPapers* papers, int32_t paper) {
    if (papers == nullptr) return false;
    const PaperSpread spread = papers->SpreadOf(paper);
    return spread.first != -1 && spread.second != -1;
}

// Everything one paper of the walk needs while it draws.
struct WalkPaperDrawing {
    std::unique_ptr<CALayoutInterface> layout;
    CViewSettings settings;
    CViewDrawState state;
    CAllPagesFilter filter;
    gfx::Rect paperRect;
    gfx::Rect deviceRect;
    // Holds plain pointers to the members above, so the struct must stay alive and in place until
    // DrawPaperUnits returns.
    CViewDrawContext context;
};

}  // namespace

void DrawPaperUnits(CViewDrawContext& context, const gfx::Rect& paperArea, const gfx::Rect* clipBox) {
    CRirCanvas& canvas = *context.canvas;
    gfx::Rect device;
    if (!canvas.LogicalToDeviceRect(paperArea, device)) return;
    device = GrownByOne(device);
    // kReplace sets aside the clip in force, so the caller's box has to be cut in here; otherwise
    // a small repaint could draw over the whole paper.
    if (clipBox != nullptr) device = device.Intersect(*clipBox);
    if (device.IsEmpty() || !canvas.PushClip(device, gfx::ClipMode::kReplace, false, kClipBoth)) return;
    {
        // The inner block destroys the unit tree while the clip is still pushed.
        CAUPaper root(context, paperArea);
        (void)root.Draw();
    }
    (void)canvas.PopClip(kClipBoth);
}

namespace {

// Draws the entry's papers (one, or both papers of a spread) with the canvas standing on the
// entry's origin. `area` is the entry's paper area and `update` the update area, both in the
// paper's own coordinates.
void DrawEntryPapers(const PaperWalkPass& pass, const std::vector<int32_t>& papers, const gfx::Rect& area,
                     const gfx::Rect& update, const gfx::Rect& device, int32_t grow, bool spreadMember,
                     const gfx::Rect* clip) {
    const uint32_t kept = pass.keptSides;
    // A top or right side that is not kept is pushed far outwards, so the clip does not cut the
    // units off at that edge. paperRect still comes from the unextended area.
    gfx::Rect extended = area;
    if (!(kept & kKeepTop)) extended.top = ClampedAdd(extended.top, -kCutReachFar);
    if (!(kept & kKeepRight)) extended.right = ClampedAdd(extended.right, kCutReachFar);
    const int32_t betweenLine = (pass.settings->Current().lineFlags & kLineBetweenLine) ? 1 : 0;
    for (const int32_t paper : papers) {
        auto drawing = std::make_unique<WalkPaperDrawing>();
        drawing->paperRect = update.Intersect(area);
        drawing->deviceRect = device;
        drawing->layout = pass.manager->CreateInterface(paper, betweenLine);
        // A fresh copy per paper keeps a change made while drawing one paper from reaching the
        // next. The state is filled from this copy, so the spread switches can be cleared only
        // after FromSettings.
        drawing->settings = *pass.settings;
        CViewDrawState::FromSettings(drawing->state, drawing->settings);
        if (spreadMember) {
            drawing->state.frameContainerSwitch = 0;
            drawing->state.pageContainerSwitch = 0;
        }
        CViewDrawContext& context = drawing->context;
        context.control = pass.control;
        context.sheet = pass.sheet;
        context.canvas = pass.canvas;
        context.layout = drawing->layout.get();
        context.settings = &drawing->settings;
        context.state = &drawing->state;
        context.pageFilter = &drawing->filter;
        context.paperRect = &drawing->paperRect;
        context.deviceRect = &drawing->deviceRect;
        context.grow = grow;
        context.keptSides = static_cast<int32_t>(kept);
        context.noGrid = pass.sheetShowsGrid == 0 && drawing->settings.Grid().display == 0 ? 1 : 0;
        DrawPaperUnits(context, extended, clip);
    }
}

// The picture size of a device rectangle, within 32 bits.
gfx::Size PaperPictureSize(const gfx::Rect& r) {
    // Compared in 64 bits because the distance between two 32-bit edges can exceed INT32_MAX.
    return {static_cast<int32_t>(std::min<int64_t>(r.Width(), INT32_MAX)),
            static_cast<int32_t>(std::min<int64_t>(r.Height(), INT32_MAX))};
}

}  // namespace

void WalkPapers(const PaperWalkPass& pass, const gfx::Rect& logical, const gfx::Rect& device, int32_t grow) {
    if (pass.canvas == nullptr || pass.manager == nullptr || pass.arrangement == nullptr || pass.settings == nullptr) {
        return;
    }
    CRirCanvas& canvas = *pass.canvas;
    // The drawing context by value: drawing into a cached picture detaches it for a while.
    const std::optional<DeviceContext> dc =
        canvas.GetDC() != nullptr && canvas.GetDC()->device != nullptr ? std::optional(*canvas.GetDC()) : std::nullopt;
    // Read once, before DrawPaperUnits pushes clips of its own.
    const gfx::Rect clipBox = dc ? dc->device->ClipRect() : gfx::Rect{};
    std::vector<int32_t> entries;
    pass.arrangement->CollectPapers({logical.left, logical.top, logical.right, logical.bottom}, entries);
    gfx::Point origin;
    if (!canvas.GetOrigin(origin)) return;
    const int32_t currentPage = pass.site != nullptr ? pass.site->GetCurrentPage() : 0;
    const bool spreads = pass.settings->GetScreenType() == kScreenPrint && pass.papers != nullptr;
    const bool caching = spreads && pass.site != nullptr && dc && pass.settings->IsPaperCacheAllowed(kTargetCurrent);

    std::vector<int32_t> papers;
    for (const int32_t entry : entries) {
        if (spreads && EntryStartsSpread(pass.papers, entry)) continue;
        CALayoutRect surface;
        CALayoutPoint offset;
        if (!pass.arrangement->GetPaperRect(entry, surface, offset)) continue;
        gfx::Size shift;
        // The shift is the distance between surface and paper coordinates. With surface.Left 5000
        // and offset.X 200 it is 4800 logical units; area and update move by dx = -4800, so the
        // area starts at 200 and still lands where 5000 did.
        if (!canvas.LogicalToDeviceSize(
                {ClampedAdd(surface.Left, -int64_t{offset.X}), ClampedAdd(surface.Top, -int64_t{offset.Y})}, shift)) {
            continue;
        }
        const gfx::Point entryOrigin{ClampedAdd(origin.x, -int64_t{shift.width}),
                                     ClampedAdd(origin.y, -int64_t{shift.height})};
        if (!canvas.SetOrigin(entryOrigin.x, entryOrigin.y, true)) continue;
        if (pass.site != nullptr) pass.site->SetCurrentPage(entry);
        papers.clear();
        pass.arrangement->GetEntryPapers(entry, papers);
        const int64_t dx = int64_t{offset.X} - surface.Left, dy = int64_t{offset.Y} - surface.Top;
        const gfx::Rect area = gfx::Rect{surface.Left, surface.Top, surface.Right, surface.Bottom}.Moved(dx, dy);
        const gfx::Rect update = logical.Moved(dx, dy);
        const bool member = spreads && EntryInSpread(pass.papers, entry);
        gfx::Rect at;
        // The conversion runs with the entry's origin already set, so `at` is the paper's place on
        // the device. If it fails, the entry is drawn directly.
        if (!(member && caching && canvas.LogicalToDeviceRect(area, at))) {
            DrawEntryPapers(pass, papers, area, update, device, grow, member, dc ? &clipBox : nullptr);
            continue;
        }
        if (CSheetBitmap* cached = pass.site->FindPaperPicture(entry)) {
            (void)cached->Blit(*dc->device, at.left, at.top, nullptr, {}, {});
            continue;
        }
        CSheetBitmap* picture = pass.site->AddPaperPicture(dc->device, entry, PaperPictureSize(at));
        (void)canvas.DetachDC();
        // The canvas needs mapping and origin again once it is attached to the picture. Device
        // positions are logical ones minus the origin, so adding at.left and at.top brings the
        // paper's corner to pixel (0, 0) of the picture.
        const bool inPicture = picture != nullptr && canvas.AttachDC(picture->GetDC()) &&
                               canvas.SetMapping(kMappingHundredthMm) &&
                               canvas.SetOrigin(ClampedAdd(entryOrigin.x, int64_t{at.left}),
                                                ClampedAdd(entryOrigin.y, int64_t{at.top}), true);
        if (inPicture) {
            // A picture is kept for later paints: the whole paper goes into it.
            DrawEntryPapers(pass, papers, area, area, picture->GetRect(), grow, member, nullptr);
            (void)canvas.DetachDC();
        }
        (void)canvas.AttachDC(*dc);
        (void)canvas.SetMapping(kMappingHundredthMm);
        (void)canvas.SetOrigin(entryOrigin.x, entryOrigin.y, true);
        if (inPicture) {
            (void)picture->Blit(*dc->device, at.left, at.top, nullptr, {}, {});
        } else {
            // Without a usable picture the entry is drawn straight to the device, on the context
            // put back above.
            DrawEntryPapers(pass, papers, area, update, device, grow, member, &clipBox);
        }
    }
    (void)canvas.SetOrigin(origin.x, origin.y, true);
    // Pictures are kept by the client area, not the update area; a repaint of a narrow strip would
    // otherwise drop pictures of papers still in view.
    if (caching && pass.clientLogical != nullptr) {
        std::vector<int32_t> shown;
        pass.arrangement->CollectPapers(
            {pass.clientLogical->left, pass.clientLogical->top, pass.clientLogical->right, pass.clientLogical->bottom},
            shown);
        pass.site->KeepPaperPictures(shown);
    }
    if (pass.site != nullptr) pass.site->SetCurrentPage(currentPage);
}

}  // namespace vlk
