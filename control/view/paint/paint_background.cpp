/*
 * Fills the sheet's background in device pixels so that papers, their edge bands and the desk
 * share out the update area. DrawBackground converts the logical rectangle, collects the papers
 * near it, and paints each one while subtracting what it covers from a desk region. Whatever is
 * left of that region is filled last, which is why every painted part that must survive has to be
 * subtracted first. On the way it gathers notes for the caller on clearing or disabling the
 * picture cache; it does not touch the cache itself.
 */
#include "control/view/paint/paint_background.h"
#include "control/view/paint/paint_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/paint/paint_settings.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "platform/gfx/region.h"
#include "platform/gfx/utility_colours.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// Extends a rectangle on its cut sides: `up` at the top, `right` at the right, `left` at the
// left and `down` at the bottom.
CALayoutRect ExtendCutSides(CALayoutRect r, uint32_t kept, int32_t up, int32_t right, int32_t left, int32_t down) {
    // A clear bit in `kept` means the side is cut and moves outwards; kept sides stay put. Mind
    // the argument order: up, right, left, down.
    if (!(kept & kKeepTop)) r.Top = ClampedAdd(r.Top, -up);
    if (!(kept & kKeepRight)) r.Right = ClampedAdd(r.Right, right);
    if (!(kept & kKeepLeft)) r.Left = ClampedAdd(r.Left, -left);
    if (!(kept & kKeepBottom)) r.Bottom = ClampedAdd(r.Bottom, down);
    return r;
}

gfx::Rect SurfaceRect(const CALayoutRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// Keeps every fill inside the update area, so callers may pass rectangles that reach past it or
// are empty. It holds a reference to the device, which must outlive it.
class BackgroundFills {
public:
    BackgroundFills(gfx::Device& device, const gfx::Rect& update) : device_(device), update_(update) {}
    // Fills the part of the rectangle inside the update area.
    void Fill(const gfx::Rect& rect, gfx::Colour colour) {
        // Normalised first, because a rectangle with swapped edges would not intersect properly.
        const gfx::Rect cut = rect.Normalised().Intersect(update_);
        if (!cut.IsEmpty()) (void)device_.FillRect(cut, colour);
    }

private:
    gfx::Device& device_;
    gfx::Rect update_;
};

}  // namespace

gfx::Size CutEdgeWidths(CRirCanvas& canvas, uint32_t keptSides) {
    const gfx::Size logical{kCutReachNear, kCutReachNear};
    if (keptSides == kKeepAll) return logical;
    gfx::Size pixels;
    // When the conversion fails, a cut edge is still one pixel wide.
    if (!canvas.LogicalToDeviceSize(logical, pixels)) pixels = {1, 1};
    // The absolute value allows for a mapping that turns an axis round; the lower limit keeps the
    // edge visible at small zooms.
    return {std::clamp(std::abs(pixels.width), 1, 3), std::clamp(std::abs(pixels.height), 1, 3)};
}

gfx::Colour PaletteAdjusted(const gfx::Device& device, gfx::Colour colour) {
    // Drops the top byte, so that the comparison below is between bare colour values.
    const gfx::Colour plain = colour & 0xFFFFFF;
    const gfx::Colour relative = gfx::PaletteRelative(plain);
    return device.GetNearestColor(relative) == plain ? relative : plain;
}

BackgroundCacheNotes DrawBackground(const BackgroundPass& pass, const gfx::Rect& logical, bool cacheIsEnabled,
                                    bool currentStartsSpread) {
    BackgroundCacheNotes notes;
    if (pass.canvas == nullptr || pass.device == nullptr || pass.settings == nullptr) return notes;
    const CViewSettings& settings = *pass.settings;
    if (!(settings.Image().markFlags & kMarkBackground)) return notes;
    CRirCanvas& canvas = *pass.canvas;
    gfx::Device& device = *pass.device;
    const gfx::Colour desk = PaletteAdjusted(device, gfx::UtilityColour(gfx::kUtilityColourDesk));
    if (!settings.HasPageDeco(kDecoPaperArea, kTargetCurrent)) {
        (void)canvas.FillRectColour(logical, desk, 0, false, false);
        return notes;
    }
    gfx::Rect update;
    if (!canvas.LogicalToDeviceRect(logical, update)) return notes;
    // The extra pixel covers edges that the conversion rounded inwards. The desk region and the
    // filler both start from this grown area and so agree.
    update = GrownByOne(update);
    gfx::Region deskArea(update);
    BackgroundFills filler(device, update);

    const uint32_t kept = pass.keptSides;
    const gfx::Size cut = CutEdgeWidths(canvas, kept);
    int32_t band = 0;
    if (settings.HasPageDeco(kDecoPaperEdge, kTargetCurrent)) {
        const int32_t width = settings.GetPaperEdgeWidth(kTargetCurrent);
        gfx::Size pixels;
        // Only the converted width is used, for the right and bottom strips alike. A failed
        // conversion leaves the band at 0, which means no band.
        if (canvas.LogicalToDeviceSize({width, width}, pixels)) band = std::clamp(pixels.width, 0, 0x10000);
    }
    const gfx::Colour paperColour = PaletteAdjusted(device, settings.GetImageBackColor(kTargetCurrent));
    const gfx::Colour cutColour = PaletteAdjusted(device, settings.Current().betweenLineColor);
    const gfx::Colour bandColour = PaletteAdjusted(device, settings.GetCharColor(kTargetCurrent));

    std::vector<int32_t> papers;
    if (pass.arrangement != nullptr) {
        // The reaches mirror those used for the papers below. A paper with its top at 2000 and
        // that side cut is painted from 1700, so a rectangle ending at 1800 must search down to
        // 2100 to find it.
        const CALayoutRect search = ExtendCutSides({logical.left, logical.top, logical.right, logical.bottom}, kept,
                                                   kCutReachNear, kCutReachNear, kCutReachFar, kCutReachFar);
        pass.arrangement->CollectPapers(search, papers);
    }
    const bool spreads = settings.GetScreenType() == kScreenPrint && pass.papers != nullptr;
    for (const int32_t paper : papers) {
        CALayoutRect surface;
        CALayoutPoint offset;
        if (!pass.arrangement->GetPaperRect(paper, surface, offset)) continue;
        const CALayoutRect extended =
            ExtendCutSides(surface, kept, kCutReachFar, kCutReachFar, kCutReachNear, kCutReachNear);
        gfx::Rect area;
        if (!canvas.LogicalToDeviceRect(SurfaceRect(extended), area)) continue;
        if (spreads) {
            const PaperSpread spread = pass.papers->SpreadOf(paper);
            if (spread.first != -1 && spread.second != -1) {
                // The first paper of a two-paper spread is passed over; only the second is painted
                // and counts for the cache notes.
                if (spread.first == paper) continue;
                if (settings.IsPaperCacheAllowed(kTargetCurrent)) {
                    if (currentStartsSpread) {
                        // Clearing takes precedence: the size test runs only when the current
                        // paper does not start a spread. With a band of 12, a paper 1900 pixels
                        // wide needs 1924 and is too large for a screen of 1920. Setting
                        // `cacheIsEnabled` to false keeps later papers from testing again.
                        notes.clearCache = true;
                    } else if (cacheIsEnabled && (area.Width() + 2 * int64_t{band} > pass.screenWidth ||
                                                  area.Height() + 2 * int64_t{band} > pass.screenHeight)) {
                        cacheIsEnabled = false;
                        notes.disableCache = notes.clearCache = true;
                    }
                }
            }
        }
        // The band lies outside the paper, shifted down and right like a shadow. For an area of 0,
        // 0, 100, 200 and a band of 4, the right strip is 100, 4, 104, 200 and the bottom strip 4,
        // 200, 104, 204. The small squares at the strips' starts are filled as desk.
        if (band > 0) {
            const bool first = paper == 0;
            // Paper 0 gets its right strip even when that side is cut.
            if ((kept & kKeepRight) || first) {
                if ((kept & kKeepTop) || first)
                    filler.Fill({area.right, area.top, ClampedAdd(area.right, band), ClampedAdd(area.top, band)}, desk);
                const gfx::Rect strip{area.right, ClampedAdd(area.top, band), ClampedAdd(area.right, band),
                                      area.bottom};
                filler.Fill(strip, bandColour);
                // Without this the final desk fill would paint over the strip.
                deskArea.Subtract(strip);
            }
            if (kept & kKeepBottom) {
                if (kept & kKeepLeft)
                    filler.Fill({area.left, area.bottom, ClampedAdd(area.left, band), ClampedAdd(area.bottom, band)},
                                desk);
                const gfx::Rect strip{ClampedAdd(area.left, band), area.bottom, ClampedAdd(area.right, band),
                                      ClampedAdd(area.bottom, band)};
                filler.Fill(strip, bandColour);
                deskArea.Subtract(strip);
            }
        }
        gfx::Rect paperArea = area;
        // Each cut edge is taken off `paperArea` so that the paper fill does not cover it. With
        // edges 3 pixels wide, 0, 0, 100, 200 becomes 3, 0, 100, 197, and the left edge stops
        // above the bottom one.
        if (!(kept & kKeepBottom)) {
            filler.Fill({paperArea.left, ClampedAdd(paperArea.bottom, -cut.height), paperArea.right, paperArea.bottom},
                        cutColour);
            paperArea.bottom = ClampedAdd(paperArea.bottom, -cut.height);
        }
        if (!(kept & kKeepLeft)) {
            filler.Fill({paperArea.left, paperArea.top, ClampedAdd(paperArea.left, cut.width), paperArea.bottom},
                        cutColour);
            paperArea.left = ClampedAdd(paperArea.left, cut.width);
        }
        filler.Fill(paperArea, paperColour);
        // The whole paper with its cut edges leaves the desk, so that the desk fill keeps them.
        deskArea.Subtract(area);
        // Nothing is left for the desk, so the remaining papers are not visited.
        if (deskArea.IsEmpty()) return notes;
    }
    // Without any paper this is the whole update area.
    for (const gfx::Rect& rect : deskArea.Rectangles()) filler.Fill(rect, desk);
    return notes;
}

}  // namespace vlk
