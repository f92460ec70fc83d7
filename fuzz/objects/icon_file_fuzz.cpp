// Untrusted bytes as an icon file: the icons it is said to hold are read by index, each within
// the bytes and of the size its entry gives; a file that is not an icon file gives none.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/common/fuzz_check.h"
#include "platform/objects/icon_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kelto::fuzz::Check;
    const std::span<const uint8_t> bytes(data, size);
    const int32_t count = plat::objects::CountIcons(bytes);
    plat::objects::IconImage icon;
    Check((count < 0) == plat::Failed(plat::objects::ReadIcon(bytes, 0, &icon)));
    for (int32_t index = 0; index < count && index < 64; ++index) {
        Check(plat::objects::ReadIcon(bytes, index, &icon) == plat::S_OK);
        Check(!icon.image.empty() && icon.image.size() <= size);
        Check(icon.width >= 1 && icon.width <= 256 && icon.height >= 1 && icon.height <= 256);
    }
    Check(plat::Failed(plat::objects::ReadIcon(bytes, count < 0 ? 0 : count, &icon)));
    return 0;
}
