#pragma once
// The kinds of stored items (the u16 at offset 6 of an item header). They are not the kinds of
// the field items that the document text holds: a stored item of kind 19 becomes a field of
// kind 50, a stored kind 5 a field of kind 5, and so on (the conversions keep that map).

#include <cstdint>

namespace vlk::stored_item_kind {

inline constexpr uint16_t kTwinResult = 5;      // two results, the first without size codes
inline constexpr uint16_t kFixedWidth = 6;      // plain text padded to the item width
inline constexpr uint16_t kKind7 = 7;           // no extended header
inline constexpr uint16_t kMarkedRun = 8;       // plain text with the run switches
inline constexpr uint16_t kTab = 9;
inline constexpr uint16_t kNumberingMark = 10;
inline constexpr uint16_t kNumberingReference = 11;
inline constexpr uint16_t kPageRefTarget = 12;
inline constexpr uint16_t kPageReference = 13;
inline constexpr uint16_t kFootnoteMark = 14;
inline constexpr uint16_t kFootnoteNumber = 15;
inline constexpr uint16_t kPageIndexEntry = 17;
inline constexpr uint16_t kCharacter = 18;
inline constexpr uint16_t kNumeral = 19;
inline constexpr uint16_t kDate = 20;
inline constexpr uint16_t kTime = 21;
inline constexpr uint16_t kKind22 = 22;         // no handler: skipped with its result
inline constexpr uint16_t kNamedRange = 23;
inline constexpr uint16_t kDecoratedRun = 25;
inline constexpr uint16_t kDecoratedRun2 = 26;
inline constexpr uint16_t kNote = 27;
inline constexpr uint16_t kKind28 = 28;         // one unit 4
inline constexpr uint16_t kFrameField = 29;     // a character field, or a frame when flagged
inline constexpr uint16_t kObjectFrame = 32;
inline constexpr uint16_t kLinkedObjectFrame = 33;
inline constexpr uint16_t kHyperLink = 34;
inline constexpr uint16_t kDocInfo = 37;
inline constexpr uint16_t kFill = 64;           // plain text from the body's second string

}  // namespace vlk::stored_item_kind
