/*
 * Gives scripts a debugger that has always finished its run: the collection makes its one dialog
 * when it is constructed and hands out that same object on each successful lookup. A project put
 * on the dialog is therefore still there when a script looks the dialog up again. The reported
 * state is fixed and does not depend on the project.
 */
#include "host/objects/debug_dialogs_object.h"

#include <string>

#include "common/runtime/engine_error.h"
#include "common/runtime/macro_array.h"
#include "host/objects/host_value.h"
#include "host/objects/macro_engine_state.h"
#include "platform/util/ascii_case.h"

namespace khost {
namespace {

constexpr int32_t kRunEnded = 0;

}  // namespace

void CDebugDialogObject::GetDebugState(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.MakeArray();
    kelto::MacroArray& state = *result.GetArray();
    // The slots are written through a reference into the result's own array, so nothing has to be
    // copied back.
    state.Slot(kelto::MacroArray::Key{std::u16string(u"state")}).SetLong(kRunEnded);
    state.Slot(kelto::MacroArray::Key{std::u16string(u"object")}).MarkEmpty();
    state.Slot(kelto::MacroArray::Key{std::u16string(u"line")}).SetLong(0);
    state.Slot(kelto::MacroArray::Key{std::u16string(u"column")}).SetLong(0);
}

void CDebugDialogObject::GetCurrentProject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (project_) {
        result.SetObject(project_.Get(), kelto::macro_ref::kAddRef);
    } else {
        result.SetNothing(kelto::macro_type::kObject);
    }
}

void CDebugDialogObject::PutCurrentProject(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetPutValue());
    // Anything but a non-null object empties the project, so putting Nothing releases the one held
    // before.
    project_ = value.GetType() == kelto::macro_type::kObject && value.GetObject() != nullptr
                   ? kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()))
                   : plat::ComPtr<kelto::CDispatchPart>();
}

CDebugDialogsObject::CDebugDialogsObject() : main_(kelto::AdoptDispatch(new CDebugDialogObject)) {}

void CDebugDialogsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    // ASCII case is ignored, so dbg_main finds the dialog too.
    if (!plat::EqualsNoCaseAscii(std::u16string_view(name), std::u16string_view(u"DBG_Main"))) {
        TheMacroEngineState().Raise(kelto::kSearchErrorName, engine_code::kNotFound, u"no debugger dialog " + name);
    }
    result.SetObject(main_.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace khost
