/*
 * Decides whether a drawing list may drop down, and passes the entry it closed on to the drawing
 * library. The close side uses the `closeListBusy` field of the toolbox state, which the format
 * boxes' close-lists use as well, so a close of either kind blocks one that arrives while it is at
 * work.
 */
#include "library/menus/drawing_lists.h"

#include "library/file/function_mode.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/procedure_call.h"
#include "library/menus/drawing_control_calls.h"
#include "library/menus/toolbox_control_setup.h"
#include "library/menus/toolbox_press_requests.h"
#include "library/menus/toolbox_state.h"
#include "platform/util/message_beep.h"

namespace klib {
namespace {

constexpr int32_t kFigureFunctionMode = 10;

// The close-list guard cleared however a drawing list's close-list ends.
struct DrawingListCloseGuard {
    ~DrawingListCloseGuard() { TheToolboxState().closeListBusy = 0; }
};

void CloseDrawingList(kelto::CMacroArgs& args, const char16_t* procedure) {
    // Built before the test, so a call that is turned away clears the field on its way out as
    // well.
    const DrawingListCloseGuard guard;
    ToolboxState& state = TheToolboxState();
    if (state.closeListBusy != 0) return;
    state.closeListBusy = 1;
    UseDrawingLibrary();
    RunDrawingListProcedure(procedure, kelto::Dereferenced(*args.GetItem(0)).ToLong(),
                            kelto::Dereferenced(*args.GetItem(1)).ToBool());
}

void SetUpDrawingList(kelto::CMacroArgs& args, const char16_t* element) {
    // The lists need no property beyond the common set-up, so the control it answers is not used.
    static_cast<void>(SetUpToolboxControl(*args.GetItem(0), *args.GetItem(1), element));
}

}  // namespace

bool DrawingListMayOpen(kelto::CDispatchPart& list) {
    // Any status but 0 counts as enabled here, the 2 of no opinion included.
    const bool enabled = DrawingControlStatus(list) != 0;
    if (AltKeyDown() || ToolboxCustomising()) return false;
    if (!enabled) {
        plat::MessageBeep();
        return true;
    }
    UseDrawingLibrary();
    // In the figure mode the short circuit skips ChangeBoxToLine altogether.
    const bool lineAllowed = GetFunctionMode() == kFigureFunctionMode || CallBoolProcedure(u"ChangeBoxToLine");
    // A refusal by either check falls through to true, so the list still opens; past this point
    // only a True from BoxRangeCountCheck keeps it closed.
    if (lineAllowed && FigureMayStart()) return !CallBoolProcedure(u"BoxRangeCountCheck");
    return true;
}

void AddLineKindListMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetUpDrawingList(args, u"Lnstl"); }
void AddLineSizeListMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetUpDrawingList(args, u"Lnsiz"); }
void AddArrowListMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetUpDrawingList(args, u"Arstl"); }

void LineKindCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { CloseDrawingList(args, u"SetLineStyleInfo"); }
void LineSizeCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { CloseDrawingList(args, u"SetLineSizeInfo"); }
void ArrowCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { CloseDrawingList(args, u"SetArrowInfo"); }

void DrawingListOpenRequestProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto list = ObjectOf(*args.GetItem(0));
    result.SetBool(list && DrawingListMayOpen(*list) ? 1 : 0);
}

}  // namespace klib
