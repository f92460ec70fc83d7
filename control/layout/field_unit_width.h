#pragma once
// The width of a field laid out as one unit: its items are kept together (no break inside),
// cut at the field's width, and the free width left in the field is shared by its layout flags.

#include <cstdint>
#include <span>

#include "control/layout/line_records.h"

namespace vlk {

// The ruby field and the keys of its base and ruby texts.
namespace ruby_field {
inline constexpr uint16_t kKind = 5;
inline constexpr int32_t kBaseKey = 0;
inline constexpr int32_t kRubyKey = 1;
}  // namespace ruby_field

// Layout flags of a field's text parameter.
namespace field_layout {
inline constexpr uint16_t kSpread = 0x2;        // the free width goes over the gaps
inline constexpr uint16_t kRemoveSpacing = 0x4;  // the items' character spacing is taken out
inline constexpr uint16_t kCentre = 0x8;
inline constexpr uint16_t kRight = 0x10;
inline constexpr uint16_t kBelow = 0x800;      // ruby: set below its base
}  // namespace field_layout

// The width of a field that nothing limits.
inline constexpr int32_t kUnlimitedFieldWidth = 0x7FFFFFFF;

// Every item of the field but the last may not end a line and belongs to the unit.
void MarkFieldUnit(std::span<CALineItem> items);

// The sum of the items' full advances.
int32_t FieldAdvance(std::span<const CALineItem> items);

// Keeps the items within limit: at the first item that passes it, the items before it stay when
// at least one does and the item passes it even without its SpaceAfter; otherwise its SpaceAfter
// shrinks so that the advance ends at the limit and it stays. The kept items carry the cut flag
// when any was cut. The number of items kept.
int32_t CutFieldAtWidth(std::span<CALineItem> items, int32_t limit);

// Shares free width among the items by the layout flags: spread over the gaps (the first gaps
// one more; a field nested in the text and a joined item are passed over whole), centred, right
// or, by default, left (the rest after the last item).
void DistributeFieldWidth(std::span<CALineItem> items, int32_t free, uint16_t layoutFlags);

}  // namespace vlk
