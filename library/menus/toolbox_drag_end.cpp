#include "library/menus/toolbox_drag_end.h"

#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_state.h"

namespace klib {

void TbxDoDragEndProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The drop flag is the toolbox display's; it is set by name.
    CallProcedure(u"TBX_SETFDROP", nullptr, kelto::CMacroArgSpec().SetBool(0));
    TheToolboxState().modifyFlag = 1;
    InitTBXCtrlTable();
}

}  // namespace klib
