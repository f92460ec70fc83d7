#pragma once
// A message of the error-message library shown by its code, without placeholders, through the
// host's message procedure MESSAGEBYCODE.

#include <cstdint>

namespace klib {

// The button pressed.
int32_t ShowCodedMessage(int32_t code, int32_t buttonKind);

}  // namespace klib
