// Reads arbitrary bytes as the map block of a clickable map. A block that is taken must read
// again as well formed (or with a broken chain), hit-test without fault, and come back byte for
// byte through its chunk body.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "control/frames/click_map_block.h"
#include "control/frames/link_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    vlk::CClickableMapRecord map;
    // An empty span clears the map.
    if (map.SetMap(bytes) == 0 || bytes.empty()) {
        if (map.IsPresent()) std::abort();
        return 0;
    }
    std::vector<vlk::ClickMapBlockRegion> regions;
    if (vlk::ReadClickMapBlock(map.GetBlock(), regions) == vlk::ClickMapBlockStatus::kMalformed) std::abort();

    const plat::gfx::Size natural{1000, 700};
    for (const plat::gfx::Size saved : {plat::gfx::Size{1000, 700}, plat::gfx::Size{0, 0}, plat::gfx::Size{3, 90000}}) {
        for (const plat::gfx::Point point : {plat::gfx::Point{0, 0}, plat::gfx::Point{500, 350}, plat::gfx::Point{999, 699},
                                             plat::gfx::Point{-20, 40}}) {
            std::u16string_view address;
            std::u16string_view subAddress;
            if (map.HitTest(natural, saved, point, address, subAddress) == 1 && address.empty() && subAddress.empty()) {
                std::abort();
            }
        }
    }

    std::vector<uint8_t> body;
    if (vlk::WriteClickableMapBody(5, map, body) == 0) std::abort();
    vlk::CClickableMapRecord again;
    if (vlk::ReadClickableMapBody(body, again) == 0) std::abort();
    if (!std::ranges::equal(again.GetBlock(), map.GetBlock())) std::abort();
    return 0;
}
