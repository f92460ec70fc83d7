/*
 * Keeps the search dialogs' remembered values and repeats the last search from them. Changes to a
 * history follow one path: load the "Search" dialog data, read a ring of ten strings out of it,
 * change the ring, write it back and save. The repeat command loads the same data, picks a string
 * or style search by the saved last command, runs it through the named search procedure and, while
 * a macro is being recorded, records it with the direction that came back. LoadSearchData has to
 * come before WriteHistory, which stores nothing unless element 2 is an array.
 */
#include "library/commands/search_history.h"

#include <vector>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/commands/search_dialog_access.h"
#include "library/commands/search_function_chars.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/dialog_data.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

namespace {

constexpr char16_t kSearchData[] = u"Search";
constexpr int32_t kFindListKind = 2;
constexpr int32_t kStyleSearch = 2, kStyleSearchRepeat = 4;
constexpr int32_t kStringSearch = 1, kStringSearchRepeat = 3;
constexpr int32_t kRepeatQuietly = 3;
constexpr int32_t kStyleRecord = 473, kStyleReselectRecord = 489;
constexpr int32_t kStringRecord = 472, kStringReselectRecord = 487;
constexpr int32_t kCursorTextType = 1;

std::u16string Key(std::u16string_view prefix, std::u16string_view name) { return std::u16string(prefix) + std::u16string(name); }

// Slots are numbered from 1 in the keys, so prefix "Search" and slot 10 give
// "SearchStringHistory10". The digits are plain ASCII, which makes widening them one by one
// correct.
std::u16string SlotKey(std::u16string_view prefix, int32_t slot) {
    std::u16string key = Key(prefix, u"StringHistory");
    for (const char c : std::to_string(slot)) key += static_cast<char16_t>(c);
    return key;
}

// Gives the array inside `data`, not a copy, although `data` is const here: WriteHistory stores
// through this pointer. Null means there is no element 2 or it is not an array, and callers must
// test for it.
MacroArray* SavedValues(const CMacroValue& data) {
    if (data.GetType() != kelto::macro_type::kArray) return nullptr;
    CMacroValue* saved = data.GetArray()->Find(MacroArray::Key{2});
    if (!saved || saved->GetType() != kelto::macro_type::kArray) return nullptr;
    return saved->GetArray();
}

// Relies on the type codes from kBool to kDouble being a run of numeric types; a type code added
// between them would count as a number too.
bool IsStoredNumber(const CMacroValue& value) {
    const uint32_t type = value.GetType();
    return type >= kelto::macro_type::kBool && type <= kelto::macro_type::kDouble;
}

// A saved text, empty when it is missing or not a text.
std::u16string SavedText(const CMacroValue& data, const std::u16string& key) {
    const MacroArray* saved = SavedValues(data);
    const CMacroValue* value = saved ? saved->Find(MacroArray::Key{key}) : nullptr;
    return value && IsTextValue(*value) ? TextOf(*value) : std::u16string();
}

void SaveSearchData(CMacroValue& data) { SaveDialogData(data, DialogKeys::kProfile); }

// A fresh dialog data "Search" whose saved values hold the one number `key`.
void MakeSearchDataWith(CMacroValue& data, const std::u16string& key, int32_t value) {
    // The saved values hold just this one key, unlike the full set that LoadSearchData produces.
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(MacroArray::Key{1}), kSearchData);
    CMacroValue& saved = data.GetArray()->Slot(MacroArray::Key{2});
    saved.MakeArray();
    saved.GetArray()->Slot(MacroArray::Key{key}).SetLong(value);
}

struct RepeatChoice {
    int32_t direction = 0;
    bool reselect = false;
};

// Commands 1 and unknown ones search toward the end, 2 toward the start; 3 and 4 do the same with
// reselection. Command 5 searches the whole document without the not-found message.
RepeatChoice ChoiceOfCommand(int32_t command) {
    switch (command) {
        case 2: return {1, false};
        case 3: return {0, true};
        case 4: return {1, true};
        case 5: return {kRepeatQuietly, false};
        default: return {0, false};
    }
}

void RepeatStyleSearch(const CMacroValue& data, RepeatChoice choice) {
    const int32_t style = SavedSearchLong(data, u"Style");
    // Passed by reference and read again after the call, because the search may change it. This
    // variable must therefore outlive the call and not be replaced by the original choice.
    CMacroValue direction;
    direction.SetLong(choice.direction);
    CallProcedure(u"SEARCH_STYLE", nullptr, CMacroArgSpec().SetLong(style), CMacroArgSpec().SetValueRef(&direction),
                  CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(choice.reselect ? 1 : 0), CMacroArgSpec().SetLong(0),
                  CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0));
    if (!IsRecording()) return;
    CMacroValue arguments;
    arguments.MakeArray();
    MacroArray& items = *arguments.GetArray();
    items.Slot(MacroArray::Key{1}).SetLong(style);
    items.Slot(MacroArray::Key{2}).SetLong(0);
    // Recorded directions count from 1, so a direction written back as 0 is recorded as 1.
    items.Slot(MacroArray::Key{3}).SetLong(kelto::Dereferenced(direction).ToLong() + 1);
    RecordStatement(choice.reselect ? kStyleReselectRecord : kStyleRecord, arguments);
}

// The open find dialog's string, else the newest history entry; empty when there is none.
std::u16string RepeatedSearchString(const CMacroValue& data) {
    // The two dialog names are tried in order, and the first one found open decides.
    for (const char16_t* dialogName : {u"検索01", u"検索11"}) {
        const SearchDispatch dialog = OpenSearchDialog(dialogName);
        if (!dialog) continue;
        if (const SearchDispatch combo = ControlOfDialog(*dialog, u"UnicodeCombo1")) {
            std::u16string text = UnicodeTextOf(*combo);
            if (!text.empty()) return text;
        }
        // An open dialog with an empty or absent combo box ends the loop, so the other dialog is
        // not consulted and the history supplies the string.
        break;
    }
    const StringHistory history = ReadHistory(data, kSearchData);
    // ReadHistory has already limited `newest` to 0..10, so after the test for 0 the index stays
    // within the array.
    return history.newest == 0 ? std::u16string() : history.slots[history.newest - 1];
}

void RepeatStringSearch(const CMacroValue& data, RepeatChoice choice) {
    const std::u16string text = RepeatedSearchString(data);
    // With nothing to look for, neither a search nor a recorded statement results.
    if (text.empty()) return;
    CMacroValue converted;
    CallProcedure(u"ConvertFormula", &converted, CMacroArgSpec().SetWide(text.c_str()));
    // From here on the string is in escape notation; this form is both searched for and recorded,
    // while the history keeps the marks.
    const std::u16string formula = TextOf(kelto::Dereferenced(converted));
    const int32_t useDava = SavedSearchLong(data, u"UseDava") != 0 ? 1 : 0;
    CMacroValue direction;
    direction.SetLong(choice.direction);
    CallProcedure(u"SEARCH_STRING", nullptr, CMacroArgSpec().SetWide(formula.c_str()), CMacroArgSpec().SetValueRef(&direction),
                  CMacroArgSpec().SetBool(useDava), CMacroArgSpec().SetLong(1), CMacroArgSpec().SetBool(choice.reselect ? 1 : 0),
                  CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0));
    PutOnGlobal(u"Cursor", u"Type", CMacroArgSpec().SetLong(kCursorTextType));
    if (!IsRecording()) return;
    CMacroValue arguments;
    arguments.MakeArray();
    MacroArray& items = *arguments.GetArray();
    SetTextValue(items.Slot(MacroArray::Key{1}), formula);
    // Read after the search for the same reason as in the style search: the recorded direction is
    // the one written back, plus 1.
    items.Slot(MacroArray::Key{2}).SetLong(kelto::Dereferenced(direction).ToLong() + 1);
    items.Slot(MacroArray::Key{3}).SetLong(useDava);
    RecordStatement(choice.reselect ? kStringReselectRecord : kStringRecord, arguments);
}

}  // namespace

// Rebuilds the ring instead of patching it. The walk begins just after the newest slot, so strings
// are collected from oldest to newest: with newest 3 it visits slots 4 to 10, then 1 to 3. An
// unusable `newest` counts as 0 and the walk goes from slot 1 to 10.
void AddToHistory(StringHistory& history, std::u16string_view text) {
    std::vector<std::u16string> kept;
    const int32_t newest = history.newest >= 1 && history.newest <= kHistorySlots ? history.newest : 0;
    for (int32_t step = 1; step <= kHistorySlots; ++step) {
        const std::u16string& slot = history.slots[(newest + step - 1) % kHistorySlots];
        // Dropping the equal string here is what moves a repeated search to the newest place
        // instead of storing it twice.
        if (!slot.empty() && slot != text) kept.push_back(slot);
    }
    StringHistory next;
    for (std::size_t i = 0; i < kept.size(); ++i) next.slots[i] = kept[i];
    // Ten kept strings mean a full ring without a duplicate: the oldest now sits in slot 1 and is
    // overwritten, which leaves slot 2 as the oldest. With a duplicate dropped from a full ring
    // nine remain, and the text goes into slot 10.
    const int32_t position = kept.size() == kHistorySlots ? 1 : static_cast<int32_t>(kept.size()) + 1;
    next.slots[position - 1] = std::u16string(text);
    next.newest = position;
    // The old ring is replaced only after `text` has been copied, so `text` may be a view of one
    // of its slots.
    history = std::move(next);
}

void LoadSearchData(CMacroValue& data) {
    CMacroValue request;
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(MacroArray::Key{1}), kSearchData);
    data.Clear();
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(MacroArray::Key{1}), kSearchData);
    LoadDialogData(request, data, DialogKeys::kProfile);
    CMacroValue& saved = data.GetArray()->Slot(MacroArray::Key{2});
    // Whatever the load left in element 2, callers get an array there, empty if nothing usable was
    // stored. Without this a first history entry could not be written.
    if (saved.GetType() != kelto::macro_type::kArray) {
        saved.Clear();
        saved.MakeArray();
    }
}

// The type is checked before the conversion, so a stored text or array reads as 0 and is never
// converted. A caller cannot tell a missing value from a stored 0.
int32_t SavedSearchLong(const CMacroValue& data, std::u16string_view key) {
    const MacroArray* saved = SavedValues(data);
    const CMacroValue* value = saved ? saved->Find(MacroArray::Key{std::u16string(key)}) : nullptr;
    return value && IsStoredNumber(*value) ? value->ToLong() : 0;
}

StringHistory ReadHistory(const CMacroValue& data, std::u16string_view prefix) {
    StringHistory history;
    for (int32_t slot = 1; slot <= kHistorySlots; ++slot) history.slots[slot - 1] = SavedText(data, SlotKey(prefix, slot));
    const int32_t newest = SavedSearchLong(data, Key(prefix, u"StringHistoryNum"));
    history.newest = newest >= 1 && newest <= kHistorySlots ? newest : 0;
    return history;
}

void WriteHistory(CMacroValue& data, std::u16string_view prefix, const StringHistory& history) {
    MacroArray* saved = SavedValues(data);
    if (!saved) return;
    saved->Slot(MacroArray::Key{Key(prefix, u"StringHistoryNum")}).SetLong(history.newest);
    // Empty slots are written as well. If slots 1, 2 and 5 were filled and closed up to 1 to 3,
    // the old text in slot 5 would otherwise remain.
    for (int32_t slot = 1; slot <= kHistorySlots; ++slot) {
        SetTextValue(saved->Slot(MacroArray::Key{SlotKey(prefix, slot)}), history.slots[slot - 1]);
    }
}

void AddStringHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string text = TextArgumentAt(args, 0);
    const bool replace = LongArgumentAt(args, 1) != 0;
    // An empty search string is not remembered, but an empty replacement is, since replacing with
    // nothing is a valid choice. It then becomes the newest entry with an empty slot, which the
    // next addition drops.
    if (text.empty() && !replace) return;
    const std::u16string_view prefix = replace ? u"Replace" : kSearchData;
    CMacroValue data;
    LoadSearchData(data);
    StringHistory history = ReadHistory(data, prefix);
    AddToHistory(history, text);
    WriteHistory(data, prefix, history);
    SaveSearchData(data);
}

void EntryHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const SearchDispatch control = ControlOfOpenDialog(TextArgumentAt(args, 0), TextArgumentAt(args, 1));
    if (!control) return;
    const int32_t kind = LongArgumentAt(args, 2);
    CMacroValue data;
    LoadSearchData(data);
    // Kinds from 2 up list the search strings and lower ones the replacements; only kind 2 itself
    // has its entries shortened below.
    const StringHistory history = ReadHistory(data, kind >= kFindListKind ? kSearchData : u"Replace");
    static_cast<void>(CallMethodByName(*control, u"RemoveAll", nullptr));
    // Runs from newest to oldest, wrapping below slot 1: with newest 3, j goes from 3 down to -6,
    // and -6 becomes slot 4. With newest 0 it covers slots 10 to 1.
    for (int32_t j = history.newest; j > history.newest - kHistorySlots; --j) {
        const std::u16string& slot = history.slots[(j < 1 ? j + kHistorySlots : j) - 1];
        const std::u16string item = kind == kFindListKind ? CutAtFunctionChar(slot, 2) : slot;
        // Tested after the cut, so an entry that begins with a mark above level 2 is left out as
        // well as an empty slot.
        if (!item.empty()) static_cast<void>(CallMethodByName(*control, u"AddTail", nullptr, CMacroArgSpec().SetWide(item.c_str())));
    }
}

void SaveDirectionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // List items count from 1 and directions from 0, so item 1 is stored as direction 0.
    const int32_t direction = LongArgumentAt(args, 0) - 1;
    CMacroValue data;
    MakeSearchDataWith(data, u"Direction", direction);
    SaveSearchData(data);
    const std::u16string dialogName = TextArgumentAt(args, 1);
    // The direction is already saved at this point; a missing name or a closed dialog only skips
    // updating the dialog itself.
    if (dialogName.empty()) return;
    if (const SearchDispatch dialog = OpenSearchDialog(dialogName)) PutLongMember(*dialog, u"Direction", direction);
}

void SetSearchStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const RepeatChoice choice = ChoiceOfCommand(LongArgumentAt(args, 0));
    CMacroValue data;
    LoadSearchData(data);
    // A missing last command reads as 0 and, like any other value outside 1 to 4, does nothing.
    // Both the first search and its repeat lead to the same routine.
    switch (SavedSearchLong(data, u"LastCommand")) {
        case kStyleSearch:
        case kStyleSearchRepeat: RepeatStyleSearch(data, choice); return;
        case kStringSearch:
        case kStringSearchRepeat: RepeatStringSearch(data, choice); return;
        default: return;
    }
}

}  // namespace klib
