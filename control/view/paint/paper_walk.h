#pragma once
// The per-paper drawing of the print-image view: for every paper that reaches into the area, the
// canvas origin is set so that the paper's own coordinates land on its place, a fresh layout
// cursor is made for the paper, and a tree of view units rooted in a CAUPaper draws it. The
// sheet paints through it; printing and snapshots reuse DrawPaperUnits without a sheet.

#include <cstdint>
#include <vector>

#include "control/view/units/view_draw_context.h"
#include "platform/gfx/device.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutManager;
class CPageArrangement;
class CRirCanvas;
class CSheetBitmap;
class CViewSettings;
class CVireSheet;
class CVireonControl;
class IArrangedPapers;

// What the walk asks of the sheet it draws on: its current page and its cache of paper
// pictures (screen type 2).
class IPaperWalkSite {
public:
    virtual int32_t GetCurrentPage() = 0;
    virtual void SetCurrentPage(int32_t paper) = 0;
    // The cached picture of the paper; null when none or while caching is off.
    virtual CSheetBitmap* FindPaperPicture(int32_t paper) = 0;
    // A new picture of the paper of the given size in pixels, filled with the sheet's background
    // and added to the cache; null when it cannot be made.
    virtual CSheetBitmap* AddPaperPicture(plat::gfx::Device* reference, int32_t paper, plat::gfx::Size size) = 0;
    // Destroys the cached pictures whose paper is not in the list (ascending). Pictures are kept
    // by the paper of the entry they show (the second paper of a spread).
    virtual void KeepPaperPictures(const std::vector<int32_t>& papers) = 0;

protected:
    ~IPaperWalkSite() = default;
};

struct PaperWalkPass {
    CVireonControl* control = nullptr;
    CVireSheet* sheet = nullptr;     // null without a sheet
    IPaperWalkSite* site = nullptr;  // null: no current page and no picture cache
    CRirCanvas* canvas = nullptr;    // mapping 3, the surface's origin set
    CALayoutManager* manager = nullptr;
    CPageArrangement* arrangement = nullptr;
    IArrangedPapers* papers = nullptr;        // spreads of screen type 2; null: none
    const CViewSettings* settings = nullptr;  // copied again for every paper
    int sheetShowsGrid = 0;                   // the grid display flag of the sheet's own settings
    uint32_t keptSides = 15;
    // The client area in surface coordinates: the cached pictures of papers outside it are
    // dropped after the walk; null: none are.
    const plat::gfx::Rect* clientLogical = nullptr;
};

// Draws one paper's units: the paper area `paperArea` (paper coordinates) is converted to device
// pixels, grown by one pixel on each side, cut to `clipBox` when given, and pushed as the canvas
// clip while the root unit draws. The context's canvas carries the paper's origin.
void DrawPaperUnits(CViewDrawContext& context, const plat::gfx::Rect& paperArea, const plat::gfx::Rect* clipBox);

// Draws the papers that reach into the logical rectangle (surface coordinates) with the device
// rectangle and the grow flag of the paint. The canvas origin and the current page are
// restored afterwards.
void WalkPapers(const PaperWalkPass& pass, const plat::gfx::Rect& logical, const plat::gfx::Rect& device, int32_t grow);

}  // namespace vlk
