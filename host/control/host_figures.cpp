// What a user draws in the drawing control of a control's figure mode.

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frameobjects/frame_controller.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
#include "platform/modules/figures/figure_library.h"
#include "platform/objects/drawing_control.h"
#include "platform/util/saturate.h"

namespace khost {

namespace {

// A position of the page (hundredths of a millimetre) in the figure library's units.
int32_t LibraryUnits(int32_t units) { return plat::SaturateInt32(static_cast<int64_t>(units) * 2 / 5 - 16384); }

// The drawing control of a container's figure mode, or null.
plat::objects::CDrawingControl* DrawingControlOf(CControlContainer* container) {
    // Each step from the control to its model, frame controller and current holder may find
    // nothing; null then runs through the rest of the chain, so callers test just the final
    // pointer.
    vlk::CDocumentModel* model =
        container != nullptr && container->Control() != nullptr ? vlk::GetDocumentModel(*container->Control()) : nullptr;
    vlk::CFrameController* frames = model != nullptr ? model->GetFrameController() : nullptr;
    vlk::CDrawingCtrlHolder* holder = frames != nullptr ? frames->GetFigureEditor().GetCurrentHolder() : nullptr;
    return holder != nullptr ? plat::objects::CDrawingControl::FromUnknown(holder->GetDispatch()) : nullptr;
}

}  // namespace

// Takes the type, four positions and optionally a control number; without the number it means the
// control with the input focus, or else the last one.
void CHostObject::DrawFigure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t type = args.GetItem(0)->ToLong();
    // LibraryUnits takes two fifths and shifts by 16384: 0 becomes -16384, 1000 becomes 400 -
    // 16384 = -15984, and 40960 becomes 0.
    const plat::FigureRegion region{LibraryUnits(args.GetItem(1)->ToLong()), LibraryUnits(args.GetItem(2)->ToLong()),
                                    LibraryUnits(args.GetItem(3)->ToLong()), LibraryUnits(args.GetItem(4)->ToLong())};
    auto* control = DrawingControlOf(args.GetCount() > 5 ? ControlNumbered(args.GetItem(5)->ToLong()) : InputTarget());
    // The type has to fit the uint8_t of the cast below, and 0 is refused too; the script gets -1
    // before anything is drawn.
    if (control == nullptr || type < 1 || type > 255) {
        result.SetLong(-1);
        return;
    }
    result.SetLong(control->DrawFigure(static_cast<uint8_t>(type), region));
}

void CHostObject::SelectFigure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t number = args.GetItem(0)->ToLong();
    auto* control = DrawingControlOf(args.GetCount() > 1 ? ControlNumbered(args.GetItem(1)->ToLong()) : InputTarget());
    if (control == nullptr) {
        result.SetLong(0);
        return;
    }
    const int32_t numbers[] = {number};
    control->SelectFigures(numbers);
    // The count is read back after the call, so it tells what is really selected; 0 also stands
    // for a missing drawing control.
    result.SetLong(static_cast<int32_t>(control->Selection().size()));
}

}  // namespace khost
