#pragma once
// Map blocks of clickable maps for tests (layout in control/frames/click_map_block.h).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/util/byte_order.h"

namespace vlk::testing {

// A block of one rectangle region (natural extent units) with its address and sub-address.
inline std::vector<uint8_t> RectangleMapBlock(const plat::gfx::Rect& rect, const std::u16string& address,
                                              const std::u16string& subAddress) {
    std::vector<uint8_t> block(16 + 12 + 16);
    plat::StoreLittle<int16_t>(block.data() + 4, 1);
    plat::StoreLittle<uint32_t>(block.data() + 12, 16);
    block[16 + 1] = 1;
    plat::StoreLittle<int16_t>(block.data() + 16 + 4, static_cast<int16_t>(address.size() + 1));
    plat::StoreLittle<int16_t>(block.data() + 16 + 6, static_cast<int16_t>(subAddress.size() + 1));
    plat::StoreLittle<int32_t>(block.data() + 28, rect.left);
    plat::StoreLittle<int32_t>(block.data() + 32, rect.top);
    plat::StoreLittle<int32_t>(block.data() + 36, rect.right);
    plat::StoreLittle<int32_t>(block.data() + 40, rect.bottom);
    plat::LittleEndianAppender out(block);
    for (const std::u16string* text : {&address, &subAddress}) {
        for (const char16_t unit : *text) out.Append(static_cast<uint16_t>(unit));
        out.Append(uint16_t{0});
    }
    plat::StoreLittle<uint32_t>(block.data(), static_cast<uint32_t>(block.size()));
    return block;
}

}  // namespace vlk::testing
