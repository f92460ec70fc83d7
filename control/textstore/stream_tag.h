#pragma once
// The tags that open the document's own streams: four letters read as one big-endian word
// (plat::FourCharTag), each followed by the version word below.

#include <cstdint>

#include "platform/util/byte_order.h"

namespace vlk {

inline constexpr uint32_t kStreamVersionTag = plat::FourCharTag("V.01");

}  // namespace vlk
