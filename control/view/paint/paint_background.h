#pragma once
// The background of the print-image sheet under its papers: the desk, each paper's area, the
// cut edges of papers whose margins are cut away and the paper edge band. Fills go to the
// drawing device in device pixels (the canvas's device pixels); the canvas converts.

#include <cstdint>

#include "platform/gfx/device.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CPageArrangement;
class CRirCanvas;
class CViewSettings;
class IArrangedPapers;

// What the background is drawn with.
struct BackgroundPass {
    CRirCanvas* canvas = nullptr;             // mapping 3 and the sheet's origin set
    plat::gfx::Device* device = nullptr;      // the drawing device context's device
    const CViewSettings* settings = nullptr;  // the paint's adjusted copy
    CPageArrangement* arrangement = nullptr;  // null: no papers, all desk
    IArrangedPapers* papers = nullptr;        // the spreads of screen type 2; null: none
    uint32_t keptSides = 15;
    int32_t screenWidth = 0;  // pixels; a cached paper picture may not be larger
    int32_t screenHeight = 0;
};

// What the background did to the sheet's picture cache (screen type 2).
struct BackgroundCacheNotes {
    bool clearCache = false;
    bool disableCache = false;
};

// The widths of the cut edges in pixels: 100 x 100 logical units converted and each clamped to
// 1 ... 3 pixels when a side is cut; 100 x 100 unconverted with every side kept (no cut edge is
// then drawn).
plat::gfx::Size CutEdgeWidths(CRirCanvas& canvas, uint32_t keptSides);

// The colour as the device draws it best: its palette-relative form when the device shows that
// form as the plain colour, else the plain colour.
plat::gfx::Colour PaletteAdjusted(const plat::gfx::Device& device, plat::gfx::Colour colour);

// Paints the background over the logical rectangle, only while the image block's background
// painting bit (markFlags 0x1000) is set. Without the paper-area bit the whole rectangle is
// desk. Otherwise each paper reaching into the rectangle gets its paper colour, its cut edges and
// its edge band, and what no paper covers becomes desk. `cacheIsEnabled` and `currentStartsSpread`
// steer the picture-cache notes of screen type 2.
BackgroundCacheNotes DrawBackground(const BackgroundPass& pass, const plat::gfx::Rect& logical, bool cacheIsEnabled,
                                    bool currentStartsSpread);

}  // namespace vlk
