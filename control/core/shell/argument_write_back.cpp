// The out-arguments of the format objects' methods (see argument_write_back.h).

#include "control/core/shell/argument_write_back.h"

#include "common/runtime/value_kinds.h"

namespace vlk {

void WriteBackArgument(kelto::CMacroArgs& args, uint32_t index, kelto::CMacroValue& value) {
    kelto::CMacroValue* argument = index < args.GetCount() ? args.GetItemAt(index) : nullptr;
    // Only a by-reference argument has a variable to fill; on every early return value keeps its
    // payload.
    if (argument == nullptr || argument->GetType() != kelto::macro_type::kValueRef) return;
    kelto::CMacroValue* target = argument->GetValueRef();
    if (target == nullptr) return;
    // The tag is emptied right after the release, so the target never names a released payload
    // when the move begins.
    kelto::runtime::ReleasePayload(*target);
    target->SetTagWord(kelto::macro_tag::kEmpty);
    kelto::runtime::MoveValue(*target, value);
}

}  // namespace vlk
