/*
 * Writes the toolbars back into the user's toolbox file and closes the user's icons at the end of
 * a session. SaveToolBox opens the file through SaveToolBoxFile, and SaveIntoFile drops stale
 * elements, stores each bar in its element and then writes the settings. A visibility table and a
 * LastBar record are filled along the way and end up in those settings, so the bars must come
 * first. Host failures travel as macro exceptions up to SaveToolBoxFile, which closes the file and
 * turns most of them into a false answer.
 */
#include "library/menus/toolbox_save.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/file_existence.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/grayout_startup.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_file.h"
#include "library/menus/toolbox_icons.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/full_screen_display.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using Part = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kDefaultButtonWidth = 27;
// The chart toolbars are never saved as shown: they show only while a chart is edited.
constexpr const char16_t* kChartToolBars[] = {u"グラフ", u"グラフ作図"};

bool IsText(const CMacroValue* value) { return value && IsTextValue(*value); }

void SetBoolValue(CMacroValue& target, bool value) { target.SetBool(value ? -1 : 0); }

// What the last saved bar leaves for the file's settings.
struct LastBar {
    CMacroValue hint;
    // Stands only when there are no bars at all, since each bar overwrites it.
    int32_t width = kDefaultButtonWidth;
};

// The element names that a toolbox group still stores under its own name: a group stores its
// element under "ORG" when that is a text, else under its "Name".
std::unordered_set<std::u16string> NamesOfGroups() {
    std::unordered_set<std::u16string> names;
    const CMacroValue& table = TheToolboxState().table;
    if (table.GetType() != kelto::macro_type::kArray) return names;
    table.GetArray()->ForEach([&](const MacroArray::Key&, const CMacroValue& entry) {
        const CMacroValue* name = ItemOfArray(entry, NameKey(u"Name"));
        if (!IsText(name)) return;
        const CMacroValue* org = ItemOfArray(entry, NameKey(u"ORG"));
        const std::u16string groupName = TextOf(*name);
        // A group named "A" counts when its "ORG" is "A" or is no text; with "ORG" set to "B" the
        // element is stored under "B", and "A" is not added.
        if ((IsText(org) ? TextOf(*org) : groupName) == groupName) names.insert(groupName);
    });
    return names;
}

// The bars' visibility table: by each group's "ID", its "Name", "Visible" and "Fixed".
void MakeVisibilityTable(CMacroValue& visibility) {
    visibility.MakeArray();
    const CMacroValue& table = TheToolboxState().table;
    if (table.GetType() != kelto::macro_type::kArray) return;
    table.GetArray()->ForEach([&](const MacroArray::Key&, const CMacroValue& entry) {
        const CMacroValue* id = ItemOfArray(entry, NameKey(u"ID"));
        // A group without an ID has no key to stand under and is left out of the table.
        if (!id || id->GetType() == kelto::macro_type::kEmpty) return;
        CMacroValue& made = visibility.GetArray()->Slot(MacroArray::Key{id->ToLong()});
        // Cleared before the new array is made, so when two groups share an ID the later one
        // replaces the earlier whole.
        made.Clear();
        made.MakeArray();
        const CMacroValue* name = ItemOfArray(entry, NameKey(u"Name"));
        SetTextValue(made.GetArray()->Slot(NameKey(u"Name")), IsText(name) ? TextOf(*name) : std::u16string());
        const CMacroValue* visible = ItemOfArray(entry, NameKey(u"Visible"));
        // A missing "Visible", like a missing "Fixed" below, is stored as false.
        SetBoolValue(made.GetArray()->Slot(NameKey(u"Visible")), visible && visible->ToBool());
        const CMacroValue* fixed = ItemOfArray(entry, NameKey(u"Fixed"));
        SetBoolValue(made.GetArray()->Slot(NameKey(u"Fixed")), fixed && fixed->ToBool());
    });
}

std::u16string NameOf(kelto::CDispatchPart& object) {
    CMacroValue name;
    RequireMember(GetPropertyByName(object, u"Name", name));
    return TextOf(kelto::Dereferenced(name));
}

// Positions count from 1, as the loops over elements and bars do.
Part ItemAt(kelto::CDispatchPart& collection, int32_t position) {
    CMacroValue item;
    CallDefaultMember(collection, item, CMacroArgSpec().SetLong(position));
    return RequireObject(item);
}

// The file's elements by name, those that no group names any more removed with their areas.
std::unordered_map<std::u16string, Part> KeepCurrentElements(kelto::CDispatchPart& file, kelto::CDispatchPart& elements) {
    const std::unordered_set<std::u16string> groups = NamesOfGroups();
    std::unordered_map<std::u16string, Part> kept;
    // Stale elements are collected first and removed after the loop; removing them inside it would
    // shift the positions still to be visited.
    std::vector<std::pair<std::u16string, Part>> stale;
    const int32_t count = RequireLongProperty(elements, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        Part element = ItemAt(elements, i);
        std::u16string name = NameOf(*element);
        if (groups.contains(name)) {
            // With two elements of one name the first is kept for reuse; the second is not entered
            // here, nor is it removed from the file.
            kept.emplace(std::move(name), std::move(element));
        } else {
            stale.emplace_back(std::move(name), std::move(element));
        }
    }
    for (const auto& [name, element] : stale) {
        CMacroValue location;
        // The location is read while the element is still in the collection, because it names the
        // area to delete once the element is gone.
        RequireMember(GetPropertyByName(*element, u"Location", location));
        RequireMember(CallMethodByName(elements, u"Remove", nullptr, CMacroArgSpec().SetWide(name.c_str())));
        const std::u16string area = TextOf(kelto::Dereferenced(location));
        RequireMember(CallMethodByName(file, u"DeleteArea", nullptr, CMacroArgSpec().SetWide(area.c_str())));
    }
    return kept;
}

// Whether the bar is saved as shown: as it shows, or as it showed before the full-screen view
// hid it; the chart bars never.
bool SavedAsVisible(kelto::CDispatchPart& bar, const std::u16string& name) {
    if (std::find(std::begin(kChartToolBars), std::end(kChartToolBars), name) != std::end(kChartToolBars)) return false;
    const std::vector<std::u16string>& hidden = FullScreenBars();
    if (std::find(hidden.begin(), hidden.end(), name) != hidden.end()) return true;
    CMacroValue visible;
    RequireMember(GetPropertyByName(bar, u"Visible", visible));
    return kelto::Dereferenced(visible).ToBool();
}

// A bar the read table marks false is not saved (its definition was never read).
bool KeptFromSaving(const std::u16string& name) {
    const CMacroValue* entry = ItemOfArray(TheToolboxState().readTable, NameKey(name));
    // A bar with no entry in the read table is saved; only an entry that reads as false holds it
    // back.
    return entry && !kelto::Dereferenced(*entry).ToBool();
}

void SaveBar(kelto::CDispatchPart& bar, kelto::CDispatchPart& elements, std::unordered_map<std::u16string, Part>& byName,
             CMacroValue& visibility, LastBar& last) {
    CMacroValue hint;
    RequireMember(GetPropertyByName(bar, u"HintMode", hint));
    // Hint and width are taken before the check below, so a bar that is not saved still supplies
    // them; the last bar in the collection decides what the settings get.
    last.hint.Copy(kelto::Dereferenced(hint));
    last.width = RequireLongProperty(bar, u"ButtonWidth");
    const std::u16string name = NameOf(bar);
    if (KeptFromSaving(name)) return;

    const bool visible = SavedAsVisible(bar, name);
    const int32_t id = ToolboxIdOfName(name);
    // Brings the table in line with what is being saved, but only for an ID that a group already
    // put there; no entry is added for an unknown bar.
    if (CMacroValue* shown = visibility.GetArray()->Find(MacroArray::Key{id});
        shown && shown->GetType() == kelto::macro_type::kArray) {
        SetBoolValue(shown->GetArray()->Slot(NameKey(u"Visible")), visible);
    }
    // The lookup inserts a null entry for an unknown name. As this is a reference, the element
    // made below stays in the map, and a second bar of the same name would reuse it.
    Part& element = byName[name];
    if (!element) {
        element = AddStoredToolbarElement(elements, name);
        // The tag record is written for a new element only; an existing element keeps the tag it
        // has, including its "Visible".
        CMacroValue record;
        record.MakeArray();
        SetTextValue(record.GetArray()->Slot(NameKey(u"Name")), name);
        SetBoolValue(record.GetArray()->Slot(NameKey(u"Visible")), visible);
        record.GetArray()->Slot(NameKey(u"ID")).SetLong(id);
        RequireMember(PutPropertyByName(*element, u"Tag", CMacroArgSpec().SetArray(record.GetArray())));
    }
    CMacroValue stored;
    RequireMember(CallMethodByName(*element, u"Get", &stored));
    const Part target = RequireObject(stored);
    const CMacroArgSpec image = CMacroArgSpec().SetObject(target.Get());
    RequireMember(CallMethodByName(bar, u"WriteTo", nullptr, image));
    // Depends on the bar's visibility alone; the choice to save images is not known here and acts
    // only on the settings.
    if (visible) RequireMember(CallMethodByName(bar, u"xvlSaveImage", nullptr, image));
}

// The settings the save writes, and the older entry it drops.
constexpr const char16_t* kWrittenSettings[] = {u"ToolBars", u"Status", u"ImageSave", u"Size", u"Hint", u"VisibleTable"};

bool IsWrittenSetting(const MacroArray::Key& key) {
    return std::any_of(std::begin(kWrittenSettings), std::end(kWrittenSettings),
                       [&](const char16_t* name) { return key == NameKey(name); });
}

// The file's settings with the saved bars: an older "VisibleTable" and, without images, the
// button size are left out.
void WriteSettings(kelto::CDispatchPart& file, CMacroValue& visibility, const std::u16string& status, bool saveImages,
                   const LastBar& last) {
    CMacroValue caption;
    RequireMember(GetPropertyByName(file, u"Caption", caption));
    CMacroValue settings;
    settings.MakeArray();
    // A caption that holds no array, as when no settings were stored, leaves the new settings to
    // start empty.
    if (const CMacroValue& old = kelto::Dereferenced(caption); old.GetType() == kelto::macro_type::kArray) {
        old.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& value) {
            // "Size" is on the list of written names but is set below only with images, so a save
            // without images also erases a width stored earlier. Settings under names not on the
            // list are carried over unchanged.
            if (!IsWrittenSetting(key)) settings.GetArray()->Slot(key).Copy(value);
        });
    }
    MacroArray& out = *settings.GetArray();
    out.Slot(NameKey(u"ToolBars")).Copy(visibility);
    SetTextValue(out.Slot(NameKey(u"Status")), status);
    SetBoolValue(out.Slot(NameKey(u"ImageSave")), saveImages);
    if (saveImages) out.Slot(NameKey(u"Size")).SetLong(last.width);
    // Empty when there was no bar, or when the last one gave an empty HintMode; hints are then
    // stored as on.
    if (last.hint.GetType() == kelto::macro_type::kEmpty) {
        SetBoolValue(out.Slot(NameKey(u"Hint")), true);
    } else {
        out.Slot(NameKey(u"Hint")).Copy(last.hint);
    }
    RequireMember(PutPropertyByName(file, u"Caption", CMacroArgSpec().SetArray(settings.GetArray())));
}

// The order matters: stale elements go before the bars are stored, the settings follow because the
// bars fill the visibility table and the last-bar record, and the file's own Save comes last. An
// error on the way therefore skips that Save.
void SaveIntoFile(kelto::CDispatchPart& file, bool saveImages) {
    const Part elements = RequireObjectProperty(file, u"Elements");
    const Part bars = RequireGlobal(u"ToolBars");
    CMacroValue demand;
    RequireMember(GetPropertyByName(*bars, u"DemandStatus", demand));
    const std::u16string status = TextOf(kelto::Dereferenced(demand));
    ChangeAllBmpButtons(false);
    const int32_t barCount = RequireLongProperty(*bars, u"Count");

    // A bar whose name no group holds finds its old element already removed here, and SaveBar
    // makes it a new one.
    std::unordered_map<std::u16string, Part> byName = KeepCurrentElements(file, *elements);
    CMacroValue visibility;
    MakeVisibilityTable(visibility);
    LastBar last;
    for (int32_t k = 1; k <= barCount; ++k) SaveBar(*ItemAt(*bars, k), *elements, byName, visibility, last);
    WriteSettings(file, visibility, status, saveImages, last);
    CallPlainMethod(file, u"Save");
}

// Returns false when the file is missing, does not open or the save failed.
bool SaveToolBoxFile(bool saveImages) {
    const std::u16string fileName = GetRegFileName(u"ToolBox");
    if (!FileExistsAsFile(fileName)) return false;
    CMacroValue opened;
    // A negative code means the file did not open, so this path returns without closing anything.
    if (OpenToolBoxFile(fileName, definition_open_mode::kWritable, opened) < 0) return false;
    try {
        SaveIntoFile(*RequireObject(opened), saveImages);
    } catch (const kelto::CMacroException& error) {
        // The file is closed on this path too before the error travels on; other macro errors are
        // cleared and reported as false.
        if (IsNotImplementedError(error)) {
            CloseLeftProject(opened);
            throw;
        }
        kelto::ResetMacroError();
        CloseLeftProject(opened);
        return false;
    }
    CloseLeftProject(opened);
    return true;
}

// The user's icons of a table opened for this start: saved in place when the toolbox changed,
// then closed.
void CloseUserIcons(kelto::CDispatchPart* table, int32_t& openFlag, bool modified) {
    // A clear flag means no user icons are open for this table, so it is neither saved nor closed.
    if (openFlag == 0) return;
    if (table) {
        // The results of both calls are dropped on purpose: a failed save must not keep the icons
        // from being closed.
        if (modified) static_cast<void>(CallMethodByName(*table, u"SaveAs", nullptr, CMacroArgSpec().SetWide(u"")));
        static_cast<void>(CallMethodByName(*table, u"CloseUserIcon", nullptr));
    }
    // Cleared even when the table was never made, so that OpenUserIconTables can open the icons
    // again at the next start.
    openFlag = 0;
}

}  // namespace

int32_t SaveToolBox(bool saveImages) {
    // A print-only start reports success without touching the file, the icons or their flags.
    if (TheStartFlags().printOnly) return toolbox_save_code::kSaved;
    ToolboxState& state = TheToolboxState();
    // With any image toolbar counted, the file is left alone, yet the icons are still closed and
    // the answer is success. A failed file save returns at once, with the icons still open and
    // their flags set, so a later call can try again.
    if (state.imageToolBarCount == 0 && !SaveToolBoxFile(saveImages)) return toolbox_save_code::kFailed;
    const bool modified = state.modifyFlag != 0;
    CloseUserIcons(PeekSmallIconTable(), state.iconOpenFlag, modified);
    CloseUserIcons(PeekLargeIconTable(), state.largeIconOpenFlag, modified);
    return toolbox_save_code::kSaved;
}

void TbxSaveToolBoxProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // Called without an argument, the procedure saves without images; any non-zero number asks for
    // them.
    const bool saveImages = args.GetCount() > 0 && kelto::Dereferenced(*args.GetItem(0)).ToLong() != 0;
    result.SetLong(SaveToolBox(saveImages));
}

}  // namespace klib
