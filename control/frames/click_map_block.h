#pragma once
// The map block of a clickable map, little-endian:
//   0  u32  length of the block in bytes
//   4  s16  number of regions n
//   6       6 bytes not read
//   12 n x u32  offset of each region from the start of the block
// A region at its offset:
//   0  byte  this region's index + 1, 0 for the last region (the chain byte)
//   1  byte  shape: 1 rectangle, 2 ellipse, 3 polygon, 4 whole object (others are skipped)
//   2  s16   polygon: number of coordinates (two per point)
//   4  s16   address length in UTF-16 units with its terminating 0
//   6  s16   sub-address length likewise
//   8        4 bytes not read
//   12       rectangle: left, top, right, bottom (i32); ellipse: centre x, y, radius x, y (i32),
//            rotation (u16) and 2 bytes; polygon: the coordinates (i32 each); whole object:
//            nothing; then the address units and the sub-address units.
// Coordinates are in the object's natural extent. Every value is read within the block.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/click_map.h"
#include "platform/gfx/geometry.h"

namespace vlk {

// One region as the block describes it.
struct ClickMapBlockRegion {
    static constexpr uint8_t kRectangle = 1;
    static constexpr uint8_t kEllipse = 2;
    static constexpr uint8_t kPolygon = 3;
    static constexpr uint8_t kWholeObject = 4;

    uint8_t chainByte = 0;
    uint8_t shape = 0;
    plat::gfx::Rect rect;                  // kRectangle
    plat::gfx::Point centre;               // kEllipse
    int32_t radiusX = 0;                   // kEllipse
    int32_t radiusY = 0;                   // kEllipse
    uint16_t rotation = 0;                 // kEllipse
    std::vector<plat::gfx::Point> points;  // kPolygon
    std::u16string address;                // up to its terminator
    std::u16string subAddress;
};

enum class ClickMapBlockStatus : int32_t {
    kWellFormed,   // every value lies within the block and the chain bytes match
    kBrokenChain,  // well formed, but a chain byte does not match: no point hits the map
    kMalformed,    // a length, count or offset leaves the block: the block is refused
};

// The length the block's first four bytes give; 0 when the span is shorter than 4 bytes.
uint32_t ClickMapBlockLength(std::span<const uint8_t> block);

// Reads the regions of a block in block order; the block is exactly its stated length.
// kMalformed when the stated length is below the head, differs from the span, or any region
// or string leaves the block (regions then incomplete); memory running out also answers
// kMalformed.
ClickMapBlockStatus ReadClickMapBlock(std::span<const uint8_t> block, std::vector<ClickMapBlockRegion>& regions);

// The clickable regions of a well-formed block with the natural extent as the whole object, in
// block order (a later region wins where they overlap); regions that enclose no area are left
// out. regionOfShape gives, for each shape of the map, the index of its region in `regions`.
// 0 when the map cannot be built.
[[nodiscard]] int32_t BuildClickMap(std::span<const ClickMapBlockRegion> regions, plat::gfx::Size natural,
                                    plat::gfx::ClickMap& map, std::vector<size_t>& regionOfShape);

}  // namespace vlk
