#pragma once
// Where the transfer code reads the in-text items it looks into (the framing of items is in
// control/textstore/text_item_codes.h), and the field kinds it treats apart.

#include <cstdint>

namespace vlk::transfer_item {

// Field items: kind, value (two units, low half first), then the data.
inline constexpr int32_t kFieldKindUnit = 4;
inline constexpr int32_t kFieldValueUnit = 6;
inline constexpr int32_t kFieldDataUnit = 8;
inline constexpr int32_t kFieldHeaderUnits = 12;
// Field value bits: the field is refreshed after a change; the field may not be deleted.
inline constexpr uint32_t kFieldUpdateFlag = 0x1;
inline constexpr uint32_t kFieldProtectedFlag = 0x400;
// Section items: sub-kind, value; 12 units.
inline constexpr int32_t kSectionSubKindUnit = 4;
inline constexpr int32_t kSectionUnits = 12;

namespace field_kind {
inline constexpr uint16_t kFootnoteReference = 14;
inline constexpr uint16_t kFootnoteAnchor = 15;
inline constexpr uint16_t kFrameAnchor = 48;
inline constexpr uint16_t kInsertionMark = 65;
inline constexpr uint16_t kDeletionMark = 66;
inline constexpr uint16_t kNone = 0xFFFF;
}  // namespace field_kind

// The break codes that end a paragraph or line in a transfer: 10-14 and 16.
constexpr bool IsBreakCode(char16_t unit) { return (unit >= 10 && unit <= 14) || unit == 16; }

}  // namespace vlk::transfer_item
