#pragma once
// The undo record of the tiling (journal code 76): where every tile and resize bar of the
// control stood, with each tile's neighbours in its two link chains. A split, a bar move and a
// deletion take one before they change the tiling and write it as a new undo step; replaying
// it puts the tiles and bars back (moving those still there, removing the ones made since,
// making again the ones gone) and writes the layout it replaced, for the redo. Windows are
// named by their handles: a replay never follows a pointer. A snapshot taken at another
// control size or maximized state replays nothing.
//
// Bytes (little-endian): data records of the tile entries (36 bytes each: the window, its
// rectangle in the control's client coordinates, the centres of its chain-2 previous and next
// and chain-1 previous and next neighbours packed as (y << 16) | x, or -1), the horizontal and
// the vertical bar entries (20 bytes each: the window and its rectangle), each left out when
// empty; then record 76 with the 24-byte header: the maximized flag, the width and height of
// the bounds of the control's client area and children, and the three counts.

#include <cstdint>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace vlk {

class CPaneManager;
class CUndoJournal;

struct TileLayoutTile {
    plat::win::WindowHandle window = 0;
    plat::gfx::Rect rect;
    int32_t neighbours[4] = {-1, -1, -1, -1};  // chain 2 previous, next; chain 1 previous, next
};

struct TileLayoutBar {
    plat::win::WindowHandle window = 0;
    plat::gfx::Rect rect;
};

class CTileLayoutSnapshot {
public:
    static constexpr uint32_t kHeaderSize = 24;
    static constexpr uint32_t kTileEntrySize = 36;
    static constexpr uint32_t kBarEntrySize = 20;

    // The control's tiling now (hidden bars are destroyed first). Memory running out leaves an
    // empty snapshot of width and height -1, which never applies.
    void Take(CPaneManager& manager);
    // Writes the snapshot to the control's journal, after a new undo step when `newStep`.
    // Nothing without a journal.
    void WriteTo(CPaneManager& manager, bool newStep) const;
    // Reads a snapshot written by WriteTo back from a replay: false when its records are
    // missing or their lengths do not match the counts.
    [[nodiscard]] bool ReadFrom(CUndoJournal& journal);
    // Puts the tiling back: 1; 0 (nothing changes) when the control's size or maximized state
    // differs from the snapshot's.
    int32_t ApplyTo(CPaneManager& manager) const;
    // Drops the entries.
    void Free();

    bool IsMaximized() const { return maximized_ != 0; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    const std::vector<TileLayoutTile>& GetTiles() const { return tiles_; }
    const std::vector<TileLayoutBar>& GetHorizontalBars() const { return horizontalBars_; }
    const std::vector<TileLayoutBar>& GetVerticalBars() const { return verticalBars_; }

private:
    int32_t maximized_ = 0;
    int32_t width_ = -1;
    int32_t height_ = -1;
    std::vector<TileLayoutTile> tiles_;
    std::vector<TileLayoutBar> horizontalBars_;
    std::vector<TileLayoutBar> verticalBars_;
};

// The replay of record 76: the layout now is taken, the recorded one read and applied, and the
// taken one written back when it applied. False when the record's bytes are missing or damaged.
[[nodiscard]] bool ReplayTileLayout(CPaneManager& manager, CUndoJournal& journal);

}  // namespace vlk
