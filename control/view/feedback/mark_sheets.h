#pragma once
// What a feedback mark needs of the window side to draw: the sheet windows that show its pages.
// The marks sit below the windows; the window layer implements these interfaces over its tiles
// and sheets and hands them to the mark list.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "control/view/canvas/draw_target.h"
#include "control/view/panes/draw_hint.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CTileSheet;
class CViewSettings;
struct DeviceContext;

// One sheet window of a tile, its canvas bound to a device context for as long as the object
// lives.
class IMarkSheet : public IDrawTarget {
public:
    // The tile that holds the sheet (compared with a mark's only tile).
    virtual const void* Tile() const = 0;
    // The tile's view settings; null when it has none.
    virtual const CViewSettings* Settings() const = 0;
    // The pages the sheet shows now, in order.
    virtual void VisiblePages(std::vector<DrawHint>& out) = 0;
    // Where the page's origin lies in the canvas's logical coordinates; nothing when the sheet
    // cannot place the page.
    virtual std::optional<plat::gfx::Point> PageOrigin(const DrawHint& page) = 0;
    // Invalidates client pixels without erasing the background.
    virtual void Invalidate(const plat::gfx::Rect& client) = 0;
    // Fills client pixels opaquely with the colour; false when nothing could be drawn.
    virtual bool FillClient(const plat::gfx::Rect& client, plat::gfx::Colour colour) = 0;
    // The colour the view paints behind the papers.
    virtual plat::gfx::Colour Background() const = 0;
};

// The sheets of every tile.
class IMarkSheets {
public:
    virtual ~IMarkSheets() = default;
    using SheetVisit = std::function<void(IMarkSheet&)>;
    // Visits, tile by tile in the pane manager's order, the sheet with the control identifier;
    // another window with that identifier is invalidated without erasing instead.
    virtual void ForEachSheet(int32_t windowId, const SheetVisit& visit) = 0;
    // Visits the given sheet alone, drawing through `dc` when it is the context the sheet's
    // drawing uses (null: the sheet's own or its window's).
    virtual void WithSheet(const CTileSheet* sheet, const DeviceContext* dc, const SheetVisit& visit) = 0;
    // The active tile; null without one.
    virtual const void* ActiveTile() const = 0;
    // The active tile's sheet with the identifier: its current page, and its view settings'
    // block in force; nothing without one.
    virtual std::optional<DrawHint> ActivePage(int32_t windowId) const = 0;
    virtual const CViewSettings* ActiveSettings() const = 0;
};

}  // namespace vlk
