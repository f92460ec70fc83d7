#pragma once
// The placeholder item of the HTML conversion: a field item of kind 73 (flags 2, no parameters)
// whose six data units hold three 32-bit values, low unit first: the object kind, the key and
// the object table's entry index + 1. It stands in the text for what the object table holds.

#include <cstdint>

namespace vlk {

class CTextStore;

inline constexpr uint16_t kHtmlPlaceholderKind = 73;
inline constexpr uint32_t kHtmlPlaceholderFlags = 2;
inline constexpr int32_t kHtmlPlaceholderDataUnits = 6;
inline constexpr int32_t kHtmlPlaceholderLength = 18;

struct HtmlPlaceholderData {
    int32_t kind = 0;
    int32_t key = 0;
    uint32_t entry = 0;  // the entry's index + 1
};

// Inserts the placeholder at pos: the units inserted (kHtmlPlaceholderLength), or 0 with the
// text unchanged.
[[nodiscard]] int32_t InsertPlaceholderItem(CTextStore& store, int32_t pos, const HtmlPlaceholderData& data);
// The placeholder that starts at pos; false when none does.
[[nodiscard]] bool ReadPlaceholderItem(CTextStore& store, int32_t pos, HtmlPlaceholderData& data);
// The first placeholder that starts at pos or after it, other items skipped: pos set to it and
// its data read, or false when the text holds none.
[[nodiscard]] bool FindPlaceholderItem(CTextStore& store, int32_t& pos, HtmlPlaceholderData& data);

}  // namespace vlk
