/*
 * Replaces the saved images of toolbars with their definitions from the toolbox file, and adds
 * toolbars on demand. CheckReadFrom with force reads what is waiting in one pass, while
 * ReadNextToolBarDefinition handles one toolbar per call and answers whether to call again. Both
 * routes use ReadStoredDefinition and share the toolbox state: the read table marks the names
 * already done, and the image count tells whether toolbars still wait. Once definitions are in,
 * the control table is rebuilt, because it knows only the controls of its last walk.
 */
#include "library/menus/toolbox_deferred.h"

#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/grayout_startup.h"
#include "library/menus/toolbox_build.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_icons.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kToolboxKind = 2;
constexpr int32_t kFromDefinitionFile = 1;

std::u16string NameOf(kelto::CDispatchPart& object) {
    CMacroValue name;
    RequireMember(GetPropertyByName(object, u"Name", name));
    return TextOf(name);
}

Part ToolBarAt(kelto::CDispatchPart& toolBars, int32_t index) {
    CMacroValue item;
    CallDefaultMember(toolBars, item, CMacroArgSpec().SetLong(index));
    return RequireObject(item);
}

// The toolbar's definition from the toolbox file into the toolbar, out of image mode; false when
// the file has none.
bool ReadStoredDefinition(kelto::CDispatchPart& toolBar, const std::u16string& name, const Part& table,
                          CMacroValue& project) {
    CMacroValue image;
    // The project goes in by reference: the full pass hands over the file it has opened, the
    // single-toolbar readers an empty value, and they close what is left in it afterwards.
    if (GetStoredImage(image, name, kToolboxKind, kFromDefinitionFile, project) != definition_file_code::kOk) {
        return false;
    }
    RequireMember(CallMethodByName(toolBar, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(RequireObject(image).Get())));
    PutLongProperty(toolBar, u"MouseEventMode", MouseEventModeFor(name));
    RequireMember(PutRefPropertyByName(toolBar, u"IconTable", CMacroArgSpec().SetObject(table.Get())));
    // Comes last, so that the definition, mouse mode and icon table are in place when the toolbar
    // leaves image mode.
    RequireMember(CallMethodByName(toolBar, u"xvlLeaveImageMode", nullptr));
    return true;
}

// A toolbar's definition read from the open toolbox file after an image start.
void ReadWaitingToolBar(kelto::CDispatchPart& toolBar, const std::u16string& name, CMacroValue& project) {
    // Only the standard toolbar takes the large icons.
    const Part table = name == kStandardToolBar ? GetLargeIconTable() : GetSmallIconTable();
    if (!ReadStoredDefinition(toolBar, name, table, project)) return;
    PutTextProperty(toolBar, u"DropPermission", TheToolboxState().thisTime);
    // Marked only after a successful read; a toolbar without a stored definition stays unread.
    SetReadTableValue(name, true);
}

void ReadToolBarDefinitions() {
    CMacroValue project;
    // If the file does not open, readFlag stays 0, so a later forced CheckReadFrom tries again.
    if (OpenToolBoxFile(GetRegFileName(u"ToolBox"), definition_open_mode::kToolboxReadOnly, project) !=
        definition_file_code::kOk) {
        return;
    }
    try {
        const Part toolBars = RequireGlobal(u"ToolBars");
        ToolboxState& state = TheToolboxState();
        // With images still showing, all host toolbars are looked at; with none left, only an
        // unread standard toolbar needs work.
        if (state.imageToolBarCount != 0) {
            const int32_t count = RequireLongProperty(*toolBars, u"Count");
            for (int32_t i = 1; i <= count; ++i) {
                const Part toolBar = ToolBarAt(*toolBars, i);
                const std::u16string name = NameOf(*toolBar);
                const bool visible = RequireLongProperty(*toolBar, u"Visible") != 0;
                // Hidden toolbars are passed over, except the standard one, which is read even
                // when hidden. That is why the count below is lowered only for a visible toolbar.
                if (ReadTableValue(name) || (!visible && name != kStandardToolBar)) continue;
                ReadWaitingToolBar(*toolBar, name, project);
                if (visible) DecreaseImageToolBarCount();
            }
        } else if (!ReadTableValue(kStandardToolBar)) {
            CMacroValue standard;
            CallDefaultMember(*toolBars, standard, CMacroArgSpec().SetWide(kStandardToolBar));
            ReadWaitingToolBar(*RequireObject(standard), kStandardToolBar, project);
        }
        CloseLeftProject(project);
        SetIconSize(*GetSmallIconTable(), kSmallIconSize);
        InitTBXCtrlTable();
        // Set at the very end, so a pass broken off by an error does not count as done.
        state.readFlag = 1;
    } catch (const kelto::CMacroException& error) {
        // Closed before the error is judged, so this happens whether the error is passed on or
        // dropped.
        CloseLeftProject(project);
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
    }
}

// The first toolbar of the toolbox table, up to the read table's size, that exists unread and
// visible; each unread one passed on the way gets its mouse mode.
Part NextWaitingToolBar() {
    const Part toolBars = RequireGlobal(u"ToolBars");
    // The read table's size bounds the search, and the indexes run from 1.
    const int32_t count = static_cast<int32_t>(TheToolboxState().readTable.GetArray()->Count());
    for (int32_t index = 1; index <= count; ++index) {
        const std::u16string name = ToolboxGroupName(index);
        // The existence test makes sure that the lookup by name below is made only for a toolbar
        // the host has.
        if (ReadTableValue(name) || !ToolBarExists(name)) continue;
        CMacroValue found;
        CallDefaultMember(*toolBars, found, CMacroArgSpec().SetWide(name.c_str()));
        Part toolBar = RequireObject(found);
        // Written before the visibility test. If entry 1 is read, 2 hidden and 3 visible, then 2
        // and 3 get their mode and 3 is returned; 2 is met again on the next search.
        PutLongProperty(*toolBar, u"MouseEventMode", IsDrawingOrRuledLine(name) ? 2 : 1);
        if (RequireLongProperty(*toolBar, u"Visible") != 0) return toolBar;
    }
    return {};
}

}  // namespace

void ReadStandardToolBar() {
    // Declared outside the try block so that the handler can still close it.
    CMacroValue project;
    try {
        CMacroValue found;
        CallDefaultMember(*RequireGlobal(u"ToolBars"), found, CMacroArgSpec().SetWide(kStandardToolBar));
        const Part toolBar = RequireObject(found);
        const Part large = GetLargeIconTable();
        if (!ReadStoredDefinition(*toolBar, kStandardToolBar, large, project)) return;
        PutTextProperty(*toolBar, u"DropPermission", TheToolboxState().thisTime);
        CloseLeftProject(project);
        // The width is asked after the definition has gone in, and it picks between the two sizes
        // of the large icon table.
        const bool wide = RequireLongProperty(*toolBar, u"ButtonWidth") == kStandardButtonWide;
        SetIconSize(*large, wide ? kLargeIconSize : kLargeIconSizeNarrow);
        SetReadTableValue(kStandardToolBar, true);
        InitTBXCtrlTable();
        // Only a visible toolbar lowers the image count and is enabled here; a hidden one is just
        // marked as read.
        if (RequireLongProperty(*toolBar, u"Visible") != 0) {
            DecreaseImageToolBarCount();
            PutBoolProperty(*toolBar, u"Enabled", true);
        }
    } catch (const kelto::CMacroException& error) {
        CloseLeftProject(project);
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
    }
}

int32_t ReadNextToolBarDefinition() {
    OpenUserIconTables();
    ToolboxState& state = TheToolboxState();
    // The standard toolbar takes a whole step, even when no image is left. The answer comes from
    // the image count afterwards: if it was the last one showing an image, the count reaches 0 and
    // the caller can stop.
    if (!ReadTableValue(kStandardToolBar)) {
        ReadStandardToolBar();
        return state.imageToolBarCount != 0 ? 1 : 0;
    }
    if (state.imageToolBarCount == 0) return 0;
    CMacroValue project;
    try {
        const Part toolBar = NextWaitingToolBar();
        // No candidate ends the reading with 0, whatever the image count says.
        if (!toolBar) return 0;
        const std::u16string name = NameOf(*toolBar);
        const Part small = GetSmallIconTable();
        if (!ReadStoredDefinition(*toolBar, name, small, project)) return 0;
        PutBoolProperty(*toolBar, u"Enabled", true);
        PutTextProperty(*toolBar, u"DropPermission", state.thisTime);
        CloseLeftProject(project);
        // The small icon table is shared by the other toolbars, so the width of the toolbar read
        // last decides its icon size.
        const bool wide = RequireLongProperty(*toolBar, u"ButtonWidth") == kButtonWide;
        SetIconSize(*small, wide ? kSmallIconSize : kSmallIconSizeNarrow);
        SetReadTableValue(name, true);
        InitTBXCtrlTable();
        // Visibility is asked afresh after the read, and the count behind the return value falls
        // only if the toolbar is still shown.
        if (RequireLongProperty(*toolBar, u"Visible") != 0) DecreaseImageToolBarCount();
        return state.imageToolBarCount != 0 ? 1 : 0;
    } catch (const kelto::CMacroException& error) {
        CloseLeftProject(project);
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        // A dropped error also gives 0, so 0 does not prove that everything has been read.
        return 0;
    }
}

int32_t ToolBarExists(std::u16string_view name) {
    const Part toolBars = RequireGlobal(u"ToolBars");
    const int32_t count = RequireLongProperty(*toolBars, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        // The comparison is exact, including case, and the walk stops at the first match.
        if (NameOf(*ToolBarAt(*toolBars, i)) == name) return 1;
    }
    return 0;
}

// A result of 0 can mean either an existing toolbar or a dropped host error; callers that must
// tell them apart can ask ToolBarExists.
int32_t DemandAddToolBar(std::u16string_view name, int32_t id, bool updateState, bool checkExisting) {
    try {
        if (checkExisting && ToolBarExists(name)) return 0;
        const Part toolBars = RequireGlobal(u"ToolBars");
        // With id 0 the host's offer replaces it, so an offered 7 is both used for the new toolbar
        // and returned; a given id of 5 is used and returned unchanged.
        if (id == 0) {
            CMacroValue offered;
            RequireMember(CallMethodByName(*toolBars, u"GetEnableIndex", &offered));
            id = kelto::runtime::ConvertToLong(offered);
        }
        const Part toolBar = DemandAddHostToolBar(name, id, true);
        const int32_t edition = StoredHostEdition();
        PutLongProperty(*toolBar, u"MouseEventMode", MouseEventModeFor(name));
        // Apart from the kHome edition, a ruled-line or drawing toolbar gets its edition's name as
        // caption. The names differ by edition, so the comparison has to use the stored edition.
        if (edition != host_edition::kHome) {
            if (name == RuledLineToolBarName(edition)) PutTextProperty(*toolBar, u"Caption", RuledLineToolBarName(edition));
            if (name == DrawingToolBarName(edition)) PutTextProperty(*toolBar, u"Caption", DrawingToolBarName(edition));
        }
        PutTextProperty(*toolBar, u"Name", name);
        if (updateState) {
            // The host call needs null-terminated text, which a view does not promise.
            const std::u16string text(name);
            RequireMember(CallMethodByName(*toolBars, u"UpdateState", nullptr, CMacroArgSpec().SetWide(text.c_str())));
        }
        return id;
    } catch (const kelto::CMacroException& error) {
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return 0;
    }
}

bool CheckReadFrom(bool force) {
    if (TheToolboxState().readFlag != 0) return true;
    if (!force) return false;
    // The icon tables are opened before the pass, since reading a definition hands one of them to
    // the toolbar.
    OpenUserIconTables();
    ReadToolBarDefinitions();
    // True says that the pass was made, not that it succeeded: dropped errors show only in
    // readFlag staying 0.
    return true;
}

void TbxGetExistNameInToolBars(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(ToolBarExists(TextOf(kelto::Dereferenced(*args.GetItem(0)))));
}

void TbxDoDemandAdd(kelto::CMacroArgs& args, CMacroValue& result) {
    // Follows a reference argument to its value; the result points into the arguments and is used
    // only within this call.
    const auto argument = [&](uint32_t index) -> const CMacroValue& { return kelto::Dereferenced(*args.GetItem(index)); };
    result.SetLong(DemandAddToolBar(TextOf(argument(0)), kelto::runtime::ConvertToLong(argument(1)),
                                    kelto::runtime::ConvertToBool(argument(2)), kelto::runtime::ConvertToBool(argument(3))));
}

void TbxChkReadFrom(kelto::CMacroArgs& args, CMacroValue& result) {
    // True is passed as -1, the form of a COM Boolean.
    result.SetBool(CheckReadFrom(kelto::runtime::ConvertToBool(kelto::Dereferenced(*args.GetItem(0)))) ? -1 : 0);
}

}  // namespace klib
