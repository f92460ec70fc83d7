#pragma once
// The bars of the draft view that the user drags: the footnote separator (412) between the
// main-text sheet and the footnote sheet, dragged up and down, and the side separator (413), a
// vertical bar dragged sideways. Pressing a bar starts an inverted line over the tile
// (line_tracker.h) that follows the mouse while the bar holds the capture; letting go
// erases it and commits the place: the footnote pane takes the height below it, or goes when
// the place lies at the footnote sheet's bottom. The side separator has nothing to commit. A
// cancel or the capture taken by another window erases the line and commits nothing.

#include <cstdint>
#include <memory>

#include "control/window/sheets/tile_pane.h"
#include "control/window/tiles/line_tracker.h"

namespace vlk {

class CASeparater : public CTilePane {
public:
    using CTilePane::CTilePane;
    ~CASeparater() override;

    // A new packet repaints the bar.
    int32_t OnSettingsChanged(const CTilePacket& old) override;
    bool IsDragging() const { return tracker_ != nullptr; }

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    // Starts the line at the point (the tile's client coordinates); nothing while one runs.
    virtual void BeginDrag(plat::gfx::Point atTile) = 0;
    // The cursor shown over the bar.
    virtual uint32_t SeparatorCursorId() const = 0;
    // What letting the bar go at `atTile` changes; nothing here.
    virtual void CommitDrag(plat::gfx::Point atTile);
    // The line along this bar's edge from `from` to `to` (tile coordinates), following the
    // mouse along `axis` (CLineTracker's axis flags) within the tile's client area.
    void StartLine(int32_t axis, plat::gfx::Point from, plat::gfx::Point to);
    // This bar's rectangle in the tile's client coordinates.
    plat::gfx::Rect RectInTile() const;

private:
    // The drag line, whose commit is this bar's.
    class DragLine;

    // A client point of this bar in the tile's client coordinates.
    plat::gfx::Point ToTile(intptr_t lParam) const;
    // Whether this bar holds the capture.
    bool HoldsCapture() const;
    void PaintBar();

    std::unique_ptr<CLineTracker> tracker_;
};

// The side separator (413): its line runs down its left edge and moves sideways.
class CASnSeparater final : public CASeparater {
public:
    using CASeparater::CASeparater;

protected:
    void BeginDrag(plat::gfx::Point atTile) override;
    uint32_t SeparatorCursorId() const override;
};

// The footnote separator (412): its line runs along its top edge and moves up and down.
class CAFnSeparater final : public CASeparater {
public:
    using CASeparater::CASeparater;

protected:
    void BeginDrag(plat::gfx::Point atTile) override;
    uint32_t SeparatorCursorId() const override;
    // The footnote pane of the tile takes the height from `atTile.y` to the footnote sheet's
    // bottom (a place less than 70 pixels below the main sheet's top goes to its top + 70); a
    // place within 6 pixels of the footnote sheet's bottom switches the pane off and hides the
    // bar.
    // The change is recorded for macros (907, the new height in percent of both sheets) and,
    // with an undo journal, as an undo step (footnote_pane_record.h).
    void CommitDrag(plat::gfx::Point atTile) override;
};

}  // namespace vlk
