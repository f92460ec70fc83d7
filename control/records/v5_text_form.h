#pragma once
// The items and keys whose version-5 and version-6 forms differ, as the two passes read and
// write them.
//
// Hyperlink field (kind 34). Both forms have the 8-unit field header, the link type at unit 8
// and the 4-unit trailer {length low, length high, 0, 0x1F}.
//   version 5: always 64 units; the link text from unit 9, NUL-padded, at most 50 units.
//   version 6: 14 + n units; unit 9 is 0, the n units of link text from unit 10.
// Link type 10 keeps, in the version-6 form, the link-code library's code for the text in place
// of the text.
//
// Underline and strike-through fields (kinds 65 and 66): 86 units in version 5 with the
// character colour at units 8-9, the line kind at 10 and the decoration colour at 11-12; in
// version 6 the characters of the field's text carry these values in their records.
//
// Attribute blocks: version 5 has key 0 (the text-layout style number) where version 6 has key
// 80 {rank, 0xFFFE - rank} for the ranked styles, and key 144 (units whose bits 8-11 are four
// flags) where version 6 has key 143 (the same units with line records whose four flag bytes
// are 3 or 0).

#include <cstdint>

#include "control/textstore/text_attr_record.h"

namespace vlk::v5_form {

// Field item units.
inline constexpr int32_t kKindUnit = 4;
inline constexpr int32_t kTrailerUnits = 4;

// Hyperlinks.
inline constexpr int32_t kTypeUnit = 8;
inline constexpr int32_t kV5TextUnit = 9;
inline constexpr int32_t kV6TextUnit = 10;
inline constexpr int32_t kV5LinkLength = 64;
inline constexpr int32_t kV5MaxText = 50;
inline constexpr int32_t kV6LinkFrame = 14;  // units of the version-6 form besides its text
inline constexpr char16_t kCodedLinkType = 10;
inline constexpr size_t kMaxCodeUnits = 3;

// Underline and strike-through fields.
inline constexpr int32_t kOverlayLength = 86;
inline constexpr int32_t kColourUnit = 8;
inline constexpr int32_t kLineKindUnit = 10;
inline constexpr int32_t kDecoColourUnit = 11;
// The least item that holds those units and its trailer.
inline constexpr int32_t kLeastOverlayLength = 17;

// Attribute block keys.
inline constexpr uint16_t kStyleKey = 0;
inline constexpr uint16_t kRankKey = 80;
inline constexpr uint16_t kLineGridKey = 143;
inline constexpr uint16_t kOldLineGridKey = 144;
inline constexpr char16_t kRankBase = 0xFFFE;

inline constexpr uint32_t kUnsetColour = 0xFFFFFFFF;

// A 2-bit setting of a record's flags is on at 2 and 3; 3 also marks the last of a run.
constexpr bool IsSettingOn(uint32_t value) { return value == 2 || value == 3; }
inline constexpr uint32_t kRunEndSetting = 3;
inline constexpr uint32_t kOnSetting = 2;
inline void SetSetting(CTextAttrRecord& record, uint32_t shift, uint32_t value) {
    record.Flags = (record.Flags & ~(3u << shift)) | (value << shift) | CTextAttrRecord::kNotBlank;
}

}  // namespace vlk::v5_form
