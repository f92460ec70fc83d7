// Untrusted bytes as an icon file: the icons it is said to hold are read by index, each within
// the bytes and of the size its entry gives; a file that is not an icon file gives none. Each
// icon's image, and the bytes themselves, are decoded as an icon's pixels: decoded, every pixel
// has its colour and alpha, within the sides an icon can have.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/common/fuzz_check.h"
#include "platform/objects/icon_file.h"

namespace {

void CheckDecoded(const plat::objects::IconImage& icon) {
    using kelto::fuzz::Check;
    plat::objects::IconPixels pixels;
    if (!plat::objects::DecodeIcon(icon, &pixels)) return;
    Check(pixels.pixels.width >= 1 && pixels.pixels.width <= 256 && pixels.pixels.height >= 1 && pixels.pixels.height <= 256);
    const size_t count = static_cast<size_t>(pixels.pixels.width) * static_cast<size_t>(pixels.pixels.height);
    Check(pixels.pixels.rgb.size() == count && pixels.alpha.size() == count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kelto::fuzz::Check;
    CheckDecoded(plat::objects::IconImage{0, 0, 0, std::vector<uint8_t>(data, data + size)});
    const std::span<const uint8_t> bytes(data, size);
    const int32_t count = plat::objects::CountIcons(bytes);
    plat::objects::IconImage icon;
    Check((count < 0) == plat::Failed(plat::objects::ReadIcon(bytes, 0, &icon)));
    for (int32_t index = 0; index < count && index < 64; ++index) {
        Check(plat::objects::ReadIcon(bytes, index, &icon) == plat::S_OK);
        Check(!icon.image.empty() && icon.image.size() <= size);
        Check(icon.width >= 1 && icon.width <= 256 && icon.height >= 1 && icon.height <= 256);
        CheckDecoded(icon);
    }
    Check(plat::Failed(plat::objects::ReadIcon(bytes, count < 0 ? 0 : count, &icon)));
    return 0;
}
