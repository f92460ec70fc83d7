/*
 * Builds and edits the recent-file history as array values in memory, without touching the
 * registry or the menus. Both edits work alike: they start a new array, carry over the values that
 * are not entries, and then renumber the surviving entries from the old array without gaps.
 * Because the output is cleared before the history is read, the two must be different objects.
 */
#include "library/file/recent_file_list.h"

#include <algorithm>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

constexpr std::u16string_view kEntryKeyPrefix = u"Path";
constexpr int32_t kEntryPath = 1;
constexpr int32_t kEntryPassword = 2;
constexpr int32_t kFirstRecordElement = 3;
constexpr int32_t kLastRecordElement = 9;
constexpr int32_t kEntryMenuText = 10;

// Number 12 gives "Path12"; the digits are plain ASCII, so widening them one by one is enough.
MacroArray::Key EntryKey(int32_t number) {
    const std::string digits = std::to_string(number);
    return MacroArray::Key{std::u16string(kEntryKeyPrefix) + std::u16string(digits.begin(), digits.end())};
}

// Needs at least one digit and nothing but digits after the prefix: "Path7" is an entry, while
// "Path" and "Path1a" are ordinary values that are carried over.
bool IsEntryKey(const MacroArray::Key& key) {
    const auto* text = std::get_if<std::u16string>(&key);
    if (!text || text->size() <= kEntryKeyPrefix.size() || !text->starts_with(kEntryKeyPrefix)) return false;
    return std::all_of(text->begin() + kEntryKeyPrefix.size(), text->end(),
                       [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// What a registry value can be: a whole number or a text.
bool IsStorableScalar(const CMacroValue& value) {
    return IsWholeNumber(value) || value.GetType() == kelto::macro_type::kString;
}

// The list's capacity: "Count" within 0 to 50; 0 without one or for one that is no whole number.
int32_t Capacity(const MacroArray& history) {
    const CMacroValue* count = history.Find(MacroArray::Key{std::u16string(u"Count")});
    if (!count || !IsWholeNumber(kelto::Dereferenced(*count))) return 0;
    // A stored 80 counts as 50 and a stored -3 as 0, which bounds the loops over the entries
    // whatever the registry holds.
    return std::clamp(kelto::Dereferenced(*count).ToLong(), 0, kMaxRecentFiles);
}

// The path of a stored entry; empty for an entry that is no array with a text path.
std::u16string StoredPath(const CMacroValue& entry) {
    const CMacroValue* path = ArrayElement(entry, kEntryPath);
    return path && IsTextValue(*path) ? TextOf(*path) : std::u16string();
}

// The history's values that are no entry, copied into `list`; the history's values or null.
const MacroArray* CopyOtherValues(const CMacroValue& history, MacroArray& list) {
    const CMacroValue& old = kelto::Dereferenced(history);
    const MacroArray* oldList = old.GetType() == kelto::macro_type::kArray ? old.GetArray() : nullptr;
    if (oldList) {
        // Entry keys are left out whatever their number, so with a "Count" of 10 a stale "Path12"
        // disappears from the new list.
        oldList->ForEach([&](const MacroArray::Key& key, const CMacroValue& value) {
            if (!IsEntryKey(key)) list.Slot(key).Copy(value);
        });
    }
    return oldList;
}

// Ends at element 7, unlike a real entry, which runs to element 10; readers must cope with the
// missing elements.
void MakeEmptyEntry(CMacroValue& entry) {
    constexpr int32_t kEmptyEntryLast = 7;
    entry.Clear();
    entry.MakeArray();
    MacroArray& elements = *entry.GetArray();
    SetTextValue(elements.Slot(MacroArray::Key{kEntryPath}), u"");
    SetTextValue(elements.Slot(MacroArray::Key{kEntryPassword}), u"");
    for (int32_t index = kFirstRecordElement; index <= kEmptyEntryLast; ++index) {
        elements.Slot(MacroArray::Key{index}).SetLong(0);
    }
}

}  // namespace

bool IsWholeNumber(const CMacroValue& value) {
    const uint32_t type = value.GetType();
    return type == kelto::macro_type::kBool || type == kelto::macro_type::kByte || type == kelto::macro_type::kShort ||
           type == kelto::macro_type::kLong;
}

void MakeRecentFileEntry(std::u16string_view path, const CMacroValue* loadRecord, std::u16string_view menuText,
                         CMacroValue& entry) {
    entry.Clear();
    entry.MakeArray();
    MacroArray& elements = *entry.GetArray();
    SetTextValue(elements.Slot(MacroArray::Key{kEntryPath}), path);
    SetTextValue(elements.Slot(MacroArray::Key{kEntryPassword}), u"");
    for (int32_t index = kFirstRecordElement; index <= kLastRecordElement; ++index) {
        CMacroValue& slot = elements.Slot(MacroArray::Key{index});
        // Record and entry use the same element numbers, so element 5 of the load record lands in
        // element 5 here.
        const CMacroValue* given = loadRecord ? ArrayElement(*loadRecord, index) : nullptr;
        // Only what the registry can hold is taken over; anything else counts as not given.
        if (given && IsStorableScalar(*given)) {
            slot.Copy(*given);
        } else {
            slot.SetLong(0);
        }
    }
    SetTextValue(elements.Slot(MacroArray::Key{kEntryMenuText}), menuText);
}

void InsertRecentFile(const CMacroValue& history, std::u16string_view path, const CMacroValue& entry,
                      CMacroValue& updated) {
    updated.Clear();
    updated.MakeArray();
    MacroArray& list = *updated.GetArray();
    const MacroArray* oldList = CopyOtherValues(history, list);
    // Written even if there is no old history or its "Count" is 0; the capacity limits only the
    // older entries.
    list.Slot(EntryKey(1)).Copy(entry);
    if (!oldList) return;
    const int32_t capacity = Capacity(*oldList);
    int32_t next = 2;
    // With a "Count" of 3 and entries a, b, c, inserting b gives b, a, c: a moves to place 2, the
    // old b is skipped and c takes place 3. Inserting d gives d, a, b, and c drops out once next
    // passes the capacity.
    for (int32_t k = 1; k <= capacity && next <= capacity; ++k) {
        const CMacroValue* stored = oldList->Find(EntryKey(k));
        if (!stored) continue;
        const std::u16string storedPath = StoredPath(*stored);
        // Compares the paths exactly, so two spellings of one file that differ in case stay two
        // entries.
        if (storedPath.empty() || storedPath == path) continue;
        list.Slot(EntryKey(next++)).Copy(kelto::Dereferenced(*stored));
    }
}

void RemoveRecentFiles(const CMacroValue& history, std::span<const int32_t> positions, CMacroValue& updated) {
    updated.Clear();
    updated.MakeArray();
    MacroArray& list = *updated.GetArray();
    const MacroArray* oldList = CopyOtherValues(history, list);
    const int32_t capacity = oldList ? Capacity(*oldList) : 0;
    int32_t next = 1;
    // Positions refer to the old numbering. With a "Count" of 4 and entries a, b, c, d, taking out
    // position 2 leaves a, c, d, and the loop below fills "Path4" with an empty entry. Without an
    // old list the capacity is 0, so oldList is not used.
    for (int32_t k = 1; k <= capacity; ++k) {
        if (std::find(positions.begin(), positions.end(), k) != positions.end()) continue;
        const CMacroValue* stored = oldList->Find(EntryKey(k));
        // Empty entries from an earlier removal are skipped here and made anew at the end, so they
        // do not block places in the middle.
        if (!stored || StoredPath(*stored).empty()) continue;
        list.Slot(EntryKey(next++)).Copy(kelto::Dereferenced(*stored));
    }
    for (; next <= capacity; ++next) MakeEmptyEntry(list.Slot(EntryKey(next)));
}

}  // namespace klib
