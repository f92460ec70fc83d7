/*
 * Keeps the two folder lists as macro arrays that are read from the registry, changed in memory
 * and written back. ReadListOf is the way in: it leaves an array with its defaults in place, on
 * which the stamp functions then rely without checking. The change stamps of both lists lie in the
 * URL list's array, so renewing the stamp of the plain folders also reads and writes the URL key.
 * InsertFolderEntry changes only the array it is given; its caller writes the result and then
 * calls MarkFolderListModified.
 */
#include "library/file/folder_lists.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/filer_registry.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "platform/util/ascii_case.h"
#include "platform/win/system_settings.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr int32_t kDefaultFolderCount = 20;
constexpr char16_t kFolderCountName[] = u"FolderCount";
constexpr char16_t kFolderStampName[] = u"FolderListTime";
constexpr char16_t kUrlStampName[] = u"URLFolderListTime";
constexpr char16_t kEntryPrefix[] = u"Folder";

MacroArray::Key NameKey(std::u16string_view name) { return MacroArray::Key{std::u16string(name)}; }

const char16_t* StampName(FolderList list) { return list == FolderList::kUrls ? kUrlStampName : kFolderStampName; }

// The tick count leaves the signed range after about 24.9 days of uptime, and the stamp is
// negative from then on; stamps are compared for equality, not for order.
int32_t TickStamp() { return static_cast<int32_t>(plat::win::GetTickCount()); }

void WriteList(std::u16string_view key, CMacroValue& values, bool deleteFirst) {
    // A string view promises no closing null, so the key is copied into a string that lives until
    // the call returns.
    const std::u16string path(key);
    CallProcedure(u"FILERSETREGISTRY", nullptr, CMacroArgSpec().SetWide(path.c_str()),
                  CMacroArgSpec().SetValueRef(&values), CMacroArgSpec().SetBool(deleteFirst ? 1 : 0));
}

// The value set unless the list has it; true when it was set.
bool AddMissing(MacroArray& values, const char16_t* name, int32_t value) {
    // An element that is present stays as it is even when it holds no number; the readers of the
    // value bring their own fallback for that case.
    if (values.Find(NameKey(name))) return false;
    values.Slot(NameKey(name)).SetLong(value);
    return true;
}

// The number of an entry name written as FolderEntryName writes it; 0 for any other name.
int32_t EntryNumberOf(std::u16string_view name) {
    constexpr std::u16string_view prefix(kEntryPrefix);
    // Nine digits give at most 999999999, which fits int32_t, so the loop below cannot overflow.
    constexpr size_t kLongestNumber = 9;
    if (!name.starts_with(prefix)) return 0;
    const std::u16string_view digits = name.substr(prefix.size());
    // "Folder01" is not a name FolderEntryName writes, so it answers 0 and InsertFolderEntry
    // treats it like any other value of the key.
    if (digits.empty() || digits.size() > kLongestNumber || digits.front() == u'0') return 0;
    int32_t number = 0;
    for (const char16_t digit : digits) {
        if (digit < u'0' || digit > u'9') return 0;
        // "Folder12" gives 1, then 1 * 10 + 2 = 12; "FolderCount" has already left at its "C" with
        // 0.
        number = number * 10 + (digit - u'0');
    }
    return number;
}

struct RememberedStamps {
    int32_t folders = -1;
    int32_t urls = -1;
};

RememberedStamps& Remembered() {
    // Allocated on the first call and not freed, so references handed out by RememberedListStamp
    // stay valid until the process ends.
    static RememberedStamps* const stamps = new RememberedStamps;
    return *stamps;
}

}  // namespace

std::u16string_view FolderListKey(FolderList list) {
    return list == FolderList::kUrls ? kUrlFolderListKey : kFolderListKey;
}

void ReadListOf(FolderList list, CMacroValue& values) {
    const std::u16string_view key = FolderListKey(list);
    // A list that cannot be read is an empty one with its defaults.
    if (!RunReportingHostErrors([&] { ReadFilerRegistry(key, values); })) values.Clear();
    // The registry may answer something other than an array; after this block GetArray can be
    // dereferenced here and by the callers.
    if (values.GetType() != kelto::macro_type::kArray || !values.GetArray()) {
        values.Clear();
        values.MakeArray();
    }
    MacroArray& array = *values.GetArray();
    bool added = AddMissing(array, kFolderCountName, kDefaultFolderCount);
    if (list == FolderList::kUrls) {
        // AddMissing stands left of the || so that it runs even when `added` is already true; the
        // other way round, a missing "FolderCount" would keep the stamps from being filled in.
        added = AddMissing(array, kFolderStampName, TickStamp()) || added;
        added = AddMissing(array, kUrlStampName, TickStamp()) || added;
    }
    // A list that had all its values is not written, so an ordinary read leaves the registry
    // alone.
    if (added) WriteList(key, values, true);
}

void ReadFolderList(CMacroValue& values) { ReadListOf(FolderList::kFolders, values); }

void ReadUrlFolderList(CMacroValue& values) { ReadListOf(FolderList::kUrls, values); }

int32_t CurrentListStamp(FolderList list) {
    CMacroValue values;
    ReadUrlFolderList(values);
    // ReadUrlFolderList has just filled in a missing stamp, so 0 remains for one that is present
    // but no number.
    return NumberValue(values.GetArray()->Find(NameKey(StampName(list)))).value_or(0);
}

int32_t& RememberedListStamp(FolderList list) {
    return list == FolderList::kUrls ? Remembered().urls : Remembered().folders;
}

void MarkFolderListModified(FolderList list, bool updateRemembered) {
    CMacroValue values;
    ReadUrlFolderList(values);
    const int32_t now = TickStamp();
    values.GetArray()->Slot(NameKey(StampName(list))).SetLong(now);
    // The same `now` goes into both places; a second reading of the tick count could differ and
    // make this process rebuild its menu.
    if (updateRemembered) RememberedListStamp(list) = now;
    // Written without deleting the key first, unlike the write of added defaults.
    WriteList(kUrlFolderListKey, values, false);
}

int32_t FolderCapacity(const CMacroValue& values) {
    const MacroArray* array = values.GetType() == kelto::macro_type::kArray ? values.GetArray() : nullptr;
    return NumberValue(array ? array->Find(NameKey(kFolderCountName)) : nullptr).value_or(kDefaultFolderCount);
}

std::u16string FolderEntryName(int32_t number) {
    std::u16string name(kEntryPrefix);
    for (const char digit : std::to_string(number)) name.push_back(static_cast<char16_t>(digit));
    return name;
}

// The count ends at the first gap or non-text value: with "Folder1", "Folder2" and "Folder4"
// present it is 2, and "Folder4" is not reached.
int32_t FolderEntryCount(const CMacroValue& values) {
    const MacroArray* array = values.GetType() == kelto::macro_type::kArray ? values.GetArray() : nullptr;
    if (!array) return 0;
    int32_t count = 0;
    // Every entry counted is an element of the array, so the count is bounded by its size.
    while (const CMacroValue* entry = array->Find(NameKey(FolderEntryName(count + 1)))) {
        if (!IsTextValue(kelto::Dereferenced(*entry))) break;
        ++count;
    }
    return count;
}

// `values` must hold an array and `count` be its FolderEntryCount. With the entries A, B, C and
// the path "b" the result is b, A, C and true; with "D" it is D, A, B, C, numbered 1 to 4, and
// false. The capacity is not looked at here.
bool InsertFolderEntry(CMacroValue& values, const std::u16string& path, int32_t count) {
    MacroArray& array = *values.GetArray();
    std::vector<std::u16string> entries;
    entries.reserve(static_cast<size_t>(count) + 1);
    entries.push_back(path);
    bool found = false;
    for (int32_t number = 1; number <= count; ++number) {
        const CMacroValue* entry = array.Find(NameKey(FolderEntryName(number)));
        std::u16string text = entry ? TextOf(*entry) : std::u16string();
        // `found` limits the removal to the first match; the new spelling of the path takes the
        // place of the old one.
        if (!found && plat::EqualsNoCaseAscii(std::u16string_view(text), std::u16string_view(path))) {
            found = true;
            continue;
        }
        entries.push_back(std::move(text));
    }
    // The numbered entries are written afresh; a number the list no longer reaches is left out.
    CMacroValue rebuilt;
    rebuilt.MakeArray();
    array.ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        const auto* name = std::get_if<std::u16string>(&key);
        const int32_t number = name ? EntryNumberOf(*name) : 0;
        // Only the old numbers 1 to `count` are dropped. "FolderCount", the stamps and a stray
        // "Folder7" behind a gap are copied over unchanged.
        if (number >= 1 && number <= count) return;
        rebuilt.GetArray()->Slot(key).Copy(element);
    });
    for (size_t k = 0; k < entries.size(); ++k) {
        SetTextValue(rebuilt.GetArray()->Slot(NameKey(FolderEntryName(static_cast<int32_t>(k) + 1))), entries[k]);
    }
    // `array` refers into `values` and must not be used from here on; building the result apart
    // also keeps the array unchanged while ForEach walks it.
    values.Clear();
    values.Copy(rebuilt);
    return found;
}

void FilerSetFolderMenuModifiedProcedure(kelto::CMacroArgs&, CMacroValue&) {
    MarkFolderListModified(FolderList::kFolders, false);
}

void FilerSetUrlFolderMenuModifiedProcedure(kelto::CMacroArgs&, CMacroValue&) {
    MarkFolderListModified(FolderList::kUrls, false);
}

}  // namespace klib
