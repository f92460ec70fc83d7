#pragma once
// The pixel size that a picture file's header gives, for GIF, PNG and JPEG files, read from the
// header alone (nothing is decoded).

#include <cstdint>
#include <optional>
#include <span>

#include "platform/gfx/geometry.h"

namespace plat::gfx {

// The width and height in pixels; nothing for another format, a cut or damaged header, or a
// side of 0. Reads at most the bytes given, each once.
[[nodiscard]] std::optional<Size> ImageFileSize(std::span<const uint8_t> bytes);

}  // namespace plat::gfx
