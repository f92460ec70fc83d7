#pragma once
// The object descriptor that goes with an offered embedding: a little-endian block of 52 bytes
// (size, class identifier, draw aspect, size and position in 0.01 mm, miscellaneous status, and
// the offsets of two names) followed by the full user type name and the source-of-copy name,
// UTF-16 each ending with a NUL.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/global_block.h"
#include "platform/com/guid.h"

namespace vlk {

inline constexpr uint32_t kObjectDescriptorHeadSize = 52;

struct ObjectDescriptor {
    plat::CLSID classId;
    uint32_t drawAspect = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t miscStatus = 0;
    std::optional<std::u16string> userType;      // none when its offset is 0
    std::optional<std::u16string> sourceOfCopy;  // none when its offset is 0
};

// A new block holding the descriptor. A missing or empty source of copy is replaced by the user
// type name; with no user type either, both offsets are 0 and the block is 52 bytes. A null
// block when memory runs out.
[[nodiscard]] plat::GlobalBlock MakeObjectDescriptor(const plat::CLSID& classId, uint32_t drawAspect, int32_t width,
                                                     int32_t height, int32_t x, int32_t y, uint32_t miscStatus,
                                                     std::optional<std::u16string_view> userType,
                                                     std::optional<std::u16string_view> sourceOfCopy);

// The descriptor in bytes that came from elsewhere: none when the block is shorter than its
// head or than the size it gives, or a name's offset lies outside that size or its text does
// not end with a NUL inside it.
std::optional<ObjectDescriptor> ReadObjectDescriptor(std::span<const uint8_t> bytes);

}  // namespace vlk
