/*
 * Keeps the toolbox's shared state in one record that lives as long as the process: a table of
 * toolbox groups, a read table of flags by caption, and separate flags and counters. The group
 * table is a macro array with integer indexes, and its entries are arrays themselves, with values
 * such as "Name", "Visible" and "ID" under text keys. The named procedures convert their
 * arguments, find or create entries through the helpers below and put the answer in the result.
 * Lookups use `Find` and add no entry, while writes use `Slot`, which makes the place when it is
 * missing.
 */
#include "library/menus/toolbox_state.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_calls.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Turns a value that is not an array into an empty one and drops what it held; an array is
// returned as it stands. Callers can therefore use the tables even before the first
// ResetToolboxState.
MacroArray& ArrayOf(CMacroValue& value) {
    if (value.GetType() != kelto::macro_type::kArray) {
        value.Clear();
        value.MakeArray();
    }
    return *value.GetArray();
}

// The entry at the index; null when there is none or it is not an array.
MacroArray* EntryAt(int32_t index) {
    CMacroValue* entry = ArrayOf(TheToolboxState().table).Find(MacroArray::Key{index});
    return entry && entry->GetType() == kelto::macro_type::kArray ? entry->GetArray() : nullptr;
}

// A missing "Name" and one that is not text both give empty text, so callers cannot tell them from
// an empty name.
std::u16string EntryName(const MacroArray& entry) {
    const CMacroValue* name = entry.Find(NameKey(u"Name"));
    return name && IsTextValue(*name) ? TextOf(*name) : std::u16string();
}

// The first entry, from index 1 upwards, whose "Name" is exactly the name, with its index; null
// and 0 when none.
MacroArray* EntryNamed(std::u16string_view name, int32_t* foundIndex = nullptr) {
    MacroArray* found = nullptr;
    ArrayOf(TheToolboxState().table).ForEach([&](const MacroArray::Key& key, const CMacroValue& entry) {
        // The walk goes on after a match, so `found` guards the first one against later
        // duplicates. An empty name matches the first array entry that has no text name.
        if (!found && entry.GetType() == kelto::macro_type::kArray && EntryName(*entry.GetArray()) == name) {
            found = entry.GetArray();
            const int32_t* index = std::get_if<int32_t>(&key);
            // An entry under a text key still counts as found, but its index is reported as 0.
            if (foundIndex) *foundIndex = index ? *index : 0;
        }
    });
    return found;
}

// Changes one value and keeps the entry's other keys: setting "Name" on an entry that has
// "Visible" leaves "Visible" alone. A missing entry is created, and one that is not an array is
// replaced by an array.
void SetEntryValue(int32_t index, std::u16string_view key, const CMacroValue& value) {
    CMacroValue& entry = ArrayOf(TheToolboxState().table).Slot(MacroArray::Key{index});
    CMacroValue& slot = ArrayOf(entry).Slot(NameKey(key));
    slot.Clear();
    // Dereferenced, so that the table holds the value itself and not a reference to the caller's
    // variable.
    slot.Copy(kelto::Dereferenced(value));
}

// The index must be below the number of arguments passed, as the item is used without a test.
const CMacroValue& Argument(kelto::CMacroArgs& args, uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)); }

int32_t LongArgument(kelto::CMacroArgs& args, uint32_t index) { return kelto::runtime::ConvertToLong(Argument(args, index)); }

bool BoolArgument(kelto::CMacroArgs& args, uint32_t index) { return kelto::runtime::ConvertToBool(Argument(args, index)); }

void SetFlag(CMacroValue& result, bool value) { result.SetBool(value ? -1 : 0); }

}  // namespace

ToolboxState& TheToolboxState() {
    // Reset by the library object's end, which may come after the process's static destruction.
    static ToolboxState* const state = new ToolboxState();
    return *state;
}

// Puts both tables back to empty arrays, not to empty values, so that a getter that copies one
// right afterwards still gives an array.
void ResetToolboxState() {
    ToolboxState& state = TheToolboxState();
    state.table.Clear();
    state.table.MakeArray();
    state.readTable.Clear();
    state.readTable.MakeArray();
    state.readFlag = 0;
    state.imageToolBarCount = 0;
    state.modifyFlag = 0;
    state.iconOpenFlag = 0;
    state.largeIconOpenFlag = 0;
    state.fontListFlag = 0;
    state.paragraphStyleListFlag = 0;
    state.closeListBusy = 0;
    state.guidanceText.clear();
}

void SetReadTableValue(std::u16string_view caption, bool value) {
    ArrayOf(TheToolboxState().readTable).Slot(NameKey(caption)).SetBool(value ? -1 : 0);
}

// A caption that was never entered reads as false.
bool ReadTableValue(std::u16string_view caption) {
    const CMacroValue* value = ArrayOf(TheToolboxState().readTable).Find(NameKey(caption));
    if (!value) return false;
    try {
        return kelto::runtime::ConvertToBool(*value);
    } catch (const kelto::CMacroException&) {
        // A value that does not convert counts as false. The error is reset as well, since it has
        // been dealt with here and the caller goes on normally.
        kelto::ResetMacroError();
        return false;
    }
}

// Replaces the whole entry, unlike SetEntryValue, so keys that the new entry lacks are gone.
void SetToolboxTableEntry(int32_t index, const CMacroValue& entry) {
    CMacroValue& slot = ArrayOf(TheToolboxState().table).Slot(MacroArray::Key{index});
    slot.Clear();
    slot.Copy(kelto::Dereferenced(entry));
}

std::u16string ToolboxGroupName(int32_t index) {
    const MacroArray* entry = EntryAt(index);
    return entry ? EntryName(*entry) : std::u16string();
}

// Raises `readFlag` when the last image toolbar is done. From 2 the count drops to 1 and the flag
// is left alone; from 1 it drops to 0 and the flag is set; at 0 the flag is set and the count
// stays, so it never goes below 0 here. A negative count changes nothing.
void DecreaseImageToolBarCount() {
    ToolboxState& state = TheToolboxState();
    if (state.imageToolBarCount < 0) return;
    if (state.imageToolBarCount <= 1) state.readFlag = 1;
    if (state.imageToolBarCount > 0) --state.imageToolBarCount;
}

void TbxInfoInit(kelto::CMacroArgs&, CMacroValue&) { ResetToolboxState(); }

void TbxSetToolboxTable(kelto::CMacroArgs& args, CMacroValue&) {
    SetToolboxTableEntry(LongArgument(args, 0), Argument(args, 1));
}

void TbxSetTest(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue& table = Argument(args, 0);
    // Checked before the table is touched, so a wrong argument leaves the groups as they were.
    if (table.GetType() != kelto::macro_type::kArray) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    ArrayOf(TheToolboxState().table).CopyFrom(*table.GetArray());
}

void TbxGetTest(kelto::CMacroArgs&, CMacroValue& result) { result.Copy(TheToolboxState().table); }

void TbxSetOrgNameToTable(kelto::CMacroArgs& args, CMacroValue&) {
    SetEntryValue(LongArgument(args, 0), u"ORG", Argument(args, 1));
}

void TbxSetIdToTable(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue id;
    // Converted before it is stored, so the table holds the ID as a long, while "ORG" above is
    // stored as given.
    id.SetLong(LongArgument(args, 1));
    SetEntryValue(LongArgument(args, 0), u"ID", id);
}

void GetToolboxGroupCount(kelto::CMacroArgs&, CMacroValue& result) {
    // The number of entries, which is not the highest index when there are gaps: entries at 1 and
    // 5 give 2.
    result.SetLong(static_cast<int32_t>(ArrayOf(TheToolboxState().table).Count()));
}

void GetToolboxGroupName(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, ToolboxGroupName(LongArgument(args, 0)));
}

void SetToolboxGroupName(kelto::CMacroArgs& args, CMacroValue&) {
    SetEntryValue(LongArgument(args, 0), u"Name", Argument(args, 1));
}

void GetToolboxGroupVisible(kelto::CMacroArgs& args, CMacroValue& result) {
    const MacroArray* entry = EntryAt(LongArgument(args, 0));
    const CMacroValue* visible = entry ? entry->Find(NameKey(u"Visible")) : nullptr;
    // A missing entry or a missing "Visible" is an error here, whereas GetToolboxGroupName answers
    // a missing entry with empty text. The next line relies on this call not returning.
    if (!visible) kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
    SetFlag(result, kelto::runtime::ConvertToBool(*visible));
}

void SetToolboxGroupVisible(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue visible;
    visible.SetBool(BoolArgument(args, 1) ? -1 : 0);
    SetEntryValue(LongArgument(args, 0), u"Visible", visible);
}

void AddToolboxTable(kelto::CMacroArgs& args, CMacroValue& result) {
    MacroArray& table = ArrayOf(TheToolboxState().table);
    int32_t last = 0;
    table.ForEach([&](const MacroArray::Key& key, const CMacroValue&) {
        // Text keys are passed over, and the last integer key visited counts. Keys 1, 2, 3 in that
        // order give the new index 4; an empty table gives 1.
        if (const int32_t* index = std::get_if<int32_t>(&key)) last = *index;
    });
    const int32_t index = last + 1;
    SetEntryValue(index, u"Name", Argument(args, 0));
    CMacroValue visible;
    visible.SetBool(BoolArgument(args, 1) ? -1 : 0);
    SetEntryValue(index, u"Visible", visible);
    result.SetLong(index);
}

void TbxGetExistName(kelto::CMacroArgs& args, CMacroValue& result) {
    SetFlag(result, EntryNamed(TextOf(Argument(args, 0))) != nullptr);
}

// Gives 0 for an unknown name, so 0 should not be used as a group's index.
void GetToolboxIndex(kelto::CMacroArgs& args, CMacroValue& result) {
    int32_t index = 0;
    static_cast<void>(EntryNamed(TextOf(Argument(args, 0)), &index));
    result.SetLong(index);
}

int32_t ToolboxIdOfName(std::u16string_view name) {
    const MacroArray* entry = EntryNamed(name);
    const CMacroValue* id = entry ? entry->Find(NameKey(u"ID")) : nullptr;
    // An ID that is absent or was never filled in gives 0, the same answer as an unknown name; the
    // type tests keep such a value away from the conversion.
    return id && id->GetType() != kelto::macro_type::kEmpty && id->GetType() != 0 ? kelto::runtime::ConvertToLong(*id) : 0;
}

void TbxGetIdFromName(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(ToolboxIdOfName(TextOf(Argument(args, 0))));
}

// Has three answers: -1 for an unknown name, 0 for a group whose "Fixed" is missing or false, and
// 1 for a fixed one.
void TbxGetFixedValue(kelto::CMacroArgs& args, CMacroValue& result) {
    const MacroArray* entry = EntryNamed(TextOf(Argument(args, 0)));
    if (!entry) {
        result.SetLong(-1);
        return;
    }
    const CMacroValue* fixed = entry->Find(NameKey(u"Fixed"));
    result.SetLong(fixed && kelto::runtime::ConvertToBool(*fixed) ? 1 : 0);
}

void TbxSetReadTableValue(kelto::CMacroArgs& args, CMacroValue&) {
    SetReadTableValue(TextOf(Argument(args, 0)), BoolArgument(args, 1));
}

void TbxGetReadTableValue(kelto::CMacroArgs& args, CMacroValue& result) {
    SetFlag(result, ReadTableValue(TextOf(Argument(args, 0))));
}

void TbxGetReadTable(kelto::CMacroArgs&, CMacroValue& result) { result.Copy(TheToolboxState().readTable); }

// The flags are stored as 1 or 0 whatever number came in, and SetFlag gives them back as -1 or 0:
// an argument of 5 is kept as 1 and read as -1.
void TbxSetReadFlag(kelto::CMacroArgs& args, CMacroValue&) { TheToolboxState().readFlag = BoolArgument(args, 0) ? 1 : 0; }

void TbxGetReadFlag(kelto::CMacroArgs&, CMacroValue& result) { SetFlag(result, TheToolboxState().readFlag != 0); }

// Counterpart of DecreaseImageToolBarCount. It does not take back a `readFlag` that an earlier
// decrease has set.
void TbxIncImageCount(kelto::CMacroArgs&, CMacroValue&) { ++TheToolboxState().imageToolBarCount; }

void TbxDecImageCount(kelto::CMacroArgs&, CMacroValue&) { DecreaseImageToolBarCount(); }

void TbxGetImageCount(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(TheToolboxState().imageToolBarCount); }

void TbxSetModify(kelto::CMacroArgs& args, CMacroValue&) { TheToolboxState().modifyFlag = BoolArgument(args, 0) ? 1 : 0; }

void TbxGetModify(kelto::CMacroArgs&, CMacroValue& result) { SetFlag(result, TheToolboxState().modifyFlag != 0); }

void TbxSetIconOpenFlag(kelto::CMacroArgs& args, CMacroValue&) {
    TheToolboxState().iconOpenFlag = BoolArgument(args, 0) ? 1 : 0;
}

void TbxGetIconOpenFlag(kelto::CMacroArgs&, CMacroValue& result) { SetFlag(result, TheToolboxState().iconOpenFlag != 0); }

void TbxSetIconOpenFlag2(kelto::CMacroArgs& args, CMacroValue&) {
    TheToolboxState().largeIconOpenFlag = BoolArgument(args, 0) ? 1 : 0;
}

void TbxGetIconOpenFlag2(kelto::CMacroArgs&, CMacroValue& result) {
    SetFlag(result, TheToolboxState().largeIconOpenFlag != 0);
}

void TbxSetFontListFlag(kelto::CMacroArgs& args, CMacroValue&) {
    TheToolboxState().fontListFlag = BoolArgument(args, 0) ? 1 : 0;
}

void TbxGetFontListFlag(kelto::CMacroArgs&, CMacroValue& result) { SetFlag(result, TheToolboxState().fontListFlag != 0); }

// Gives the stored number as it is, not turned into -1 or 0 as the font list flag is.
void TbxGetParagraphStyleListFlag(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetLong(TheToolboxState().paragraphStyleListFlag);
}

// ResetToolboxState does not touch `thisTime`, so this answer stays the same across a reset.
void TbxGetPermission(kelto::CMacroArgs&, CMacroValue& result) { SetTextValue(result, TheToolboxState().thisTime); }

}  // namespace klib
