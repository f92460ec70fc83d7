/*
 * Brings an older toolbox file up to the current version, using the host's own ToolBars collection
 * as the workbench. UpdateToolboxFile tests the merge table and hands over to UpdateWritable,
 * which reopens the file for writing, converts an old layout, adds toolbars the reference has and
 * the file lacks, and merges the version records. The state is split three ways: the file's
 * elements hold the toolbars, the caption lists them by id, and the host holds those being worked
 * on. The host is therefore cleared before and after, and the caption is stored back before the
 * file is saved.
 */
#include "library/menus/toolbox_file_update.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/menu_file_update.h"
#include "library/menus/menu_version.h"
#include "library/menus/merge_table.h"
#include "library/menus/toolbar_editing.h"
#include "library/menus/toolbox_build.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_file.h"
#include "library/startup/required_calls.h"
#include "library/startup/system_message_window.h"
#include "platform/util/word_packing.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using Part = plat::ComPtr<CDispatchPart>;

namespace code = definition_file_code;

constexpr char16_t kDefaultFontName[] = u"ＭＳ Ｐゴシック";
constexpr double kDefaultFontSize = 9;

Part ToolBarsObject() { return RequireGlobal(u"ToolBars"); }

// The host toolbar of that name, or null.
Part FindHostToolBar(std::u16string_view name) {
    CMacroValue found;
    const std::u16string text(name);
    // ObjectOf answers null for a value without an object, so a name the host does not know gives
    // null here instead of an error.
    CallDefaultMember(*ToolBarsObject(), found, CMacroArgSpec().SetWide(text.c_str()));
    return ObjectOf(found);
}

// The element of that name in the collection, or null.
Part FindElement(CDispatchPart& elements, std::u16string_view name) {
    CMacroValue element;
    // A lookup result of 0 means not found; a hit has to hold an object, or RequireObject raises
    // an error.
    return FindElementByName(elements, name, element) == 0 ? Part() : RequireObject(element);
}

// The lowest toolbar id that neither the host's toolbox nor the caption's list uses. The host
// holds only the toolbars loaded so far, so its own lowest free id may be one the list still
// gives another toolbar; taking it would overwrite that toolbar's entry.
int32_t FreeToolbarIndex(const CMacroValue& fileCaption) {
    const Part toolBars = ToolBarsObject();
    // Ids from both sources go into one set. With host ids 1 and 2, a list that holds 3, and the
    // host proposing 3, the answer is 4.
    std::set<int32_t> used;
    const int32_t count = ReadLongMember(*toolBars, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue toolBar;
        CallDefaultMember(*toolBars, toolBar, CMacroArgSpec().SetLong(i));
        used.insert(ReadLongMember(*RequireObject(toolBar), u"Id"));
    }
    if (const CMacroValue* list = ItemOfArray(fileCaption, NameKey(u"ToolBars"))) {
        if (list->GetType() == kelto::macro_type::kArray) {
            list->GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& entry) {
                // Only whole-number keys with an array behind them count as taken. An entry that
                // WriteBackToolbar has cleared is no array any more, so its id can be given out
                // again.
                if (std::holds_alternative<int32_t>(key) && entry.GetType() == kelto::macro_type::kArray) {
                    used.insert(std::get<int32_t>(key));
                }
            });
        }
    }
    CMacroValue first;
    RequireMember(CallMethodByName(*toolBars, u"GetEnableIndex", &first));
    // The host's proposal is just the starting point, raised to 1 if it is lower; the loop then
    // climbs past the ids in use.
    int32_t index = std::max(kelto::Dereferenced(first).ToLong(), 1);
    while (used.count(index) != 0) ++index;
    return index;
}

// Hands the caption's toolbar status, when it has one, to the host's toolbox.
void MoveToolboxStatusToHost(const CMacroValue& fileCaption) {
    const CMacroValue* status = ItemOfArray(fileCaption, NameKey(u"Status"));
    // A caption without a text status changes nothing, so the host keeps the status it has.
    if (status && IsTextValue(*status)) PutTextProperty(*ToolBarsObject(), u"DemandStatus", TextOf(*status));
}

// Removes every toolbar from the host's toolbox; with a caption, the toolbox's status is kept in
// its "Status" first.
void ClearHostToolBars(CMacroValue* fileCaption) {
    const Part toolBars = ToolBarsObject();
    if (fileCaption) {
        // A caption that is no array yet loses its former value here, since the status needs a
        // slot to go into.
        if (fileCaption->GetType() != kelto::macro_type::kArray) fileCaption->MakeArray();
        SetTextValue(fileCaption->GetArray()->Slot(NameKey(u"Status")), ReadTextMember(*toolBars, u"DemandStatus"));
    }
    // The count is read once and the first toolbar is taken each time, so no index runs past the
    // end while the collection shrinks. RemoveInfo is given the toolbar's id, not its position,
    // which is why the id is read first.
    for (int32_t count = ReadLongMember(*toolBars, u"Count"); count > 0; --count) {
        CMacroValue first;
        CallDefaultMember(*toolBars, first, CMacroArgSpec().SetLong(1));
        const int32_t id = ReadLongMember(*RequireObject(first), u"Id");
        RequireMember(CallMethodByName(*toolBars, u"RemoveInfo", nullptr, CMacroArgSpec().SetLong(id)));
    }
}

// Writes one entry of the caption's toolbar list, keyed by the toolbar's id. The slot is cleared
// first, so that keys of an earlier entry under the same id do not survive.
void StoreEntry(CMacroValue& fileCaption, int32_t index, std::u16string_view name, bool visible, bool fixed) {
    CMacroValue& entry = CaptionList(fileCaption, u"ToolBars").GetArray()->Slot(MacroArray::Key{index});
    entry.Clear();
    entry.MakeArray();
    SetTextValue(entry.GetArray()->Slot(NameKey(u"Name")), name);
    entry.GetArray()->Slot(NameKey(u"Visible")).SetBool(visible ? -1 : 0);
    entry.GetArray()->Slot(NameKey(u"Fixed")).SetBool(fixed ? -1 : 0);
}

// Reads one flag of a toolbar's caption entry. A missing list, entry or flag and an empty value
// all count as false, so callers need no tests of their own.
bool EntryFlag(const CMacroValue& fileCaption, std::u16string_view name, const char16_t* flag) {
    const CMacroValue* list = ItemOfArray(fileCaption, NameKey(u"ToolBars"));
    if (!list) return false;
    const auto key = FindEntryByName(*list, name);
    if (!key) return false;
    const CMacroValue* value = ItemOfArray(*list->GetArray()->Find(*key), NameKey(flag));
    return value && value->GetType() != kelto::macro_type::kEmpty && kelto::runtime::ConvertToBool(*value);
}

// Writes the host toolbar of that name into the file: as an element of the file when it has
// controls or is fixed, else it leaves the host's toolbox, the caption's list and the file.
int32_t WriteBackToolbar(CDispatchPart& file, std::u16string_view name, CMacroValue& fileCaption) {
    try {
        const Part toolBar = FindHostToolBar(name);
        if (!toolBar) return code::kElementUnreadable;
        const Part elements = RequireObjectProperty(file, u"Elements");
        // Looked up before the branch because both sides depend on it: one adds the element if it
        // is missing, the other removes it if it is there.
        const Part element = FindElement(*elements, name);
        const std::u16string text(name);
        // A toolbar without controls is kept just when its caption entry is marked "Fixed", so the
        // entry has to be in the list before this call.
        if (ReadLongMember(*RequireObjectProperty(*toolBar, u"Controls"), u"Count") != 0 ||
            EntryFlag(fileCaption, name, u"Fixed")) {
            if (!element) static_cast<void>(AddStoredToolbarElement(*elements, name));
            CMacroValue area;
            // The area is asked for by name after the element is sure to exist; the toolbar then
            // writes itself into it.
            RequireMember(CallMethodByName(file, u"GetArea", &area, CMacroArgSpec().SetWide(text.c_str())));
            RequireMember(CallMethodByName(*toolBar, u"WriteTo", nullptr, CMacroArgSpec().SetObject(RequireObject(area).Get())));
            return code::kOk;
        }
        // The id is read before RemoveInfo takes the toolbar out of the host.
        const int32_t id = ReadLongMember(*toolBar, u"Id");
        RequireMember(CallMethodByName(*ToolBarsObject(), u"RemoveInfo", nullptr, CMacroArgSpec().SetLong(id)));
        CMacroValue& list = CaptionList(fileCaption, u"ToolBars");
        // The value is cleared but the key stays in the list. Searching the list and removing from
        // the host both go by name or id, so the positions of the other entries do not matter.
        if (const auto key = FindEntryByName(list, name)) list.GetArray()->Find(*key)->Clear();
        if (element) {
            RequireMember(CallMethodByName(*elements, u"Remove", nullptr, CMacroArgSpec().SetWide(text.c_str())));
            RequireMember(CallMethodByName(file, u"DeleteArea", nullptr, CMacroArgSpec().SetWide(text.c_str())));
        }
        return code::kOk;
    } catch (const kelto::CMacroException& error) {
        // Errors leave this function as a code, so that the loops which call it can stop at the
        // first failure.
        return CaughtProjectError(error);
    }
}

// A new empty toolbar of that name in the host's toolbox, listed hidden in the caption, with the
// standard toolbar macros of the system project.
void CreateDefaultToolbar(std::u16string_view name, CMacroValue& fileCaption) {
    // Taken before the toolbar is added; the same number then serves as the host id and as the key
    // of the caption entry, which keeps the two in step.
    const int32_t index = FreeToolbarIndex(fileCaption);
    const Part toolBar = DemandAddHostToolBar(name, index, false);
    PutLongProperty(*toolBar, u"HintMode", 1);
    PutLongProperty(*toolBar, u"DragMode", 1);
    PutLongProperty(*toolBar, u"DropMode", 1);
    PutLongProperty(*toolBar, u"DragDeleteMode", 2);
    const Part font = RequireObjectProperty(*toolBar, u"Font");
    PutTextProperty(*font, u"Name", kDefaultFontName);
    RequireMember(PutPropertyByName(*font, u"Size", CMacroArgSpec().SetDouble(kDefaultFontSize)));
    PutBoolProperty(*font, u"Bold", false);
    PutLongProperty(*toolBar, u"GuidanceMode", 1);
    // The entry is stored as neither visible nor fixed. If the merge puts no control on this
    // toolbar, WriteBackToolbar will therefore drop it again.
    StoreEntry(fileCaption, index, name, false, false);
    CMacroValue systemElements;
    GetSystemElements(systemElements);
    // The system elements may be absent, in which case the value holds no object and the search is
    // skipped; the missing macros are then raised as an error.
    const Part standardMacros = systemElements.GetType() == kelto::macro_type::kObject
                                    ? FindElement(*RequireObject(systemElements), u"Tbstd")
                                    : Part();
    if (!standardMacros) RaiseMissingMember();
    ReadStoredInto(*RequireObjectProperty(*toolBar, u"Macros"), *standardMacros);
}

// Puts the toolbar of that name into the host's toolbox for the merge: as the file stores it,
// or empty when the file has none; a toolbar already there stays as it is.
int32_t LoadToolbarForMerge(CDispatchPart& file, std::u16string_view name, CMacroValue& fileCaption) {
    try {
        // This makes a repeated call for the same name harmless, which MergeToolboxFile relies on.
        if (FindHostToolBar(name)) return code::kOk;
        const Part element = FindElement(*RequireObjectProperty(file, u"Elements"), name);
        if (!element) {
            CreateDefaultToolbar(name, fileCaption);
            return code::kOk;
        }
        const auto key = FindEntryByName(CaptionList(fileCaption, u"ToolBars"), name);
        // A toolbar the caption lists keeps its listed id, so that its host id and its entry still
        // belong together. One that has an element but no usable key gets a free id.
        const int32_t index =
            key && std::holds_alternative<int32_t>(*key) ? std::get<int32_t>(*key) : FreeToolbarIndex(fileCaption);
        const Part toolBar = DemandAddHostToolBar(name, index, false);
        ReadStoredInto(*toolBar, *element);
        const std::u16string text(name);
        // Comes after the contents are read, so the host updates its state for the filled toolbar.
        RequireMember(CallMethodByName(*ToolBarsObject(), u"UpdateState", nullptr, CMacroArgSpec().SetWide(text.c_str())));
        return code::kOk;
    } catch (const kelto::CMacroException& error) {
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return code::kElementUnreadable;
    }
}

// Adds a toolbar the reference defines and the file lacks: made from the system project's stored
// toolbar, listed under the next free id and written into the file.
int32_t AddMissingToolbar(CDispatchPart& file, std::u16string_view name, const CMacroValue& referenceEntry,
                          CMacroValue& fileCaption) {
    // Declared outside the try block because the caption entry below is stored under the same id
    // the host toolbar received.
    int32_t index = 0;
    try {
        CMacroValue systemElements;
        GetSystemElements(systemElements);
        const Part source = systemElements.GetType() == kelto::macro_type::kObject
                                ? FindElement(*RequireObject(systemElements), name)
                                : Part();
        // Answered before an id is taken or a host toolbar made, so nothing has to be undone.
        if (!source) return code::kElementUnreadable;
        index = FreeToolbarIndex(fileCaption);
        ReadStoredInto(*DemandAddHostToolBar(name, index, false), *source);
    } catch (const kelto::CMacroException& error) {
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return code::kElementUnreadable;
    }
    CMacroValue& slot = CaptionList(fileCaption, u"ToolBars").GetArray()->Slot(MacroArray::Key{index});
    slot.Clear();
    // The reference's entry is copied whole, with its flags, and before the write-back:
    // WriteBackToolbar reads "Fixed" from it to decide whether an empty toolbar may stay.
    slot.Copy(referenceEntry);
    return WriteBackToolbar(file, name, fileCaption);
}

int32_t AddMissingToolbars(CDispatchPart& file, const CMacroValue& reference, CMacroValue& fileCaption) {
    const CMacroValue* list = ItemOfArray(reference, NameKey(u"ToolBars"));
    if (!list || list->GetType() != kelto::macro_type::kArray) return code::kOk;
    // The names are copied, while the entry pointers lead into the reference, which is const here
    // and outlives the vector. The adding runs outside ForEach, where a failure can end it with a
    // code.
    std::vector<std::pair<std::u16string, const CMacroValue*>> entries;
    list->GetArray()->ForEach([&](const MacroArray::Key&, const CMacroValue& entry) {
        const CMacroValue* name = ItemOfArray(entry, NameKey(u"Name"));
        if (name && IsTextValue(*name)) entries.emplace_back(TextOf(*name), &entry);
    });
    for (const auto& [name, entry] : entries) {
        // The list is searched afresh for each name, so toolbars added earlier in this loop are
        // seen too.
        if (FindEntryByName(CaptionList(fileCaption, u"ToolBars"), name)) continue;
        const int32_t added = AddMissingToolbar(file, name, *entry, fileCaption);
        if (added != code::kOk) return added;
    }
    return code::kOk;
}

// A file older than 8.2 keeps each toolbar's entry in its element's tag: the entries become the
// caption's toolbar list, keyed by id, with the standard toolbar's status as the file's status.
int32_t ConvertOldToolboxFile(CMacroValue& project, CMacroValue& fileCaption) {
    // Done before the file object is fetched below, since reopening can put another object into
    // project.
    const int32_t reopened = ReopenDefinitionFile(project, definition_file_type::kToolbox, false);
    if (reopened != code::kOk) return reopened;
    try {
        const Part file = RequireObject(project);
        const Part elements = RequireObjectProperty(*file, u"Elements");
        CMacroValue converted;
        converted.MakeArray();
        CMacroValue status;
        // The elements are counted from 1. Those without an array in their tag or without an "ID"
        // are skipped and keep their tag as it is.
        const int32_t count = ReadLongMember(*elements, u"Count");
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue item;
            CallDefaultMember(*elements, item, CMacroArgSpec().SetLong(i));
            const Part element = RequireObject(item);
            CMacroValue tag;
            RequireMember(GetPropertyByName(*element, u"TAG", tag));
            if (tag.GetType() != kelto::macro_type::kArray) continue;
            const CMacroValue* id = ItemOfArray(tag, NameKey(u"ID"));
            if (!id || id->GetType() == kelto::macro_type::kEmpty) continue;
            // An element whose tag has the "ID" 3 becomes the entry under key 3. Should two
            // elements share an id, the later one replaces the earlier.
            CMacroValue& entry = converted.GetArray()->Slot(MacroArray::Key{kelto::runtime::ConvertToLong(*id)});
            entry.Clear();
            entry.MakeArray();
            // A key the tag lacks is left out of the entry; readers such as EntryFlag take a
            // missing flag as false.
            for (const char16_t* key : {u"Name", u"Visible", u"Fixed"}) {
                if (const CMacroValue* value = ItemOfArray(tag, NameKey(key))) entry.GetArray()->Slot(NameKey(key)).Copy(*value);
            }
            if (ReadTextMember(*element, u"Name") == kStandardToolBar) {
                if (const CMacroValue* value = ItemOfArray(tag, NameKey(u"Status"))) {
                    status.Clear();
                    status.Copy(*value);
                }
            }
            // The tag is emptied once its contents are in the new list, so that the entry does not
            // live in two places.
            RequireMember(PutPropertyByName(*element, u"TAG", CMacroArgSpec().SetMissing()));
        }
        CMacroValue caption;
        RequireMember(GetPropertyByName(*file, u"Caption", caption));
        if (caption.GetType() != kelto::macro_type::kArray) caption.MakeArray();
        // A caption that already has a "Status" is in the new layout. Its list is left alone,
        // since the one collected from the tags could be empty and would wipe it out.
        if (!ItemOfArray(caption, NameKey(u"Status"))) {
            CMacroValue& list = caption.GetArray()->Slot(NameKey(u"ToolBars"));
            list.Clear();
            list.Copy(converted);
            caption.GetArray()->Slot(NameKey(u"Status")).Copy(status);
            // Saved images belong to the old layout, so the flag is cleared and the next start
            // builds the toolbars from their elements.
            caption.GetArray()->Slot(NameKey(u"ImageSave")).SetBool(0);
            if (CMacroValue* visibleTable = caption.GetArray()->Find(NameKey(u"VisibleTable"))) visibleTable->Clear();
            StoreCaption(*file, caption);
            fileCaption.Clear();
            // The caller's caption is replaced as well, because the steps that follow work on that
            // copy and store it back into the file.
            fileCaption.Copy(caption);
            CallPlainMethod(*file, u"Save");
        }
    } catch (const kelto::CMacroException& error) {
        return CaughtProjectError(error);
    }
    return code::kOk;
}

// Stores the caption, merges, stores it again, and stamps and saves the new version.
int32_t MergeAndStamp(CMacroValue& project, CMacroValue& fileCaption, uint32_t newVersion, uint32_t oldVersion) {
    try {
        const Part file = RequireObject(project);
        // Keeps the host's status in the caption while emptying the host; MergeToolboxFile hands
        // it back as its first step.
        ClearHostToolBars(&fileCaption);
        StoreCaption(*file, fileCaption);
        const int32_t merged = MergeToolboxFile(project, fileCaption, newVersion, oldVersion);
        fileCaption.GetArray()->Slot(NameKey(u"ImageSave")).SetBool(0);
        // The merge changes the caption's list, so it is stored a second time. This happens after
        // a failed merge too, but then neither the version nor Save follows.
        StoreCaption(*file, fileCaption);
        if (merged != code::kOk) return merged;
        // The high half is the major version and the low half the minor. They are written after
        // the merge has succeeded, so a file is not marked current with records still to apply.
        PutLongProperty(*file, u"MajorVersion", plat::HighHalf(newVersion));
        PutLongProperty(*file, u"MinorVersion", plat::LowHalf(newVersion));
        CallPlainMethod(*file, u"Save");
    } catch (const kelto::CMacroException& error) {
        return CaughtProjectError(error);
    }
    return code::kOk;
}

// A file with more toolbars than any toolbox holds is damaged: the update, which walks its
// toolbars for each one it adds, does not take it.
bool HoldsTooManyToolbars(CDispatchPart& file, const CMacroValue& fileCaption) {
    const CMacroValue* list = ItemOfArray(fileCaption, NameKey(u"ToolBars"));
    // Either count alone is enough to refuse the file: the caption's list or the elements. A file
    // with exactly the greatest number still passes.
    const bool longList = list && list->GetType() == kelto::macro_type::kArray &&
                          list->GetArray()->Count() > static_cast<uint32_t>(kMaxToolBarElements);
    return longList || ReadLongMember(*RequireObjectProperty(file, u"Elements"), u"Count") > kMaxToolBarElements;
}

// Runs the update in its fixed order, each step depending on the success of the one before. The
// size test comes first, while the file is still open as the caller had it.
int32_t UpdateWritable(CMacroValue& project, const CMacroValue& reference, CMacroValue& fileCaption,
                       uint32_t newVersion, uint32_t oldVersion, bool readOnly) {
    try {
        if (HoldsTooManyToolbars(*RequireObject(project), fileCaption)) return code::kBadFile;
    } catch (const kelto::CMacroException& error) {
        return CaughtProjectError(error);
    }
    int32_t result = ReopenDefinitionFile(project, definition_file_type::kToolbox, false);
    // The layout is converted before toolbars are added, since AddMissingToolbars looks in the
    // caption's list and would take an unconverted file's toolbars for missing.
    if (result == code::kOk && oldVersion < kCurrentDefinitionVersion) result = ConvertOldToolboxFile(project, fileCaption);
    if (result != code::kOk) return result;
    try {
        // Toolbars of an earlier start would stand in for the file's own under other ids.
        ClearHostToolBars(nullptr);
        MoveToolboxStatusToHost(fileCaption);
    } catch (const kelto::CMacroException& error) {
        return CaughtProjectError(error);
    }
    result = AddMissingToolbars(*RequireObject(project), reference, fileCaption);
    if (result == code::kOk) result = MergeAndStamp(project, fileCaption, newVersion, oldVersion);
    // The file was opened for writing above; it goes back to the mode the caller had it in. After
    // a failure this step is left out.
    if (result == code::kOk) result = ReopenDefinitionFile(project, definition_file_type::kToolbox, readOnly);
    return result;
}

}  // namespace

// Applies the records that lie between the two versions to toolbars in the host, then writes the
// changed ones back. Expects a caption array, which the clearing at the end also fills with the
// status. Saving the file is left to the caller.
int32_t MergeToolboxFile(CMacroValue& project, CMacroValue& fileCaption, uint32_t newVersion, uint32_t oldVersion) {
    MoveToolboxStatusToHost(fileCaption);
    MergeSelection selection;
    int32_t result = LoadAndSelectMergeRecords(merge_kind::kToolboxByVersion, newVersion, oldVersion, selection);
    if (result != code::kOk) return result;
    const Part file = RequireObject(project);
    // The names are copies, so they remain usable whatever happens to the merge table.
    const std::vector<std::u16string> names = SelectedNames(selection, merge_field::kToolbarName);
    std::vector<std::u16string> visible;
    if (const CMacroValue* list = ItemOfArray(fileCaption, NameKey(u"ToolBars")); list && list->GetType() == kelto::macro_type::kArray) {
        list->GetArray()->ForEach([&](const MacroArray::Key&, const CMacroValue& entry) {
            const CMacroValue* name = ItemOfArray(entry, NameKey(u"Name"));
            const CMacroValue* shown = ItemOfArray(entry, NameKey(u"Visible"));
            if (name && IsTextValue(*name) && shown && shown->GetType() != kelto::macro_type::kEmpty &&
                kelto::runtime::ConvertToBool(*shown)) {
                visible.push_back(TextOf(*name));
            }
        });
    }
    // The visible toolbars first, then those the records name.
    std::vector<std::u16string> toLoad = std::move(visible);
    // A name may stand here twice. With A and B visible and records for B and C the list is A, B,
    // B, C; the second B finds its toolbar in the host and changes nothing.
    toLoad.insert(toLoad.end(), names.begin(), names.end());
    for (const std::u16string& name : toLoad) {
        // After the first failure the remaining names are passed over, and the result blocks the
        // records and the write-back below.
        if (result == code::kOk) result = LoadToolbarForMerge(*file, name, fileCaption);
    }
    if (result == code::kOk) {
        try {
            for (const MergeRecord& record : selection.Selected()) {
                // The outcome of a single record is ignored on purpose of the cast, so one that
                // does not apply leaves the others to go on; an exception, however, ends the
                // merge.
                static_cast<void>(ApplyToolboxMergeRecord(record, record.Operation()));
            }
        } catch (const kelto::CMacroException&) {
            // The merge table is shared and has to be released on this path as well; the caller
            // then turns the exception into a code.
            FreeMergeTable();
            throw;
        }
        for (const std::u16string& name : names) {
            // Toolbars loaded just because they are visible are not written back, since no record
            // names them.
            if (result == code::kOk) result = WriteBackToolbar(*file, name, fileCaption);
        }
    }
    FreeMergeTable();
    // Takes the status back into the caption before the host is emptied, so that the caller can
    // store it with the file.
    if (result == code::kOk) ClearHostToolBars(&fileCaption);
    return result;
}

int32_t UpdateToolboxFile(CMacroValue& project, const CMacroValue& reference, CMacroValue& fileCaption,
                          uint32_t newVersion, uint32_t oldVersion) {
    if (!ObjectOf(project)) return code::kOtherError;
    // A missing or damaged merge table fails the update before the file is touched.
    const int32_t loaded = LoadMergeTable();
    // The loading was a trial and its table is released at once; MergeToolboxFile loads it again
    // when the records are needed.
    FreeMergeTable();
    if (loaded != code::kOk) return loaded;
    SystemMessageScope message(u"ツールボックスファイルをアップデートしています");
    bool readOnly = false;
    try {
        // Read before UpdateWritable reopens the file for writing, because afterwards the property
        // would no longer show the caller's mode.
        readOnly = ReadBoolMember(*ObjectOf(project), u"ReadOnly");
    } catch (const kelto::CMacroException& error) {
        return CaughtProjectError(error);
    }
    const int32_t result = UpdateWritable(project, reference, fileCaption, newVersion, oldVersion, readOnly);
    message.Close();
    // The toolbars built on the way were only for the update: the start builds its own.
    try {
        // Runs after failed updates as well, since those can leave toolbars in the host too.
        ClearHostToolBars(nullptr);
    } catch (const kelto::CMacroException& error) {
        const int32_t cleared = CaughtProjectError(error);
        // The update's own failure is the one reported; an error in clearing counts just when the
        // update itself went well.
        return result != code::kOk ? result : cleared;
    }
    return result;
}

}  // namespace klib
