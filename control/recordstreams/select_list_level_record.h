#pragma once
// The select-list level record of the settings stream (read only): a directory of six-byte
// entries whose name lengths give the level names that follow it, and two level settings at
// the end of the body.

#include <cstdint>
#include <optional>
#include <span>

#include "control/recordstreams/settings_stream_model.h"

namespace vlk {

// The names and settings of a whole body. The walk stops at the first name length of 0 or above
// 40, or at a name the data area does not hold; each setting above the entry count is lowered to
// it. nullopt for a body shorter than its 18 bytes of frame.
std::optional<SelectListLevels> ParseSelectListLevels(std::span<const uint8_t> body);

}  // namespace vlk
