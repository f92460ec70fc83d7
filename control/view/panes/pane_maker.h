#pragma once
// Which window class makes each pane of a tile, the sheet each pane serves, and the interface
// through which a packet has a pane made (implemented by the tile, which knows the window
// classes).

#include <cstdint>
#include <optional>

#include "platform/gfx/geometry.h"

namespace vlk {

class CTilePacket;
class CTileChild;

enum class PaneClass {
    kHorizontalRulerGauge,  // CVireRulerGauge, horizontal
    kVerticalRulerGauge,    // CVireRulerGauge, vertical
    kBottomRuler,           // CTileBottomRuler
    kRightRuler,            // CTileRightRuler
    kImageSheet,            // CVireSheet, through its own creation
    kDraftMainSheet,        // CADMain
    kDraftFootnoteSheet,    // CADFootnote
    kLinePitchColumn,       // CADLinePitch
    kLineNumberColumn,      // CADLineNo
    kFootnoteSeparator,     // CAFnSeparater, made with the tile and the packet
    kVerticalSeparator,     // CASnSeparater, made with the tile and the packet
    kSpaceWindow,           // CADSpaceWnd
    kLinkBox,               // CAWindowLinkRB, through its own creation
    kLineNumberTitle,       // CALineNoRulerTitle
    kLineFeedTitle,         // CALineFeedRulerTitle
    kSpaceTitle,            // CASpaceRulerTitle
};

// Style of the panes made as plain child windows: WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN.
inline constexpr uint32_t kPaneWindowStyle = 0x52000000;

struct PaneMaking {
    PaneClass paneClass;
    // The sheet the pane serves; nothing for a pane that keeps the one it was made with.
    std::optional<int32_t> partnerId;
};

// The class and partner of pane `id` in a screen type; nothing for an id that makes no pane.
std::optional<PaneMaking> PaneMakingOf(int32_t id, int32_t screenType);

class IPaneMaker {
public:
    virtual ~IPaneMaker() = default;
    // Makes the pane of a class with control id `id` over `rect` in `tile` (for the plain child
    // windows with kPaneWindowStyle); the window creation's result, 0 when nothing was made.
    [[nodiscard]] virtual int32_t MakePane(const PaneMaking& making, int32_t id, const plat::gfx::Rect& rect,
                                           CTileChild* tile, const CTilePacket& packet) = 0;
};

}  // namespace vlk
