#pragma once
// Glyph widths of fonts of variable pitch in 1024ths of the full-width cell, as stored
// paragraphs measure their proportional text; fonts of fixed pitch give no answer, and their
// callers count full-width and half-width cells.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/text/font_description.h"
#include "platform/text/measuring_font.h"

namespace plat {

// A font of the current measuring service for the glyph widths of a description; null when the
// description is not of variable pitch or its face cannot be measured.
std::unique_ptr<MeasuringFont> OpenGlyphWidthFont(const FontDescription& description);

// The width of a unit in 1024ths of the full-width cell; nullopt for a surrogate or control
// unit.
std::optional<int32_t> GlyphWidth(const MeasuringFont& font, char16_t unit);

}  // namespace plat
