#pragma once
// What the handlers of the field export share: the field kinds they handle, the flag of a
// field whose item width is its measured result, the slot bits of fields 49-52 and the 8-bit
// form of a text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {

// Field kinds with a handler of the stored-text export.
namespace field_kind {
inline constexpr uint16_t kTwin = 5;
inline constexpr uint16_t kKind7 = 7;
inline constexpr uint16_t kTab = 9;
inline constexpr uint16_t kSpace = 21;
inline constexpr uint16_t kNote = 25;
inline constexpr uint16_t kFrameAnchor = 48;
inline constexpr uint16_t kNumberingMark = 10;
inline constexpr uint16_t kNumberingReference = 11;
inline constexpr uint16_t kPageReferenceTarget = 12;
inline constexpr uint16_t kPageReference = 13;
inline constexpr uint16_t kFootnoteMark = 14;
inline constexpr uint16_t kFootnoteNumber = 15;
inline constexpr uint16_t kPageIndex = 17;
inline constexpr uint16_t kHyperLink = 34;
inline constexpr uint16_t kCharacter = 49;
inline constexpr uint16_t kNumeral = 50;
inline constexpr uint16_t kDate = 51;
inline constexpr uint16_t kTime = 52;
inline constexpr uint16_t kPageNumber = 53;
inline constexpr uint16_t kDocumentInformation = 54;
inline constexpr uint16_t kDecoratedRun = 65;
inline constexpr uint16_t kDecoratedBorder = 66;
inline constexpr uint16_t kNamedRange = 69;
inline constexpr uint16_t kFirstSlotOnly = 71;
inline constexpr uint16_t kSlotZeroOnly = 72;
}  // namespace field_kind

// Field flag: the item width is the measured width of the result.
inline constexpr uint32_t kFieldWidthMeasured = 1u << 24;

// Item-flag bits of fields 49-52 from the value of slot 0's parameter item.
uint32_t ExportSlotBits(uint16_t value);

// The 8-bit (code page 932) form of units up to the first NUL, cut at a whole character within
// limit bytes; cut is set when something was left out.
std::string ExportEightBitText(std::u16string_view units, size_t limit, bool& cut);

}  // namespace vlk
