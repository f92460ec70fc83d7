#pragma once
// What the search and replace dialogs remember, kept in the saved values (element 2) of the
// dialog data "Search": the last ten search and replacement strings, each a ring of ten slots
// ("SearchStringHistory1".."10", "ReplaceStringHistory1".."10") with the slot of the newest in
// "...StringHistoryNum"; the direction, the kind of the last search, its style and whether its
// string was a search expression. Stored values come from the registry: a slot number outside
// 0..10 or a value of the wrong type reads as an empty history entry.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kHistorySlots = 10;

struct StringHistory {
    std::array<std::u16string, kHistorySlots> slots;  // slot 1 at index 0
    int32_t newest = 0;                               // 1..10, 0 while empty
};

// `text` made the newest entry: a copy already kept is dropped, empty slots close up, and an
// eleventh string takes the oldest one's place.
void AddToHistory(StringHistory& history, std::u16string_view text);

// The dialog data "Search" with its remembered values; element 2 is then an array.
void LoadSearchData(kelto::CMacroValue& data);
// The history of prefix "Search" or "Replace" read from the saved values, and written back.
StringHistory ReadHistory(const kelto::CMacroValue& data, std::u16string_view prefix);
void WriteHistory(kelto::CMacroValue& data, std::u16string_view prefix, const StringHistory& history);
// A number among the saved values (0 when missing or not a number).
int32_t SavedSearchLong(const kelto::CMacroValue& data, std::u16string_view key);

// ADDSTRINGHISTORY(text, is replace), SRC_ENTRY_HISTRY(dialog, control, kind),
// SRC_SAVE_DIRE(direction item, dialog), SETSEARCHSTRING(command).
void AddStringHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EntryHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SaveDirectionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetSearchStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
