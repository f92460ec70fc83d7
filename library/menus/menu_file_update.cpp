/*
 * Brings an open menu file up to a new version in steps, each of which runs only when the one
 * before it returned kOk. UpdateDefinitionFile drives them: it reopens the file for writing,
 * converts an old layout, copies in missing menubars, applies the merge records, stamps the
 * version and reopens the file in the mode it had. The steps share the file's caption, which is
 * edited in memory and reaches the file only through StoreCaption. Toolbox files branch off at the
 * start to UpdateToolboxFile.
 */
#include "library/menus/menu_file_update.h"

#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/menu_file_conversion.h"
#include "library/menus/menu_merge_record.h"
#include "library/menus/menu_version.h"
#include "library/menus/menubar_file.h"
#include "library/menus/merge_table.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_file_update.h"
#include "library/startup/required_calls.h"
#include "library/startup/system_message_window.h"
#include "platform/util/word_packing.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

namespace code = definition_file_code;

// One named entry of the reference's menubar list. `entry` points into the reference's own array,
// so the reference caption must outlive this struct and stay unchanged.
struct ReferenceMenubar {
    MacroArray::Key key;
    std::u16string name;
    const CMacroValue* entry;
};

// Entries without a text "Name" are left out. A reference without a "MenuBars" array gives an
// empty result, and then no menubar is added to the file.
std::vector<ReferenceMenubar> ReferenceMenubars(const CMacroValue& reference) {
    std::vector<ReferenceMenubar> menubars;
    const CMacroValue* list = ItemOfArray(reference, NameKey(u"MenuBars"));
    if (!list || list->GetType() != kelto::macro_type::kArray) return menubars;
    list->GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& entry) {
        const CMacroValue* name = ItemOfArray(entry, NameKey(u"Name"));
        if (name && IsTextValue(*name)) menubars.push_back(ReferenceMenubar{key, TextOf(*name), &entry});
    });
    return menubars;
}

// Copies in every reference menubar that the file lacks and lists it in the file's caption.
int32_t AddMissingMenubars(CDispatchPart& file, const CMacroValue& reference, CMacroValue& fileCaption) {
    for (const ReferenceMenubar& menubar : ReferenceMenubars(reference)) {
        // CaptionList makes the list an array when it is not one, which the Slot call below relies
        // on. In a caption without a list every reference menubar therefore counts as missing.
        CMacroValue& fileList = CaptionList(fileCaption, u"MenuBars");
        // The name decides, not the key: a menubar the file lists under another key is left alone.
        if (FindEntryByName(fileList, menubar.name)) continue;
        // The stored menubar goes in before the caption lists it, so a failure here never leaves
        // an entry without its menubar.
        const int32_t added = AddStoredMenubar(file, menubar.name);
        if (added != code::kOk) return added;
        // The file may list another menubar under the reference's key: the entry replaces it.
        CMacroValue& slot = fileList.GetArray()->Slot(menubar.key);
        slot.Clear();
        slot.Copy(*menubar.entry);
    }
    return code::kOk;
}

// Stores the caption, merges, stores it again, and stamps and saves the new version.
int32_t MergeAndStamp(CMacroValue& project, CMacroValue& fileCaption, uint32_t newVersion, uint32_t oldVersion) {
    const auto file = ObjectOf(project);
    try {
        // ApplyMenuRecords works from the project and is not given fileCaption, so the entries
        // added in memory have to be in the file before the merge starts.
        StoreCaption(*file, fileCaption);
        const int32_t merged = MergeMenuFile(project, fileCaption, newVersion, oldVersion);
        // Carries the cleared grayout cache into the file. It also runs after a failed merge, but
        // then the version is not stamped and Save is not called here.
        StoreCaption(*file, fileCaption);
        if (merged != code::kOk) return merged;
        // The version is packed as (major << 16) | minor: 0x00080002 gives major 8 and minor 2.
        // Stamping comes after the merge, so a failed merge keeps the old numbers.
        PutLongProperty(*file, u"MajorVersion", plat::HighHalf(newVersion));
        PutLongProperty(*file, u"MinorVersion", plat::LowHalf(newVersion));
        CallPlainMethod(*file, u"Save");
    } catch (const kelto::CMacroException& error) {
        return CaughtProjectError(error);
    }
    return code::kOk;
}

// Loads the named menubars from the file, applies the records and writes the menubars back.
int32_t ApplyMenuRecords(CMacroValue& project, const MergeSelection& selection) {
    const std::vector<std::u16string> names = SelectedNames(selection, merge_field::kMenubarName);
    const auto file = ObjectOf(project);
    KeepMenubarList(file.Get());
    // All the menubars are loaded before the first record is applied, so a load failure returns
    // with no record applied and nothing written back.
    for (const std::u16string& name : names) {
        CMacroValue bar;
        const int32_t loaded = LoadMenubar(FindKeptMenubar(name), bar, project, 1, false, true);
        if (loaded != code::kOk) return loaded;
    }
    // The result of a record is dropped, so a failure code from one does not stop those after it.
    for (const MergeRecord& record : selection.Selected()) {
        static_cast<void>(ApplyMenuMergeRecord(record, record.Operation(), nullptr));
    }
    // Writing waits until all the records have run, because more than one record may change the
    // same menubar.
    for (const std::u16string& name : names) {
        const int32_t written = WriteMenubarToFile(*file, name);
        if (written != code::kOk) return written;
    }
    return code::kOk;
}

}  // namespace

std::optional<MacroArray::Key> FindEntryByName(const CMacroValue& list, std::u16string_view name) {
    std::optional<MacroArray::Key> found;
    if (list.GetType() != kelto::macro_type::kArray) return found;
    list.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& entry) {
        // ForEach goes on after a match, so this test is what keeps the first matching key instead
        // of the last.
        if (found) return;
        const CMacroValue* entryName = ItemOfArray(entry, NameKey(u"Name"));
        if (entryName && IsTextValue(*entryName) && TextOf(*entryName) == name) found = key;
    });
    return found;
}

// The result refers into the caption's own array, so changes made through it are changes to the
// caption. A value of another type under that name is replaced by an empty array.
CMacroValue& CaptionList(CMacroValue& caption, const char16_t* name) {
    if (caption.GetType() != kelto::macro_type::kArray) caption.MakeArray();
    CMacroValue& list = caption.GetArray()->Slot(NameKey(name));
    if (list.GetType() != kelto::macro_type::kArray) list.MakeArray();
    return list;
}

void StoreCaption(CDispatchPart& file, CMacroValue& caption) {
    if (caption.GetType() != kelto::macro_type::kArray) caption.MakeArray();
    RequireMember(PutPropertyByName(file, u"Caption", CMacroArgSpec().SetArray(caption.GetArray())));
}

int32_t AddStoredMenubar(CDispatchPart& project, std::u16string_view name) {
    CMacroValue systemElements;
    GetSystemElements(systemElements);
    const auto collection = ObjectOf(systemElements);
    CMacroValue source;
    try {
        // The source is looked up before the element is added, so an unknown name leaves the file
        // without an empty element.
        if (!collection || FindElementByName(*collection, name, source) == 0) return code::kElementUnreadable;
        const auto element = AddStoredMenubarElement(*RequireObjectProperty(project, u"Elements"), name);
        CMacroValue image;
        RequireMember(CallMethodByName(*element, u"Get", &image));
        RequireMember(CallMethodByName(*RequireObject(source), u"Output", nullptr, CMacroArgSpec().SetValueRef(&image)));
    } catch (const kelto::CMacroException& error) {
        return CaughtProjectError(error);
    }
    return code::kOk;
}

int32_t MergeMenuFile(CMacroValue& project, CMacroValue& fileCaption, uint32_t newVersion, uint32_t oldVersion) {
    MergeSelection selection;
    int32_t result = LoadAndSelectMergeRecords(merge_kind::kMenuByVersion, newVersion, oldVersion, selection);
    if (result == code::kOk) result = ApplyMenuRecords(project, selection);
    // Freed for success and failure codes alike, and only after the last use of the selection.
    FreeMergeTable();
    if (result != code::kOk) return result;
    // The grayout cache no longer matches the menus: it is built again on the next start.
    if (CMacroValue* cache = fileCaption.GetType() == kelto::macro_type::kArray
                                 ? fileCaption.GetArray()->Find(NameKey(u"CACHE"))
                                 : nullptr) {
        // The entry is emptied, not removed. TakeStoredCache accepts only an array there, so a
        // cleared entry counts as no cache.
        cache->Clear();
    }
    return code::kOk;
}

int32_t UpdateDefinitionFile(CMacroValue& project, int32_t type, const CMacroValue& reference,
                             CMacroValue& fileCaption, uint32_t newVersion, uint32_t oldVersion) {
    if (type == definition_file_type::kToolbox) {
        return UpdateToolboxFile(project, reference, fileCaption, newVersion, oldVersion);
    }
    if (type != definition_file_type::kMenu) return code::kOtherError;
    const auto file = ObjectOf(project);
    if (!file) return code::kOtherError;
    // A missing or damaged merge table fails the update before the file is touched.
    const int32_t loaded = LoadMergeTable();
    // The load is only a trial. MergeMenuFile gets its records later through
    // LoadAndSelectMergeRecords.
    FreeMergeTable();
    if (loaded != code::kOk) return loaded;
    SystemMessageScope message(u"メニューファイルをアップデートしています");
    bool readOnly = false;
    try {
        // Read before the reopening below changes the mode, as the last step has to restore it.
        readOnly = ReadBoolMember(*file, u"ReadOnly");
    } catch (const kelto::CMacroException& error) {
        return CaughtProjectError(error);
    }
    int32_t result = ReopenDefinitionFile(project, type, false);
    // Conversion comes first so that the added menubars and the merge work on the converted file.
    if (result == code::kOk && oldVersion < kCurrentDefinitionVersion) {
        result = ConvertOldMenuFile(project, reference, fileCaption);
    }
    // The object is taken from `project` again, because `file` was obtained before the reopening.
    if (result == code::kOk) result = AddMissingMenubars(*ObjectOf(project), reference, fileCaption);
    if (result == code::kOk) result = MergeAndStamp(project, fileCaption, newVersion, oldVersion);
    if (result == code::kOk) result = ReopenDefinitionFile(project, type, readOnly);
    message.Close();
    return result;
}

}  // namespace klib
