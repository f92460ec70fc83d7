#pragma once
// The grammar of in-text items: runs of code units inside a text that carry fields, field
// parameters, attribute blocks and coded items. Every item but the parameter item and the end
// mark is framed as
//   0x1C, type, length (2 units, low half first), body, length again, type, 0x1F
// where the length counts every unit of the item. A parameter item is exactly
//   0x1C, 1, 7, 0, key, flags, 0x1D
// and is followed by the parameter's text and the end mark 0x1E, 5, 0, 1, 0x1F.

#include <cstdint>
#include <string_view>

namespace vlk {

namespace item_unit {
inline constexpr char16_t kItemStart = 0x1C;
inline constexpr char16_t kParamItemEnd = 0x1D;
inline constexpr char16_t kEndMarkStart = 0x1E;
inline constexpr char16_t kItemEnd = 0x1F;
inline constexpr char16_t kEndOfText = 0xFFFF;
}  // namespace item_unit

// Whether unit is one of the units that frame items; a loose one means a cut item.
constexpr bool IsItemFrameUnit(char16_t unit) { return unit >= item_unit::kItemStart && unit <= item_unit::kItemEnd; }

namespace item_type {
inline constexpr uint16_t kField = 0;
inline constexpr uint16_t kParam = 1;
inline constexpr uint16_t kAttrBlock = 16;
inline constexpr uint16_t kCode32 = 32;
inline constexpr uint16_t kCode48 = 48;
// What ParseItemCode reports for an end mark; never written as a type.
inline constexpr int32_t kEndMark = 2;
}  // namespace item_type

inline constexpr int32_t kParamItemLength = 7;
// The unit of a parameter item that holds its flags.
inline constexpr int32_t kParamFlagsUnit = 5;
inline constexpr int32_t kEndMarkLength = 5;
// A field item without data, a code item without payload: the frame and the four header units.
inline constexpr int32_t kFieldItemBaseLength = 12;
// The units of a parameter besides its text: header and end mark.
inline constexpr int32_t kParamFrameLength = kParamItemLength + kEndMarkLength;
// Every item ends before the end-of-text unit of a store of at most 0x7FFFFFFF elements.
inline constexpr int32_t kMaxItemLength = 0x7FFFFFFE;
// Fields nest inside parameter texts; deeper nesting than this is treated as damaged text.
inline constexpr int32_t kMaxFieldNesting = 64;

// Classes of code units for layout and editing: 0 ordinary character, 1 other control unit
// (the item units included), 2 tab, 3 line, paragraph and page breaks, 4 end of text.
int32_t ClassifyCode(char16_t unit);
inline constexpr int32_t kCodeClassBreak = 3;
inline constexpr int32_t kCodeClassTextEnd = 4;

// The least length an item of the type can have; a stored length below it (or above the
// units that remain in the text) marks the item as damaged.
int32_t MinItemLength(uint16_t type);

// Looks at the element that starts units: an item gives its type and its stored length, an
// end mark gives 2 and length 5, any other unit -1 and length 1. An item whose header is cut
// off by the end of units, or whose stored length is below its minimum, is reported as an
// ordinary unit (-1, length 1), so that callers stepping by length always move on.
[[nodiscard]] int32_t ParseItemCode(std::u16string_view units, int32_t& length);

// Whether every unit that frames items in units belongs to an item or end mark that lies
// wholly inside units and closes as its kind closes, and every parameter opened there is
// closed by an end mark there; a loose or cut one would read as damaged text once stored.
[[nodiscard]] bool HoldsOnlyWholeItems(std::u16string_view units);

}  // namespace vlk
