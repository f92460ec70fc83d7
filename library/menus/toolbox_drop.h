#pragma once
// A button dropped onto a toolbar while the toolbox is customised, and a dragged button about to
// be deleted. A dropped button that shows only its icon (a command button whose toolbox data has
// "T" 1, or a macro button), dropped from an existing place, gets a copy of its icon in the
// user's icon table under the name "USR_<n>"; any other dropped button keeps its icon. Either
// way the drop is remembered (the drop flag and the drop object) for the deletion that follows,
// which hands the deleted button's icon name to the dropped one and frees the copy's name.
// A button argument that holds no object changes nothing.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TBX_DOAFTERDROP(button, unused); TBX_ONBFDRGDEL(button, unused).
void TbxDoAfterDropProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxOnBeforeDragDeleteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
