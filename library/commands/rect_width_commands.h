#pragma once
// The rectangle-width commands: the width of an evenly spaced run, a variable space or a field
// set by dragging a rectangle on screen (ChangeRect over the width manager the control's Edit
// object makes for the kind), or through the width dialog that the key of the drag opens, and the
// macro statement of the width set. The kinds by name, as the callers pass them: "均等割付" 1,
// "ｽﾍﾟｰｽ" 2, "ﾌｨｰﾙﾄﾞ" 3 (half-width katakana, compared as stored).

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The drag inside one undo group with the width grayout set; a failure releases both and shows
// the window's last error.
void ChangeRect(std::u16string_view kindName);
// The drag itself: the manager made, the key of the drag assigned, the wait; the width applied
// and recorded when the user confirmed, else query result 1. A name outside the kinds, or a
// control that makes no manager, ends it before the wait.
void ChangeRectSub(std::u16string_view kindName);
// The width dialog during the drag; its cancel ends the drag as a cancel.
void OpenRectSizeDialog(std::u16string_view dialogName);
// The statement of the width set for kind 1-3 (another kind records nothing).
void FieldMacroRecord(int32_t kind);

// CHANGERECT(kind name), CHANGERECTSUB(kind name), OPENRECTSIZEDIALOG(dialog name),
// SETEVENLYSPACINGWIDTH(), SETSPACEWIDTH(), SETFIELDWIDTH(), FIELDMACRORECORD(kind).
void ChangeRectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeRectSubProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenRectSizeDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetEvenlySpacingWidthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetSpaceWidthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetFieldWidthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FieldMacroRecordProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
