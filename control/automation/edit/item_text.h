#pragma once
// The text of an in-text item of type 34 (a document button) at a text position: its header,
// its sub-kind and its body, the body of sub-kinds 10 and 3 turned through the link-code
// library's entries 23 and 10.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vlk {

class CEditCaret;
class CEditPublic;

struct CItemText {
    int32_t subKind = 0;
    std::u16string text;
};

// Reads n units at an offset from the item's first unit into out; the units read.
using ItemUnitReader = std::function<int32_t(int32_t offset, int32_t n, char16_t* out)>;

// The item whose first unit the reader starts at; `available` is the number of units from there
// to the text's end. The header must be 28, 0, the 32-bit length L (low word first) and 34; the
// sub-kind is the 32-bit value at units 8-9 and the body the L - 14 units from unit 10. Sub-kind
// 10 hands the body's first three units to entry 23, sub-kind 3 the whole body to entry 10
// (the answer at most 256 units); others give the body unchanged. nullopt for another header, a
// length below 14, a body past the text's end, a text the 8-bit code page cannot hold, a
// missing library or entry, a null answer or a memory shortage.
[[nodiscard]] std::optional<CItemText> ReadItemText(const ItemUnitReader& read, int32_t available);

// ReadItemText at the caret's text position.
[[nodiscard]] std::optional<CItemText> ReadItemTextAtCaret(CEditPublic& root);

}  // namespace vlk
