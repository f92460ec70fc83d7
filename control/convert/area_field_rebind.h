#pragma once
// Binding the fields of a page-decoration text to the area that shows them: each date, time,
// page-number and document-information field gets the width its text takes at the area's
// character size. A text read from the record streams carries these fields without widths.

#include <cstdint>

namespace vlk {

class CTextStore;
class ITextDocument;

// Field kinds whose width follows the area.
inline constexpr uint16_t kDateFieldKind = 51;
inline constexpr uint16_t kTimeFieldKind = 52;
inline constexpr uint16_t kPageNumberFieldKind = 53;
inline constexpr uint16_t kDocInfoFieldKind = 54;

// The width, in the unit of the character size, of a field kind at a character size: its
// characters (8 for a date, 5 for a time, 1 for a page number, the code page 932 bytes of the
// shown text for document information) times half the character size, at most 0xFFFF; -1 for
// a kind whose width does not follow the area.
[[nodiscard]] int32_t AreaFieldWidth(uint16_t kind, int32_t shownBytes, int32_t charSize);

// Walks every field item of the store's text, nested ones included, and gives each field of
// the kinds above its width (the field's width word) at charSize; a field that has it already
// is not rewritten. The walk ends at a damaged item. 1 on success; 0 for a character size of 0
// or less, or when a width cannot be written.
[[nodiscard]] int32_t RebindAreaFields(CTextStore& store, ITextDocument* model, int32_t charSize);

}  // namespace vlk
