#include "library/menus/toolbox_display.h"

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
#include "library/menus/toolbox_settings.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

// Where the drawing and ruled-line toolbars stand from the client area's top and right edge.
constexpr int32_t kPlacedBelowClientTop = 20;
constexpr int32_t kPlacedLeftOfClientRight = 25;

Part ToolBarItem(kelto::CDispatchPart& toolBars, const CMacroArgSpec& which) {
    CMacroValue item;
    CallDefaultMember(toolBars, item, which);
    return RequireObject(item);
}

int32_t LongOfProcedure(const char16_t* procedure, std::u16string_view name) {
    const std::u16string text(name);
    CMacroValue value;
    CallProcedure(procedure, &value, CMacroArgSpec().SetWide(text.c_str()));
    return kelto::runtime::ConvertToLong(kelto::Dereferenced(value));
}

// A toolbar absent from the read table counts as read.
bool IsToolBarRead(std::u16string_view name) {
    const CMacroValue* read = ItemOfArray(TheToolboxState().readTable, NameKey(name));
    return !read || kelto::runtime::ConvertToBool(*read);
}

// The toolbar's first showing: added to the host and filled from its definition in the toolbox
// file, which is then marked read. False when the file cannot be opened.
bool FillFromToolBoxFile(kelto::CDispatchPart& toolBars, std::u16string_view name) {
    CMacroValue project;
    if (OpenToolBoxFile(GetRegFileName(u"ToolBox"), definition_open_mode::kToolboxReadOnly, project) < 0) return false;
    try {
        static_cast<void>(DemandAddToolBar(name, LongOfProcedure(u"TBX_GETIDFROMNAME", name), true, true));
        CMacroValue element;
        if (FindElementByName(*RequireObjectProperty(*RequireObject(project), u"Elements"), name, element) == 0) {
            RaiseMissingMember();
        }
        const Part stored = RequireObject(element);
        const std::u16string text(name);
        const Part toolBar = ToolBarItem(toolBars, CMacroArgSpec().SetWide(text.c_str()));
        ReadStoredInto(*toolBar, *stored);
        PutTextProperty(*toolBar, u"DropPermission", TheToolboxState().thisTime);
        if (ReadBoolMember(*toolBar, u"Visible")) {
            PutLongProperty(*toolBar, u"MouseEventMode", 2);
            CallPlainMethod(*toolBar, u"xvlLeaveImageMode");
            DecreaseImageToolBarCount();
        }
        PutTextProperty(*toolBar, u"Caption", ReadTextMember(*stored, u"Name"));
        const Part model = ToolBarItem(toolBars, CMacroArgSpec().SetLong(2));
        for (const char16_t* size : {u"ButtonWidth", u"ButtonHeight", u"HIntMode"}) {
            PutLongProperty(*toolBar, size, ReadLongMember(*model, size));
        }
        RequireMember(PutRefPropertyByName(*toolBar, u"IconTable", CMacroArgSpec().SetObject(GetSmallIconTable().Get())));
    } catch (const kelto::CMacroException&) {
        CloseLeftProject(project);
        throw;
    }
    CloseLeftProject(project);
    SetReadTableValue(name, true);
    return true;
}

void PlaceAtClientTopRight(kelto::CDispatchPart& toolBar) {
    const Part application = GetApplication();
    if (!application) RaiseMissingMember();
    PutLongProperty(toolBar, u"YPOS", ReadLongMember(*application, u"CLIENTTOP") + kPlacedBelowClientTop);
    const int32_t right = ReadLongMember(*application, u"CLIENTLEFT") + ReadLongMember(*application, u"CLIENTWIDTH");
    PutLongProperty(toolBar, u"XPOS", right - ReadLongMember(toolBar, u"WIDTH") - kPlacedLeftOfClientRight);
}

void ApplyStandardColours(kelto::CDispatchPart& toolBar) {
    PutBoolProperty(toolBar, u"AMBIENT", false);
    PutLongProperty(toolBar, u"COLORMODE", 1);
    CMacroValue colour;
    CallProcedure(u"RGB", &colour, CMacroArgSpec().SetLong(51), CMacroArgSpec().SetLong(102), CMacroArgSpec().SetLong(153));
    PutLongProperty(toolBar, u"BACKCOLOR", kelto::runtime::ConvertToLong(kelto::Dereferenced(colour)));
}

bool ShowToolBar(std::u16string_view name, bool show) {
    if (!ReadTableValue(kStandardToolBar)) static_cast<void>(ReadNextToolBarDefinition());
    const bool read = IsToolBarRead(name);
    const Part application = GetApplication();
    if (!application) RaiseMissingMember();
    const Part toolBars = RequireObjectProperty(*application, u"ToolBars");
    bool result = true;
    if (!read && !FillFromToolBoxFile(*toolBars, name)) return false;
    const std::u16string text(name);
    const Part toolBar = ToolBarItem(*toolBars, CMacroArgSpec().SetWide(text.c_str()));
    if (read) result = ReadBoolMember(*toolBar, u"Visible");
    PutBoolProperty(*toolBar, u"Visible", show);
    PutBoolProperty(*toolBar, u"Enabled", show);
    CallProcedure(u"SETTOOLBOXGROUPVISIBLE", nullptr,
                  CMacroArgSpec().SetLong(LongOfProcedure(u"GETTOOLBOXINDEX", name)), CMacroArgSpec().SetBool(show ? -1 : 0));
    InitTBXCtrlTable();
    const int32_t edition = StoredHostEdition();
    if (name == DrawingToolBarName(edition) || name == RuledLineToolBarName(edition)) PlaceAtClientTopRight(*toolBar);
    if (name == kStandardToolBar || name == kFormatToolBar) PutLongProperty(*toolBar, u"MOUSEEVENTMODE", 1);
    if (name == kStandardToolBar && edition == host_edition::kHome) ApplyStandardColours(*toolBar);
    return result;
}

}  // namespace

bool SetToolBoxDisplay(std::u16string_view name, bool show) {
    try {
        return ShowToolBar(name, show);
    } catch (const kelto::CMacroException& error) {
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return false;
    }
}

bool SetHintOnHelpMode(bool on) {
    const bool done = RunReportingHostErrors([on] {
        const Part toolBars = RequiredGlobal(u"ToolBars");
        if (ReadLongMember(*toolBars, u"Count") == 0) return;
        ToolboxSettings& settings = TheToolboxSettings();
        if (!on) settings.savedHintMode = ReadLongMember(*ToolBarItem(*toolBars, CMacroArgSpec().SetLong(1)), u"HIntMode");
        const int32_t hintMode = on ? settings.savedHintMode : 0;
        ForEachItem(*toolBars, [&](kelto::CDispatchPart& toolBar) {
            PutLongProperty(toolBar, u"HIntMode", hintMode);
            PutLongProperty(toolBar, u"GuidanceMode", on ? 1 : 0);
        });
    });
    return !done;
}

void SetToolBoxDisplayProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const bool shown = SetToolBoxDisplay(TextOf(kelto::Dereferenced(*args.GetItem(0))),
                                         kelto::runtime::ConvertToBool(kelto::Dereferenced(*args.GetItem(1))));
    result.SetBool(shown ? -1 : 0);
}

void SetHintOnHelpModeProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(SetHintOnHelpMode(kelto::runtime::ConvertToBool(kelto::Dereferenced(*args.GetItem(0)))) ? -1 : 0);
}

}  // namespace klib
