#pragma once
// Moving, copying and clipping the contents of ranges: the chosen ranges are cut or copied to
// the clipboard and, for a move or a copy, pasted at the place the user then points at. A move
// or copy the user cancels at the destination is taken back with the source document's
// internal undo, so the document stays as it was and its ranges stay chosen. Ruled-line data on
// the clipboard makes the destination wait an overwrite (key mode 704, "上書" in "FUNC2_1").

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// `kind`: 1 cut, 2 copy.
void MoveContents(std::u16string_view commandName, int32_t unit, int32_t kind);
void CopyContents(std::u16string_view commandName, int32_t unit, int32_t kind);
void ClipContents(std::u16string_view commandName, int32_t unit, int32_t kind);

// MOVECONTENTS, COPYCONTENTS, CLIPCONTENTS (command name, range unit, kind).
void MoveContentsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CopyContentsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ClipContentsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
