#include "library/menus/toolbox_build.h"

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_icons.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/required_calls.h"
#include "library/startup/saved_resolution.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using Part = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kWideScreen = 800;
constexpr int32_t kStandardButtonNarrow = 35;
constexpr int32_t kButtonNarrow = 19;
constexpr int32_t kStandardToolBarId = 1;

bool HasValue(const CMacroValue* value) {
    return value && value->GetType() != 0 && value->GetType() != kelto::macro_type::kEmpty;
}

bool BoolOf(const CMacroValue* value) { return HasValue(value) && kelto::runtime::ConvertToBool(*value); }

void PutIconTable(kelto::CDispatchPart& toolBar, const Part& table) {
    RequireMember(PutRefPropertyByName(toolBar, u"IconTable", CMacroArgSpec().SetObject(table.Get())));
}

Part StoredObjectOf(kelto::CDispatchPart& element) {
    CMacroValue stored;
    RequireMember(CallMethodByName(element, u"Get", &stored));
    return RequireObject(stored);
}

// The toolbar image: tried again at once while the runtime reports itself busy (at most four
// times in all); any other failure ends the call.
void LoadToolBarImage(kelto::CDispatchPart& toolBar, kelto::CDispatchPart& element) {
    constexpr int kImageAttempts = 4;
    const Part stored = StoredObjectOf(element);
    for (int attempt = 0; attempt < kImageAttempts; ++attempt) {
        try {
            RequireMember(CallMethodByName(toolBar, u"xvlLoadImage", nullptr, CMacroArgSpec().SetObject(stored.Get())));
            return;
        } catch (const kelto::CMacroException& error) {
            if (IsNotImplementedError(error)) throw;
            kelto::ResetMacroError();
            if (MapProjectError(error) != definition_file_code::kSharingViolation) return;
        }
    }
}

// One element's entry, its id and what the loop shares between elements.
struct ToolBarElement {
    Part element;
    std::u16string name;
    CMacroValue entry;
    int32_t id = 0;
    std::u16string caption;
    bool visible = false;
};

struct BuildWalk {
    const CMacroValue& fileCaption;
    CMacroValue savedList;
    std::u16string statusName;
    bool statusFound = false;
};

// The entry without its "Status" element.
void DropStatus(CMacroValue& entry) {
    if (entry.GetType() != kelto::macro_type::kArray || !entry.GetArray()->Find(NameKey(u"Status"))) return;
    CMacroValue kept;
    kept.MakeArray();
    entry.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& value) {
        if (key != NameKey(u"Status")) kept.GetArray()->Slot(key).Copy(value);
    });
    entry.Clear();
    entry.Copy(kept);
}

void ReadElement(kelto::CDispatchPart& elements, int32_t counter, BuildWalk& walk, ToolBarElement& out) {
    CMacroValue found;
    CallDefaultMember(elements, found, CMacroArgSpec().SetLong(counter));
    out.element = RequireObject(found);
    CMacroValue name;
    RequireMember(GetPropertyByName(*out.element, u"Name", name));
    out.name = TextOf(name);
    if (walk.savedList.GetType() == kelto::macro_type::kArray && walk.savedList.GetArray()->Count() > 0) {
        MakeToolBarEntryFromSaved(walk.savedList, out.name, out.entry);
    } else {
        RequireMember(GetPropertyByName(*out.element, u"Tag", out.entry));
    }
    if (out.entry.GetType() != kelto::macro_type::kArray) {
        out.entry.Clear();
        out.entry.MakeArray();
    }
    MacroArray& entry = *out.entry.GetArray();
    SetTextValue(entry.Slot(NameKey(u"ORG")), out.name);
    // An entry made from the saved list holds the list's index as "id" (-1 when the list lacks
    // the name); the table's entries answer the id as "ID".
    const CMacroValue* id = entry.Find(NameKey(u"ID"));
    const CMacroValue* savedIndex = entry.Find(NameKey(u"id"));
    if (HasValue(id)) {
        out.id = kelto::runtime::ConvertToLong(*id);
    } else if (HasValue(savedIndex) && kelto::runtime::ConvertToLong(*savedIndex) >= 0) {
        out.id = kelto::runtime::ConvertToLong(*savedIndex);
        entry.Slot(NameKey(u"ID")).SetLong(out.id);
    } else {
        out.id = counter;
        entry.Slot(NameKey(u"ID")).SetLong(counter);
    }
    if (counter == 1) {
        const CMacroValue* status = ItemOfArray(walk.fileCaption, NameKey(u"Status"));
        if (!status) status = entry.Find(NameKey(u"Status"));
        if (status && IsTextValue(*status)) {
            walk.statusName = TextOf(*status);
            walk.statusFound = true;
        }
        DropStatus(out.entry);
    }
    const CMacroValue* shown = out.entry.GetArray()->Find(NameKey(u"Name"));
    out.caption = shown && IsTextValue(*shown) ? TextOf(*shown) : std::u16string();
    const CMacroValue* savedEntry = ItemOfArray(walk.savedList, MacroArray::Key{out.id});
    const CMacroValue* savedVisible = savedEntry ? ItemOfArray(*savedEntry, NameKey(u"Visible")) : nullptr;
    out.visible = BoolOf(savedVisible ? savedVisible : out.entry.GetArray()->Find(NameKey(u"Visible")));
}

void BeginWalk(const CMacroValue& caption, BuildWalk& walk, int32_t& count, Part& elements, kelto::CDispatchPart& project) {
    elements = RequireObjectProperty(project, u"Elements");
    count = RequireLongProperty(*elements, u"Count");
    if (count > kMaxToolBarElements) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    const CMacroValue* saved = ItemOfArray(caption, NameKey(u"ToolBars"));
    if (!saved) return;
    // Each element looks its name up in the saved list: a longer list than any toolbox holds
    // would make the walk quadratic in the file's data.
    if (saved->GetType() == kelto::macro_type::kArray && saved->GetArray()->Count() > kMaxToolBarElements) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    walk.savedList.Copy(*saved);
}

void RestoreStatus(const BuildWalk& walk) {
    if (!walk.statusFound || walk.statusName == u"Init") return;
    PutTextProperty(*RequireGlobal(u"ToolBars"), u"DemandStatus", walk.statusName);
}

}  // namespace

std::u16string DrawingToolBarName(int32_t edition) {
    return edition == host_edition::kHome ? u"作図" : u"図をかく";
}

std::u16string RuledLineToolBarName(int32_t edition) {
    if (edition == host_edition::kHome) return u"罫線";
    return edition == host_edition::kSchoolLower ? u"線をひく" : u"線を引く";
}

bool IsDrawingOrRuledLine(std::u16string_view name) {
    const int32_t edition = StoredHostEdition();
    return name == DrawingToolBarName(edition) || name == RuledLineToolBarName(edition);
}

int32_t MouseEventModeFor(std::u16string_view name) {
    return name == kStandardToolBar || name == kFormatToolBar ? 1 : 2;
}

void ReadStoredInto(kelto::CDispatchPart& target, kelto::CDispatchPart& element) {
    const Part stored = StoredObjectOf(element);
    RequireMember(CallMethodByName(target, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(stored.Get())));
}

plat::ComPtr<kelto::CDispatchPart> DemandAddHostToolBar(std::u16string_view name, int32_t id, bool drawingForm) {
    const auto toolBars = RequireGlobal(u"ToolBars");
    CMacroValue added;
    const std::u16string text(name);
    const CMacroArgSpec nameSpec = CMacroArgSpec().SetWide(text.c_str());
    const CMacroArgSpec idSpec = CMacroArgSpec().SetLong(id);
    if (StoredHostEdition() == host_edition::kHome) {
        RequireMember(CallMethodByName(*toolBars, u"DemandAdd", &added, nameSpec, idSpec, CMacroArgSpec().SetLong(1)));
    } else if (drawingForm && IsDrawingOrRuledLine(name)) {
        RequireMember(CallMethodByName(*toolBars, u"DemandAdd", &added, nameSpec, idSpec, CMacroArgSpec().SetLong(0),
                                       CMacroArgSpec().SetLong(2)));
    } else {
        RequireMember(CallMethodByName(*toolBars, u"DemandAdd", &added, nameSpec, idSpec));
    }
    return RequireObject(added);
}

void MakeToolBarEntryFromSaved(const CMacroValue& savedList, std::u16string_view name, CMacroValue& entry) {
    int32_t index = -1;
    const CMacroValue* match = nullptr;
    if (savedList.GetType() == kelto::macro_type::kArray) {
        savedList.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
            if (match) return;
            const CMacroValue* saved = ItemOfArray(element, NameKey(u"Name"));
            if (!saved || !IsTextValue(*saved) || TextOf(*saved) != name) return;
            const int32_t* position = std::get_if<int32_t>(&key);
            if (!position) return;
            index = *position;
            match = &element;
        });
    }
    entry.Clear();
    entry.MakeArray();
    MacroArray& made = *entry.GetArray();
    made.Slot(NameKey(u"id")).SetLong(index);
    SetTextValue(made.Slot(NameKey(u"Name")), name);
    const CMacroValue* visible = match ? ItemOfArray(*match, NameKey(u"Visible")) : nullptr;
    if (visible && visible->GetType() == kelto::macro_type::kLong) {
        made.Slot(NameKey(u"Visible")).SetLong(visible->ToLong());
    } else {
        made.Slot(NameKey(u"Visible")).SetBool(BoolOf(visible) ? -1 : 0);
    }
    const CMacroValue* fixed = match ? ItemOfArray(*match, NameKey(u"Fixed")) : nullptr;
    made.Slot(NameKey(u"Fixed")).SetBool(BoolOf(fixed) ? -1 : 0);
}

void BuildToolBars(kelto::CDispatchPart& project, const CMacroValue& caption, int32_t screenWidth,
                   bool resolutionChanged) {
    BuildWalk walk{caption};
    int32_t count = 0;
    Part elements;
    BeginWalk(caption, walk, count, elements, project);
    OpenUserIconTables();
    ToolboxState& state = TheToolboxState();
    const bool wide = screenWidth >= kWideScreen;
    bool sizesReset = false;
    for (int32_t counter = 1; counter <= count; ++counter) {
        ToolBarElement item;
        ReadElement(*elements, counter, walk, item);
        if (item.name == kStandardToolBar) {
            const Part toolBar = DemandAddHostToolBar(item.name, kStandardToolBarId, false);
            PutLongProperty(*toolBar, u"MouseEventMode", 1);
            const Part large = GetLargeIconTable();
            PutIconTable(*toolBar, large);
            ReadStoredInto(*toolBar, *item.element);
            PutTextProperty(*toolBar, u"Caption", item.caption);
            bool image = BoolOf(ItemOfArray(caption, NameKey(u"ImageSave")));
            if (resolutionChanged) {
                SetSavedResolution(screenWidth);
                image = false;
            }
            if (!image) {
                const int32_t size = wide ? kStandardButtonWide : kStandardButtonNarrow;
                PutLongProperty(*toolBar, u"ButtonWidth", size);
                PutLongProperty(*toolBar, u"ButtonHeight", size);
                sizesReset = true;
                item.entry.GetArray()->Slot(NameKey(u"Visible")).SetBool(-1);
                state.modifyFlag = 1;
                PutBoolProperty(*toolBar, u"Visible", true);
                PutBoolProperty(*toolBar, u"Enabled", true);
            } else {
                PutBoolProperty(*toolBar, u"Visible", item.visible);
                PutBoolProperty(*toolBar, u"Enabled", item.visible);
            }
            const bool largeButtons = RequireLongProperty(*toolBar, u"ButtonWidth") == kStandardButtonWide;
            SetIconSize(*large, largeButtons ? kLargeIconSize : kLargeIconSizeNarrow);
            PutTextProperty(*toolBar, u"DropPermission", state.thisTime);
            SetReadTableValue(item.caption, true);
        } else {
            if (item.visible) {
                const Part toolBar = DemandAddHostToolBar(item.name, item.id, false);
                const Part small = GetSmallIconTable();
                PutIconTable(*toolBar, small);
                ReadStoredInto(*toolBar, *item.element);
                PutBoolProperty(*toolBar, u"Visible", true);
                PutBoolProperty(*toolBar, u"Enabled", true);
                PutTextProperty(*toolBar, u"Caption", item.caption);
                if (sizesReset) {
                    const int32_t size = wide ? kButtonWide : kButtonNarrow;
                    PutLongProperty(*toolBar, u"ButtonWidth", size);
                    PutLongProperty(*toolBar, u"ButtonHeight", size);
                }
                const bool wideButtons = RequireLongProperty(*toolBar, u"ButtonWidth") == kButtonWide;
                SetIconSize(*small, wideButtons ? kSmallIconSize : kSmallIconSizeNarrow);
                PutTextProperty(*toolBar, u"DropPermission", state.thisTime);
                if (item.name == kFormatToolBar) PutLongProperty(*toolBar, u"MouseEventMode", 1);
            }
            SetReadTableValue(item.caption, item.visible);
        }
        SetToolboxTableEntry(counter, item.entry);
    }
    state.readFlag = 1;
    ReadToolBarMacros();
    RestoreStatus(walk);
    InitTBXCtrlTable();
}

void BuildToolBarsFromImages(kelto::CDispatchPart& project, const CMacroValue& caption) {
    BuildWalk walk{caption};
    int32_t count = 0;
    Part elements;
    BeginWalk(caption, walk, count, elements, project);
    ToolboxState& state = TheToolboxState();
    for (int32_t counter = 1; counter <= count; ++counter) {
        ToolBarElement item;
        ReadElement(*elements, counter, walk, item);
        if (item.visible) {
            const Part toolBar = DemandAddHostToolBar(item.name, item.id, false);
            PutBoolProperty(*toolBar, u"Visible", true);
            PutBoolProperty(*toolBar, u"Enabled", true);
            PutTextProperty(*toolBar, u"Caption", item.caption);
            LoadToolBarImage(*toolBar, *item.element);
            PutLongProperty(*toolBar, u"MouseEventMode", MouseEventModeFor(item.name));
            ++state.imageToolBarCount;
        } else if (IsDrawingOrRuledLine(item.name)) {
            const Part toolBar = DemandAddHostToolBar(item.name, item.id, false);
            PutBoolProperty(*toolBar, u"Visible", false);
            PutBoolProperty(*toolBar, u"Enabled", false);
            PutTextProperty(*toolBar, u"Caption", item.caption);
        }
        SetReadTableValue(item.caption, false);
        SetToolboxTableEntry(counter, item.entry);
    }
    RestoreStatus(walk);
}

void ReadToolBarMacros() {
    const auto system = RequireSystemProject();
    const auto elements = RequireObjectProperty(*system, u"Elements");
    CMacroValue element;
    CallDefaultMember(*elements, element, CMacroArgSpec().SetWide(u"ToolBars"));
    const Part stored = StoredObjectOf(*RequireObject(element));
    const auto macros = RequireObjectProperty(*RequireGlobal(u"ToolBars"), u"Macros");
    RequireMember(CallMethodByName(*macros, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(stored.Get())));
}

}  // namespace klib
