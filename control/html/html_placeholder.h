#pragma once
// The placeholder item of the HTML conversion: a field item of kind 73 (flags 2, no parameters)
// whose six data units hold three 32-bit values, low unit first: the object kind, the key and
// the object table's entry index + 1. It stands in the text for what the object table holds.
// The primitives below find, read and delete it in the writer's output array, an array of
// 16-bit units (a plat::RecordArray of element size 2) that holds the same in-text items.

#include <cstdint>
#include <string_view>

namespace plat {
class RecordArray;
}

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

// ---- Over an output array of 16-bit units. ----
// Whether a field item (units 28, 0) starts at pos.
[[nodiscard]] bool IsFieldItemAt(const plat::RecordArray& units, int32_t pos);
// The first field item from start to end (-1: the last unit), stepping over parameter items (7
// units), other items (by their length; at least 1), end marks (5) and other units; -1 when
// there is none.
[[nodiscard]] int32_t FindFieldItem(const plat::RecordArray& units, int32_t start, int32_t end);
// Unit 4 (the kind) of the item at pos; 0xFFFF when it lies outside the array.
[[nodiscard]] uint16_t OutputFieldKind(const plat::RecordArray& units, int32_t pos);
// The placeholder data (the six units at pos + 8) when a field item starts at pos.
[[nodiscard]] bool ReadPlaceholderData(const plat::RecordArray& units, int32_t pos, HtmlPlaceholderData& out);
// Deletes the 18 units of the placeholder at pos when a field item starts there; true when 18
// were deleted.
[[nodiscard]] bool DeletePlaceholderItem(plat::RecordArray& units, int32_t pos);

// ---- The same searches over a text held whole (the writer's page). ----
[[nodiscard]] int32_t FindFieldItem(std::u16string_view units, int32_t start, int32_t end);
// The length the item at pos gives (units 2-3; at least 1), or 1 when no item starts there.
[[nodiscard]] int32_t OutputItemLength(std::u16string_view units, int32_t pos);
[[nodiscard]] uint16_t OutputFieldKind(std::u16string_view units, int32_t pos);
[[nodiscard]] bool ReadPlaceholderData(std::u16string_view units, int32_t pos, HtmlPlaceholderData& out);

}  // namespace vlk
