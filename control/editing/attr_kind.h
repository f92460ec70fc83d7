#pragma once
// The classes of the elements of a text as the character-attribute appliers see them: a
// character, a control unit, a field or parameter item, an attribute block or coded item, the
// end mark of a parameter, a line end. ClassifyAttrKind reads the element that starts a run of
// code units and gives its class flags and its length in units.

#include <cstdint>
#include <string_view>

namespace vlk {

namespace attr_kind {
inline constexpr uint32_t kCharacter = 0x1;     // a unit of 32 or more
inline constexpr uint32_t kNotCharacter = 0x2;  // every other element
inline constexpr uint32_t kControl2 = 0x4;      // control unit 2
inline constexpr uint32_t kTab = 0x8;           // the tab (9)
inline constexpr uint32_t kBlockItem = 0x10;    // an attribute block or a coded item
inline constexpr uint32_t kFieldItem = 0x20;    // a field item
inline constexpr uint32_t kParamItem = 0x40;    // a parameter item
inline constexpr uint32_t kEndMark = 0x80;      // the end mark of a parameter's text
inline constexpr uint32_t kControl3 = 0x100;    // control unit 3
inline constexpr uint32_t kControl5 = 0x200;    // control unit 5
inline constexpr uint32_t kControl4 = 0x400;    // control unit 4
inline constexpr uint32_t kLineEnd = 0x800;     // units 10-13 and 18, and coded items of type 32
}  // namespace attr_kind

// The class flags of the element that starts units, and in length the units it spans: 1 for a
// unit, an item's stored length, 5 for an end mark. The end-of-text unit 0xFFFF is a control
// unit. An item whose header is cut off or whose stored length is below its type's least length
// is a control unit of length 1, so that a walk always moves on; one whose stored length runs
// past units spans the rest of them. No units: 0 and length 0.
uint32_t ClassifyAttrKind(std::u16string_view units, int32_t& length);

}  // namespace vlk
