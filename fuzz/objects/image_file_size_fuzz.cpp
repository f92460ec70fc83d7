// A picture file's bytes through the header reader the picture control takes its natural
// extent from: a size, when given, has two sides from 1 to INT32_MAX, and the same bytes give
// the same answer.
#include <cstdint>
#include <span>

#include "fuzz/common/fuzz_check.h"
#include "platform/gfx/image_file_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto found = plat::gfx::ImageFileSize(bytes);
    if (found) kelto::fuzz::Check(found->width >= 1 && found->height >= 1);
    kelto::fuzz::Check(plat::gfx::ImageFileSize(bytes) == found);
    return 0;
}
