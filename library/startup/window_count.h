#pragma once
// How many document windows the host has open.

#include <cstdint>

namespace klib {

// The host's `Windows`.`Count`; 0 when there is no windows collection or it gives no count.
int32_t OpenWindowCount();

}  // namespace klib
