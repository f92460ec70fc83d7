#pragma once
// The two forms of a hyperlink field item (kind 34). Both have the 8-unit field header, the link
// type at unit 8 and the 4-unit trailer {length low, length high, 0, 0x1F}.
//   version 5: always 64 units; the link text from unit 9, NUL-padded, at most 50 units.
//   version 6: 14 + n units; unit 9 is 0, the n units of link text from unit 10.
// Link type 10 keeps, in the version-6 form, the link-code library's code for the text in place
// of the text.

#include <cstdint>

namespace vlk::hyperlink_form {

inline constexpr int32_t kTypeUnit = 8;
inline constexpr int32_t kV5TextUnit = 9;
inline constexpr int32_t kV6TextUnit = 10;
inline constexpr int32_t kV5Length = 64;
inline constexpr int32_t kV5MaxText = 50;
// Units of the version-6 form besides its text.
inline constexpr int32_t kV6Frame = 14;
inline constexpr int32_t kTrailerUnits = 4;
inline constexpr char16_t kCodedLinkType = 10;
inline constexpr size_t kMaxCodeUnits = 3;

}  // namespace vlk::hyperlink_form
