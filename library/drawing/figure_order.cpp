/*
 * Changes the stacking order of the figures selected in the drawing object, or deletes them, on
 * behalf of two macro procedures. Both obtain the selection as a range object, call one named
 * method on it and pass the answer to ShowRefusal. The stacking procedure first runs its checks
 * and switches the figure mode; a failed check ends it before that switch.
 */
#include "library/drawing/figure_order.h"

#include <cstdint>
#include <iterator>

#include "common/runtime/macro_error.h"
#include "library/commands/help_ids.h"
#include "library/commands/host_calls.h"
#include "library/drawing/drawing_guidance.h"
#include "library/drawing/drawing_members.h"
#include "library/drawing/drawing_mode_procedures.h"
#include "library/drawing/drawing_modes.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

constexpr int32_t kNothingSelectedGuidance = 0x01031964;
constexpr int32_t kFigureSelectButton = 433;
constexpr int32_t kOrderErrorButtons = 100;

struct OverlapRow {
    const char16_t* name;
    const char16_t* method;
};

// A row's position is the macro's index minus one, so index 3 picks BringInFrontOfText; reordering
// the rows would change what existing macros do.
constexpr OverlapRow kOverlapRows[] = {
    {u"図形上下(最も前面)", u"BringToFront"},
    {u"図形上下(最も背面)", u"SendToBack"},
    {u"図形上下(文字の前面)", u"BringInFrontOfText"},
    {u"図形上下(文字の背面)", u"SendBehindText"},
};

// A method of the selection that answered 0: the window's last error shown, if it has one.
void ShowRefusal(int32_t answer) {
    // Any non-zero answer counts as success.
    if (answer != 0) return;
    const int32_t error = LongOnGlobal(u"Window", u"LastError");
    if (error != 0) static_cast<void>(ShowErrorByCode(error, nullptr, kOrderErrorButtons, 0));
}

}  // namespace

void FigureOverlapProcedure(CMacroArgs& args, CMacroValue&) {
    const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Tested before the table is read, because index - 1 is used below without another check.
    if (index < 1 || index > static_cast<int32_t>(std::size(kOverlapRows))) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    const OverlapRow& row = kOverlapRows[index - 1];
    if (!FigureStartCheck()) return;
    kelto::CDispatchPart& drawing = RequiredDrawObject();
    if (CallDrawingMethod(drawing, u"GetEditMode") != kSelectionEditMode) ClearHelpId();
    if (!CallBoolProcedure(u"RangeCountCheck")) return;
    CallProcedure(u"ChangeFigMode", nullptr, kelto::CMacroArgSpec().SetLong(kFigureSelectButton));
    const auto range = SelectedFigures(drawing);
    DisplayDrawingGuidance(row.name);
    ShowRefusal(CallDrawingMethod(*range, row.method));
}

void FigureDeleteProcedure(CMacroArgs&, CMacroValue&) {
    const auto range = SelectedFigures(RequiredDrawObject());
    // An empty selection ends with guidance, not with a macro error.
    if (!HasSelectedFigures(*range)) {
        ShowGuidanceByCode(kNothingSelectedGuidance, nullptr);
        return;
    }
    ShowRefusal(CallDrawingMethod(*range, u"Delete"));
}

}  // namespace klib
