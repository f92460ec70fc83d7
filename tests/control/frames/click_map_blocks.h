/*
 * Builds little-endian map blocks byte by byte, so that click map tests can state regions as plain
 * values. A block is a 12-byte head with the total length at 0 and the region count at 4, a table
 * of four-byte region offsets, then the regions themselves. Each region has a 12-byte head, its
 * shape's numbers and two zero-terminated strings.
 */
#pragma once
// Map blocks of clickable maps for tests (layout in control/frames/click_map_block.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "control/frames/click_map_block.h"
#include "platform/gfx/geometry.h"
#include "platform/util/byte_order.h"

namespace vlk::testing {

struct TestRegion {
    uint8_t shape = ClickMapBlockRegion::kRectangle;
    // Four edges for a rectangle, x and y pairs for a polygon, none for the whole object. An
    // ellipse needs exactly five, since Block reads indexes 0 to 4 without checking the size.
    std::vector<int32_t> values;  // the shape's numbers after the region head
    std::u16string address;
    std::u16string subAddress;
    int chainByte = -1;  // -1: the right one
};

inline void PutString(plat::LittleEndianAppender& out, const std::u16string& text) {
    for (char16_t unit : text) out.Append(static_cast<uint16_t>(unit));
    out.Append(uint16_t{0});
}

// A map block of the regions, in order.
inline std::vector<uint8_t> Block(const std::vector<TestRegion>& regions) {
    std::vector<uint8_t> bytes(12 + regions.size() * 4);
    plat::StoreLittle<int16_t>(bytes.data() + 4, static_cast<int16_t>(regions.size()));
    for (size_t i = 0; i < regions.size(); ++i) {
        const TestRegion& region = regions[i];
        // The offset is the block's size before the region is appended, so it must be stored
        // first. The address is taken from data() anew in each round because appending can move
        // the vector's storage.
        plat::StoreLittle<uint32_t>(bytes.data() + 12 + i * 4, static_cast<uint32_t>(bytes.size()));
        plat::LittleEndianAppender out(bytes);
        // Holds the one-based number of the region before the next one, and 0 in the last: three
        // regions carry 1, 2, 0.
        const int expected = i + 1 == regions.size() ? 0 : static_cast<int>(i + 1);
        out.Append(static_cast<uint8_t>(region.chainByte < 0 ? expected : region.chainByte));
        out.Append(region.shape);
        // Counts numbers, not corners, so a triangle has 6 here. Other shapes write 0.
        out.Append(static_cast<int16_t>(region.shape == ClickMapBlockRegion::kPolygon ? region.values.size() : 0));
        // Both lengths include the terminating zero, so an empty string has length 1.
        out.Append(static_cast<int16_t>(region.address.size() + 1));
        out.Append(static_cast<int16_t>(region.subAddress.size() + 1));
        out.Append(uint32_t{0});
        if (region.shape == ClickMapBlockRegion::kEllipse) {
            for (size_t v = 0; v < 4; ++v) out.Append(region.values[v]);
            out.Append(static_cast<uint16_t>(region.values[4]));
            out.Append(uint16_t{0});
        } else {
            for (int32_t value : region.values) out.Append(value);
        }
        PutString(out, region.address);
        PutString(out, region.subAddress);
    }
    // The total is known only after the last region has been appended.
    plat::StoreLittle<uint32_t>(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// A block of one rectangle region (natural extent units) with its address and sub-address.
inline std::vector<uint8_t> RectangleMapBlock(const plat::gfx::Rect& rect, const std::u16string& address,
                                              const std::u16string& subAddress) {
    const TestRegion region{ClickMapBlockRegion::kRectangle, {rect.left, rect.top, rect.right, rect.bottom}, address,
                            subAddress, -1};
    return Block({region});
}

}  // namespace vlk::testing
