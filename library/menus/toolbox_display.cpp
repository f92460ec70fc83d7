/*
 * Changes the visibility of one toolbar and loads its contents on demand. SetToolboxDisplay guards
 * ShowToolBar, which has the standard toolbar read first, looks the name up in the read table of
 * the shared toolbox state, and sends a toolbar still marked unread through ReadToolBarFromFile.
 * The project value belongs to SetToolboxDisplay and is passed down by reference, so that a file
 * opened further in can still be closed when a step throws. Visibility is set after the reading,
 * and the control table is built after that.
 */
#include "library/menus/toolbox_display.h"

#include <string>

#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/grayout_startup.h"
#include "library/menus/toolbox_build.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_deferred.h"
#include "library/menus/toolbox_icons.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

// The placement of the drawing and ruled-line toolbars below and left of the client's top right.
constexpr int32_t kPlaceBelowTop = 20;
// The three parts stay below 256, so the shifts do not overlap: 51 + 26112 + 10027008 gives
// 10053171, with red in the lowest byte.
constexpr int32_t kPlaceLeftOfRight = 25;
// The home edition's standard toolbar colour, RGB(51, 102, 153).
constexpr int32_t kStandardBackColour = 51 | (102 << 8) | (153 << 16);

// Looks the toolbar up through the collection's default member. RequireObject makes a name without
// an object an error, so callers can use the result without a null test.
Part ToolBarNamed(kelto::CDispatchPart& toolBars, std::u16string_view name) {
    const std::u16string text(name);
    CMacroValue found;
    CallDefaultMember(toolBars, found, CMacroArgSpec().SetWide(text.c_str()));
    return RequireObject(found);
}

int32_t LongProcedure(const char16_t* procedure, std::u16string_view name) {
    const std::u16string text(name);
    CMacroValue result;
    CallProcedure(procedure, &result, CMacroArgSpec().SetWide(text.c_str()));
    return kelto::runtime::ConvertToLong(kelto::Dereferenced(result));
}

void CopyLong(kelto::CDispatchPart& from, kelto::CDispatchPart& to, const char16_t* name) {
    PutLongProperty(to, name, ReadLongMember(from, name));
}

// The toolbar's first showing: added to the host and filled from its element of the toolbox file.
void ReadToolBarFromFile(kelto::CDispatchPart& toolBars, std::u16string_view name, CMacroValue& project) {
    // A string_view need not end in a zero, while SetWide is given a plain pointer; the copy
    // supplies the terminator and has to outlive the call.
    const std::u16string text(name);
    CallProcedure(u"TBX_DODEMANDADD", nullptr, CMacroArgSpec().SetWide(text.c_str()),
                  CMacroArgSpec().SetLong(LongProcedure(u"TBX_GETIDFROMNAME", name)), CMacroArgSpec().SetBool(1),
                  CMacroArgSpec().SetBool(1));
    CMacroValue elements;
    ReadMember(*RequireObject(project), u"Elements", elements);
    CMacroValue element;
    // The lookup must report exactly 1, so a name missing from the file ends the reading here and
    // the caller's handler closes the project.
    RequireMember(FindElementByName(*RequireObject(elements), name, element) == 1);
    const Part stored = RequireObject(element);
    const std::u16string elementName = ReadTextMember(*stored, u"Name");
    // The toolbar is fetched under the element's own stored name, which also becomes its caption
    // further down.
    const Part toolBar = ToolBarNamed(toolBars, elementName);
    ReadStoredInto(*toolBar, *stored);
    PutTextProperty(*toolBar, u"DropPermission", TheToolboxState().thisTime);
    // Reading the stored element can itself leave the toolbar visible. In that case it is taken
    // out of image mode and the count of image toolbars goes down with it, so both must stay in
    // the same branch.
    if (ReadBoolMember(*toolBar, u"Visible")) {
        PutLongProperty(*toolBar, u"MouseEventMode", 2);
        CallPlainMethod(*toolBar, u"xvlLeaveImageMode");
        DecreaseImageToolBarCount();
    }
    PutTextProperty(*toolBar, u"Caption", elementName);
    CMacroValue second;
    // Toolbar 2 of the host serves as the model: its button size and hint mode are copied, so that
    // a toolbar read late matches the ones already there.
    CallDefaultMember(toolBars, second, CMacroArgSpec().SetLong(2));
    const Part model = RequireObject(second);
    CopyLong(*model, *toolBar, u"ButtonWidth");
    CopyLong(*model, *toolBar, u"ButtonHeight");
    CopyLong(*model, *toolBar, u"HIntMode");
    RequireMember(PutRefPropertyByName(*toolBar, u"IconTable", CMacroArgSpec().SetObject(GetSmallIconTable().Get())));
    CloseLeftProject(project);
    // Marked as read last: when an earlier step throws, the mark stays unset and the next showing
    // tries the file again.
    SetReadTableValue(name, true);
}

void PlaceTopRight(kelto::CDispatchPart& toolBar) {
    const auto application = GetApplication();
    RequireMember(static_cast<bool>(application));
    // With a client area from 0 to 1000 and a toolbar 200 wide, XPOS becomes 0 + 1000 - 200 - 25 =
    // 775; a client top of 0 gives YPOS 20.
    PutLongProperty(toolBar, u"YPOS", ReadLongMember(*application, u"CLIENTTOP") + kPlaceBelowTop);
    PutLongProperty(toolBar, u"XPOS",
                    ReadLongMember(*application, u"CLIENTLEFT") + ReadLongMember(*application, u"CLIENTWIDTH") -
                        ReadLongMember(toolBar, u"WIDTH") - kPlaceLeftOfRight);
}

bool ShowToolBar(std::u16string_view name, bool show, CMacroValue& project) {
    if (!ReadTableValue(kStandardToolBar)) {
        OpenUserIconTables();
        ReadStandardToolBar();
    }
    const ToolboxState& state = TheToolboxState();
    // The file is needed just when the read table holds an entry for the name and that entry is
    // false. Without a table, or without an entry, the toolbar counts as read and has to exist in
    // the host already.
    const bool read = state.readTable.GetType() != kelto::macro_type::kArray ||
                      !state.readTable.GetArray()->Find(NameKey(name)) || ReadTableValue(name);
    const auto application = GetApplication();
    RequireMember(static_cast<bool>(application));
    CMacroValue toolBarsValue;
    ReadMember(*application, u"ToolBars", toolBarsValue);
    const Part toolBars = RequireObject(toolBarsValue);
    if (!read) {
        if (OpenToolBoxFile(GetRegFileName(u"ToolBox"), definition_open_mode::kToolboxReadOnly, project) !=
            definition_file_code::kOk) {
            return false;
        }
        ReadToolBarFromFile(*toolBars, name, project);
    }
    const Part toolBar = ToolBarNamed(*toolBars, name);
    // The old visibility must be read before the next line overwrites it. After a first showing
    // the stored state says nothing about what the user saw, so the answer is true.
    const bool answer = read ? ReadBoolMember(*toolBar, u"Visible") : true;
    PutBoolProperty(*toolBar, u"Visible", show);
    PutBoolProperty(*toolBar, u"Enabled", show);
    CallProcedure(u"SETTOOLBOXGROUPVISIBLE", nullptr, CMacroArgSpec().SetLong(LongProcedure(u"GETTOOLBOXINDEX", name)),
                  CMacroArgSpec().SetBool(show));
    InitTBXCtrlTable();
    const int32_t edition = StoredHostEdition();
    // The names depend on the edition, so they are asked for again at each call. Placement needs
    // the toolbar's current width and therefore comes after the reading.
    if (name == DrawingToolBarName(edition) || name == RuledLineToolBarName(edition)) PlaceTopRight(*toolBar);
    if (name == kStandardToolBar || name == kFormatToolBar) PutLongProperty(*toolBar, u"MOUSEEVENTMODE", 1);
    if (name == kStandardToolBar && edition == host_edition::kHome) {
        PutBoolProperty(*toolBar, u"AMBIENT", false);
        PutLongProperty(*toolBar, u"COLORMODE", 1);
        PutLongProperty(*toolBar, u"BACKCOLOR", kStandardBackColour);
    }
    return answer;
}

}  // namespace

bool SetToolboxDisplay(std::u16string_view name, bool show) {
    // Declared outside the try block so that the handler can still reach and close a project left
    // open by a failed step.
    CMacroValue project;
    try {
        return ShowToolBar(name, show, project);
    } catch (const kelto::CMacroException& error) {
        CloseLeftProject(project);
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return false;
    }
}

void SetToolboxDisplayProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    const bool show = kelto::runtime::ConvertToBool(kelto::Dereferenced(*args.GetItem(1)));
    // The macro engine's true is -1, not 1.
    result.SetBool(SetToolboxDisplay(name, show) ? -1 : 0);
}

}  // namespace klib
