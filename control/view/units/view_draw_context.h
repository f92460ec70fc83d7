#pragma once
// What every view unit of one paper reads while it draws: the draw context (the control, the
// sheet, the canvas, the layout cursor, the settings copy and the area to draw) and the draw
// state (page bias, record word and the switches of the paint). Both live for one paper of one
// paint and are owned by the painter, never by the units.

#include <cstdint>
#include <optional>

#include "platform/base/runtime_class.h"
#include "platform/gfx/geometry.h"

namespace vlk {

struct CALayoutRect;
class CALayoutCommonInterface;
class CRirCanvas;
class CViewSettings;
class CVireSheet;
class CVireonControl;

// The settings bits the units read besides those of view_settings_blocks.h.
inline constexpr uint32_t kLineText = 0x8;           // lineFlags: the text of lines
inline constexpr uint32_t kLineRuledLines = 0x400;   // lineFlags: ruled lines
inline constexpr uint32_t kMarkIndent = 0x100;       // markFlags: indent marks
inline constexpr uint32_t kImageGuideLine = 0x80;    // imageFlags: guide lines of ruled-line cells

// A layout rectangle as a drawing rectangle.
plat::gfx::Rect ToDrawRect(const CALayoutRect& rect);

// Decides which pages have their content drawn.
class CPageFilter {
public:
    virtual ~CPageFilter() = default;
    // 1 when the content of the page with that index is drawn, else 0.
    virtual int Accept(int32_t page) const = 0;
};

// The filter of the sheet and the snapshots: every page is drawn.
class CAllPagesFilter final : public CPageFilter {
public:
    int Accept(int32_t) const override { return 1; }
};

// The state of one paper's drawing. Printing derives from it and fills the same fields from
// its request; the screen keeps these defaults, except the record word (from the settings'
// auxiliary word) and the two container switches, which the painter clears for a
// paper that starts a spread in screen type 2.
class CViewDrawState : public plat::CObject {
public:
    CViewDrawState() = default;
    // The screen's state: the defaults with the record word of the settings' auxiliary block.
    static void FromSettings(CViewDrawState& state, const CViewSettings& settings);

    int32_t pageBias = 1;          // added to a page index in the frame-container test
    int32_t recordWord = 0;        // the settings' auxiliary word on the screen
    int32_t switch1 = 1;           // not read by the units
    int32_t frameSwitch = 1;       // frames and the ruled lines of lines
    int32_t switch3 = 1;           // not read by the units
    int32_t frameContainerSwitch = 1;
    int32_t pageContainerSwitch = 1;
    int32_t normalPath = 1;        // 0 while the composition renderer draws the paper
    // The number of the first page when the drawing numbers the pages itself (a print's first
    // page number); nullopt: the document's own start number.
    std::optional<int32_t> firstPageNumber;
};

// The context of one paper's drawing, not owned by the units.
struct CViewDrawContext {
    CVireonControl* control = nullptr;
    CVireSheet* sheet = nullptr;  // null for snapshots and printing
    CRirCanvas* canvas = nullptr;
    // Stands on the paper when the walk starts; the units move it as they walk.
    CALayoutCommonInterface* layout = nullptr;
    // The copy of the settings the drawing works with; units may change it for a while and
    // restore it.
    CViewSettings* settings = nullptr;
    CViewDrawState* state = nullptr;
    const CPageFilter* pageFilter = nullptr;  // null: every page is drawn
    // The area to draw in the coordinates of the layout's rectangles, and the same area in
    // device coordinates; null when the whole paper is drawn.
    const plat::gfx::Rect* paperRect = nullptr;
    const plat::gfx::Rect* deviceRect = nullptr;
    int32_t grow = 0;          // visibility tests work in device coordinates when set
    int32_t keptSides = 15;    // the page arrangement's kept-side bits (kKeepTop ...: 1 top, 2 left, 4 right, 8 bottom)
    int32_t noGrid = 0;        // 1 when the grid display flag is off
};

}  // namespace vlk
