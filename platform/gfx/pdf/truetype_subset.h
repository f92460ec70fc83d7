#pragma once
// A TrueType (glyf) font cut down for embedding: every glyph keeps its id, the outlines of the
// glyphs not used (and not a component of one used) are emptied, and the tables a PDF reader
// needs to draw by glyph id are kept (head hhea maxp loca glyf hmtx cvt fpgm prep). The tables
// come from outside: every offset and count is checked against the bytes really there.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace plat::gfx::pdf {

// A table of the face by tag (plat::FourCharTag); empty when the face has none.
using TableReader = std::function<std::span<const uint8_t>(uint32_t tag)>;

// What a font descriptor says of the face, in thousandths of an em.
struct FaceMetrics {
    uint32_t glyphCount = 0;
    int32_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int32_t ascent = 0, descent = 0;
};

// The metrics of a glyf face; nothing when head, hhea, maxp, loca or glyf is missing or short,
// so the face cannot be cut down.
std::optional<FaceMetrics> ReadTrueTypeMetrics(const TableReader& tables);

// The font file keeping the outlines of the glyphs used (used[id]; ids past its end are unused);
// empty when the face's tables cannot be read (see ReadTrueTypeMetrics). A glyph whose loca entry
// points outside glyf, or runs backwards, is kept empty.
std::vector<uint8_t> SubsetTrueType(const TableReader& tables, const std::vector<bool>& used);

}  // namespace plat::gfx::pdf
