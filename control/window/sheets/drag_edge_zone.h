#pragma once
// Scrolling while a drag rests at the edge of a sheet: the edge zone of the pointer (the client
// area less an 11-pixel border: left, right, top, bottom, or a corner of two) is timed from when
// the pointer came into it from the inside, and after 200 ms there the sheet scrolls one line step
// toward that edge on every further move. Crossing from one zone straight into another stops the
// scrolling until the pointer goes back inside and rests at an edge again.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CTileSheet;

// Edge zone bits.
namespace drag_edge {
inline constexpr uint32_t kLeft = 1;
inline constexpr uint32_t kRight = 2;
inline constexpr uint32_t kTop = 4;
inline constexpr uint32_t kBottom = 8;
}  // namespace drag_edge

class CDragEdgeZone {
public:
    // Notes the zone of a client point of a client rectangle: the zone once the pointer has
    // rested in it for more than 200 ms, else 0.
    uint32_t Track(const plat::gfx::Rect& client, plat::gfx::Point point);
    // Forgets the zone (a drag entered, dropped or left).
    void Clear();

private:
    uint32_t zone_ = 0;
    bool timing_ = false;
    uint32_t since_ = 0;
};

// Scrolls the sheet by one line step (a quarter of its client width or height) toward the
// zone's edges; true when the sheet's origin reached the requested place.
bool ScrollByEdgeZone(CTileSheet& sheet, uint32_t zone);

}  // namespace vlk
