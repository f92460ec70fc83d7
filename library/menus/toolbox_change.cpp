/*
 * Tears the toolbox down and builds it again in one run. The toolbars go first, then the ids are
 * reset, the toolbox is initialised and read, and last the control table is refilled and the icon
 * size chosen. The steps depend on this order, and a reported host error ends the run where it
 * happened, with the earlier steps left done.
 */
#include "library/menus/toolbox_change.h"

#include <string>

#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_build.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_deferred.h"
#include "library/menus/toolbox_file.h"
#include "library/menus/toolbox_icons.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

// Positions in the host's collection start at 1.
Part FirstToolBar(kelto::CDispatchPart& toolBars) {
    CMacroValue first;
    CallDefaultMember(toolBars, first, CMacroArgSpec().SetLong(1));
    return RequireObject(first);
}

// The count is read once, before anything is removed. Position 1 is then removed that many times,
// as the next toolbar moves up into it: with three toolbars, position 1 is removed three times.
void RemoveEveryToolBar(kelto::CDispatchPart& toolBars) {
    const int32_t count = ReadLongMember(toolBars, u"Count");
    ForEachItem(toolBars, [](kelto::CDispatchPart& toolBar) { PutBoolProperty(toolBar, u"Visible", false); });
    for (int32_t i = 0; i < count; ++i) {
        // Name and id must be fetched while the toolbar still exists, because RemoveInfo needs the
        // id after Remove has taken the toolbar away.
        const std::u16string name = ReadTextMember(*FirstToolBar(toolBars), u"Name");
        CMacroValue id;
        CallProcedure(u"TBX_GETIDFROMNAME", &id, CMacroArgSpec().SetWide(name.c_str()));
        RequireMember(CallMethodByName(toolBars, u"Remove", nullptr, CMacroArgSpec().SetLong(1)));
        const int32_t toolBarId = kelto::runtime::ConvertToLong(kelto::Dereferenced(id));
        RequireMember(CallMethodByName(toolBars, u"RemoveInfo", nullptr, CMacroArgSpec().SetLong(toolBarId)));
    }
    // With no toolbars left the control table holds nothing.
    InitTBXCtrlTable();
}

}  // namespace

bool ChangeToolBox() {
    const bool done = RunReportingHostErrors([] {
        const Part application = GetApplication();
        if (!application) RaiseMissingMember();
        const Part toolBars = RequireObjectProperty(*application, u"ToolBars");
        RemoveEveryToolBar(*toolBars);
        CallPlainMethod(*toolBars, u"ResetID");
        static_cast<void>(ToolBoxInitialize());
        static_cast<void>(CheckReadFrom(true));
        InitTBXCtrlTable();
        CallProcedure(u"SETTBXCTRLTABLEDATA", nullptr);
        // The rebuilt first toolbar decides the icon size: a button width of 27 gives the normal
        // small size, any other width the narrow one.
        const bool wide = ReadLongMember(*FirstToolBar(*toolBars), u"ButtonWidth") == kButtonWide;
        SetIconSize(*GetSmallIconTable(), wide ? kSmallIconSize : kSmallIconSizeNarrow);
    });
    // The answer is turned round: a completed run gives false.
    return !done;
}

void ChangeToolBoxProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(ChangeToolBox() ? -1 : 0); }

}  // namespace klib
