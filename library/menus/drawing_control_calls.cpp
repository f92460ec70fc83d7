/*
 * Carries the drawing handlers' questions and list results to KeltoStatus and to macro procedures
 * called by name.
 */
#include "library/menus/drawing_control_calls.h"

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/procedure_call.h"
#include "library/menus/command_by_name.h"
#include "library/startup/command_library_cache.h"

namespace klib {

int32_t DrawingControlStatus(kelto::CDispatchPart& control) {
    kelto::CMacroValue value;
    ReadMember(control, u"Name", value);
    kelto::CMacroString name;
    // The member may come back as a reference, so it is dereferenced before it is turned into the
    // name that KeltoStatus is asked about.
    kelto::Dereferenced(value).ToString(name);
    return GrayoutStatusOfName(*RequiredGlobal(u"KeltoStatus"), name);
}

void UseDrawingLibrary() { LoadDrawCommandLibraryOnce(); }

bool FigureMayStart() { return CallBoolProcedure(u"FIGURESTARTCHECK"); }

void RunDrawingListProcedure(const char16_t* name, int32_t index, bool flag) {
    CallProcedure(name, nullptr, kelto::CMacroArgSpec().SetLong(index), kelto::CMacroArgSpec().SetBool(flag ? 1 : 0));
}

}  // namespace klib
