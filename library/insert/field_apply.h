#pragma once
// A field applied from the field dialogs' saved data: set on the first selected range (mode 0),
// the field of that range changed (mode 1), or the field at the cursor changed (any other mode),
// through the control's members of the kind, and recorded when a recording runs.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kSetFieldOnRange = 0;
inline constexpr int32_t kChangeFieldOfRange = 1;
inline constexpr int32_t kChangeFieldAtCursor = 2;

// The field of `kind` (1-6) from its dialog's data; another kind does nothing. Errors pass on.
void ApplyFieldOfKind(int32_t kind, int32_t mode);
// The kind "Field01" holds applied after the work place is dispelled; a failure is reported and
// the control's last error shown.
void ApplySelectedField(int32_t mode);

// SETFIELDSUB, SETCHARACTERFIELD, SETNUMERALFIELD, SETDATEFIELD, SETTIMEFIELD,
// SETPAGENUMBERFIELD (long: the mode).
void SetFieldSubProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetCharacterFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetNumeralFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetDateFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetTimeFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetPageNumberFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
