/*
 * Connects the recent-file list to macros, the registry and the File menus. Inserting and removing
 * follow one path: read the stored history, let the list functions build a new one, write it, and
 * refresh the menus from what is now stored. The refresh visits the two known menu bars; on each,
 * the old history items are deleted and, if the history is marked visible, KELTOCREATEFILELIST is
 * called with the bar. Errors raised while a bar is looked up or rebuilt are swallowed, so one
 * bar's failure does not stop the other.
 */
#include "library/file/recent_files.h"

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/file/menu_file_title.h"
#include "library/file/recent_file_list.h"
#include "library/file/save_type_list.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/menubar_names.h"
#include "library/startup/registry_settings.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr std::u16string_view kHistorySubkey = u"\\File\\History";
constexpr const char16_t* kFirstHistoryItem = u"History1";
constexpr const char16_t* kHistoryMenuBars[] = {menubar_name::kMain, menubar_name::kNoDocument};
constexpr int32_t kLookForHistoryItems = 1;

// Files whose extension maps to one of these codes are kept out of the list by
// KeltoInsertFileList.
bool IsTemplateSaveType(int32_t code) { return code == 1 || code == 51 || code == 61 || code == 71; }

// The path an item names: a text, or element 1 of a load record (a text or a document's
// `FullName`); empty for anything else.
std::u16string PathOfItem(const CMacroValue& item) {
    if (IsTextValue(item)) return TextOf(item);
    if (item.GetType() != kelto::macro_type::kArray) return {};
    const CMacroValue* first = ArrayElement(item, 1);
    if (!first) return {};
    // The object test comes first, since element 1 of a record may be an open document, whose name
    // has to be asked for, instead of a text.
    if (const DispatchPtr document = ObjectOf(*first)) return ReadTextMember(*document, u"FullName");
    return IsTextValue(*first) ? TextOf(*first) : std::u16string();
}

void ReadFileHistory(CMacroValue& history) { CallProcedure(u"GETREGFILEHISTORY", &history); }

// Null when the call fails or answers with no object; the collection may also raise a macro error
// for an unknown name, so callers need a try block.
DispatchPtr ItemByName(kelto::CDispatchPart& collection, const char16_t* name) {
    CMacroValue item;
    if (!CallMethodByName(collection, u"Item", &item, CMacroArgSpec().SetWide(name))) return {};
    return ObjectOf(item);
}

DispatchPtr ObjectProperty(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    if (!GetPropertyByName(object, name, value)) return {};
    return ObjectOf(value);
}

bool HasItemNamed(kelto::CDispatchPart& menus, const char16_t* name) {
    try {
        return static_cast<bool>(ItemByName(menus, name));
    } catch (const kelto::CMacroException&) {
        // The exception is handled here, so the error state it left is reset too; a missing item
        // is an ordinary answer.
        kelto::ResetMacroError();
        return false;
    }
}

// Deletes the items from the last one back to the first history item.
void DeleteHistoryItems(kelto::CDispatchPart& menus) {
    // Counts down so that a deletion does not shift the items still to be visited. With items A,
    // B, History1, History2 it deletes numbers 4 and 3 and stops. Call it only when "History1"
    // exists: without that item the loop would run to 1 and empty the whole menu.
    for (int32_t index = ReadLongMember(menus, u"Count"); index >= 1; --index) {
        CMacroValue item;
        CallDefaultMember(menus, item, CMacroArgSpec().SetLong(index));
        const DispatchPtr menuItem = ObjectOf(item);
        RequireMember(static_cast<bool>(menuItem));
        // Read before Delete, because the name decides afterwards whether the loop is finished.
        const std::u16string name = ReadTextMember(*menuItem, u"Name");
        CallPlainMethod(*menuItem, u"Delete");
        if (name == kFirstHistoryItem) return;
    }
}

// Hidden is the answer for a history that is no array or has no "Visible" value.
bool IsHistoryVisible(const CMacroValue& history) {
    const CMacroValue& record = kelto::Dereferenced(history);
    if (record.GetType() != kelto::macro_type::kArray || !record.GetArray()) return false;
    const CMacroValue* visible = record.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"Visible")});
    if (!visible) return false;
    const CMacroValue& flag = kelto::Dereferenced(*visible);
    // A stored value of another kind than a number counts as hidden.
    return IsWholeNumber(flag) && flag.ToLong() != 0;
}

// The key is written whole: a merge would keep old entries behind the new list's end.
void WriteFileHistory(const CMacroValue& history) {
    WriteKeyValues(std::u16string(ProfileKeyPrefix(StoredHostEdition())) + std::u16string(kHistorySubkey), history);
    // An empty value makes the refresh read the history back from the registry, so the menus
    // follow what was stored.
    RefreshFileHistoryMenus(CMacroValue());
}

// The positions a value names: a whole number, or the whole numbers of an array.
std::vector<int32_t> PositionsOf(const CMacroValue& value) {
    // Array keys are ignored and elements of other kinds are skipped, so an array of 2, "x" and 5
    // gives positions 2 and 5.
    std::vector<int32_t> positions;
    if (IsWholeNumber(value)) positions.push_back(value.ToLong());
    if (value.GetType() == kelto::macro_type::kArray && value.GetArray()) {
        value.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) {
            const CMacroValue& position = kelto::Dereferenced(element);
            if (IsWholeNumber(position)) positions.push_back(position.ToLong());
        });
    }
    return positions;
}

}  // namespace

void KeltoInsertFileList(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue history;
    ReadFileHistory(history);
    const CMacroValue& item = kelto::Dereferenced(*args.GetItem(0));
    const std::u16string path = PathOfItem(item);
    if (path.empty()) return;
    // Judged by the path's extension, not by the save type that a load record may carry.
    if (IsTemplateSaveType(SaveTypeByExtension(SaveTypes(), path))) return;

    CMacroValue entry;
    // A plain path has no load record, so elements 3 to 9 of its entry all become 0.
    const bool fromRecord = item.GetType() == kelto::macro_type::kArray;
    MakeRecentFileEntry(path, fromRecord ? &item : nullptr, MakeMenuFileTitle(path), entry);

    const DispatchPtr utility = GetDocumentUtility();
    RequireMember(static_cast<bool>(utility));
    // The host is told before the registry is written; if this call fails, the error leaves the
    // stored history as it was.
    RequireMember(CallMethodByName(*utility, u"RecentFile", nullptr, CMacroArgSpec().SetWide(path.c_str())));

    CMacroValue updated;
    InsertRecentFile(history, path, entry, updated);
    WriteFileHistory(updated);
}

void KeltoRemoveFileList(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue& given = kelto::Dereferenced(*args.GetItem(0));
    // Any other kind of value returns before anything is read or rewritten.
    if (!IsWholeNumber(given) && given.GetType() != kelto::macro_type::kArray) return;
    CMacroValue history;
    ReadFileHistory(history);
    CMacroValue updated;
    RemoveRecentFiles(history, PositionsOf(given), updated);
    WriteFileHistory(updated);
}

void SetRegFileHistory(kelto::CMacroArgs& args, CMacroValue&) {
    PutProfileSetting(args, kHistorySubkey);
    RefreshFileHistoryMenus(CMacroValue());
}

void KeltoCreateFileList(kelto::CMacroArgs& args, CMacroValue&) {
    if (!ObjectOf(*args.GetItem(0))) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
}

void RefreshFileHistoryMenus(const CMacroValue& given) {
    CMacroValue history;
    // Only an empty argument means the stored history; any other value is used as given, even one
    // that holds no entries.
    if (kelto::Dereferenced(given).GetType() == kelto::macro_type::kEmpty) {
        ReadFileHistory(history);
    } else {
        history.Copy(kelto::Dereferenced(given));
    }
    const DispatchPtr menuBars = GetGlobalObject(u"MenuBars");
    if (!menuBars) return;
    for (const char16_t* name : kHistoryMenuBars) {
        DispatchPtr bar;
        try {
            bar = ItemByName(*menuBars, name);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();  // a host without that menu bar has no history on it
        }
        if (bar) RebuildFileHistoryMenu(*bar, history, kLookForHistoryItems, false);
    }
}

// Returns whether history items were there before the rebuild, not whether the list is shown now;
// a missing File menu or a macro error gives false.
bool RebuildFileHistoryMenu(kelto::CDispatchPart& menuBar, const CMacroValue& history, int32_t mode, bool present) {
    try {
        const DispatchPtr barMenus = ObjectProperty(menuBar, u"Menus");
        const DispatchPtr fileMenu = barMenus ? ItemByName(*barMenus, u"File") : DispatchPtr();
        if (!fileMenu) return false;
        const DispatchPtr menus = ObjectProperty(*fileMenu, u"Menus");
        RequireMember(static_cast<bool>(menus));
        // In any other mode the caller's `present` is trusted, and a wrong true would make
        // DeleteHistoryItems clear the menu.
        if (mode == kLookForHistoryItems) present = HasItemNamed(*menus, kFirstHistoryItem);
        // Comes before the visibility test, so a history switched to hidden loses the items it
        // had.
        if (present) DeleteHistoryItems(*menus);
        if (IsHistoryVisible(history)) {
            CallProcedure(u"KELTOCREATEFILELIST", nullptr, CMacroArgSpec().SetObject(&menuBar));
        }
        return present;
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return false;
    }
}

}  // namespace klib
