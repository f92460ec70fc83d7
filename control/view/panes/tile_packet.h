#pragma once
// The view packet that a tile and its panes share: which panes the tile shows and how. A tile
// holds a clone of the packet it is given and compares each new packet with the one before to
// decide between rebuilding its panes, laying them out again and repainting.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/gfx/geometry.h"

namespace vlk {

class CActiveTileInfo;
class CTileChild;
class IPaneMaker;

// What a tile tells its packet when it asks where a pane lies.
struct TilePaneInputs {
    plat::gfx::Rect client;            // the tile's client rectangle
    std::span<const int32_t> paneIds;  // the panes the tile shows
    int32_t iconTitleFontHeight = 0;   // |lfHeight| of the system's icon-title font, in pixels
};

class CTilePacket {
public:
    virtual ~CTilePacket() = default;

    // A new packet of the same class with the same contents; null when memory runs out.
    [[nodiscard]] virtual std::unique_ptr<CTilePacket> Clone() const = 0;
    // Copies another packet into this one (the base copies the owner).
    virtual void Assign(const CTilePacket& other) { owner_ = other.owner_; }
    // 1 when the panes must be laid out again after `old` was replaced by this packet.
    virtual int32_t LayoutChanged(const CTilePacket& old) const = 0;
    // 1 when the panes must be rebuilt after `old` was replaced by this packet, 0 when a
    // repaint is enough.
    virtual int32_t NeedsRelayout(const CTilePacket& old) const = 0;
    virtual CActiveTileInfo* GetActiveTileInfo() const = 0;
    virtual void SetActiveTileInfo(CActiveTileInfo* info) = 0;
    // Empties `ids` and writes the control ids of the panes the packet asks for; 1.
    virtual int32_t BuildPaneIdList(std::vector<int32_t>& ids) const = 0;
    // Has `maker` make the pane of `id` over `rect` in the owner tile; the window creation's
    // result, 0 when the id makes no pane.
    [[nodiscard]] virtual int32_t CreatePane(int32_t id, const plat::gfx::Rect& rect, IPaneMaker& maker) const = 0;
    // Fills the rectangle of pane `id` in the tile's client coordinates; 1 when it is empty.
    virtual int32_t GetPaneRect(int32_t id, const TilePaneInputs& tile, plat::gfx::Rect& rect) const = 0;
    // The per-mille scale (horizontal, vertical) of the panes.
    virtual std::pair<int32_t, int32_t> GetZoomScale() const = 0;

    // The tile that holds the packet (not owned); null until the tile takes it.
    CTileChild* GetOwner() const { return owner_; }
    void SetOwner(CTileChild* owner) { owner_ = owner; }

protected:
    CTilePacket() = default;
    CTilePacket(const CTilePacket&) = default;
    CTilePacket& operator=(const CTilePacket&) = default;

private:
    CTileChild* owner_ = nullptr;
};

}  // namespace vlk
