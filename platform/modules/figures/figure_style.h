#pragma once
// The attributes a drawn figure keeps: its line (style, weight in millimetres, colour), its arrow
// heads and its fill (kind, frame, pattern and its colours, the gradation's settings). They are
// the figure's own bytes after its type byte: a marker byte, then one big-endian i32 a field
// (weights and lengths in thousandths). A figure without them (older data, or a figure keeping
// its further content in an array, type 15) has the defaults.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/modules/figures/figure_library.h"

namespace plat {

// The attribute objects a field belongs to.
enum class FigureStylePart : uint8_t { kBorder, kArrow, kInterior, kPattern, kGradation };
enum class FigureFieldKind : uint8_t { kLong, kDouble, kBool };

struct FigureStyleField {
    std::u16string_view name;
    FigureStylePart part;
    FigureFieldKind kind;
    double initial;
};

// The fields in stored order; an index into this table is an index of FigureStyle::values.
std::span<const FigureStyleField> FigureStyleFields();
// The field of that name (ASCII case ignored) in the part, if any.
std::optional<size_t> FindFigureStyleField(FigureStylePart part, std::u16string_view name);

// The widest line the control draws, in millimetres (a weight of 0 is the thinnest line).
inline constexpr double kFigureMaxWeight = 10.0;

struct FigureStyle {
    FigureStyle();
    std::vector<double> values;

    double Value(std::u16string_view name) const;
    // The value as a field of its kind keeps it (whole for longs, 0/1 for bools; a weight held
    // to 0-kFigureMaxWeight, NaN as 0).
    void Set(size_t field, double value);
    // Every field of `part` taken from `other`.
    void CopyPart(const FigureStyle& other, FigureStylePart part);
};

// The figure's own bytes for a type and a style, and the style a figure's data holds.
std::vector<uint8_t> FigureStyleBytes(uint8_t type, const FigureStyle& style);
FigureStyle ReadFigureStyle(std::span<const uint8_t> figure);
// The figure's data with its style replaced (its head and region kept); the data as it was for a
// figure that keeps further content elsewhere (type 15).
std::vector<uint8_t> WithFigureStyle(std::span<const uint8_t> figure, const FigureStyle& style);

}  // namespace plat
