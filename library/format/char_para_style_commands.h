#pragma once
// The character and paragraph style command: the style dialog "文段01" picks a style and puts it
// on ranges the user marks (SUBCHARPARASTYLE), its detail dialog "文段02" creates or changes
// style formats; a repeat puts the style of the last confirmed dialog again without the
// dialogs. The dialogs run inside one undo group with the window neutral.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The detail step's message code after which the style dialog's saved data is repaired.
inline constexpr int32_t kStyleDetailRepairCode = 0x0103000A;

// Repeat 0 shows the style dialog; any other value puts the saved style at once.
void SetCharParaStyle(std::u16string_view commandName, int32_t repeat);
// The detail dialog until it is confirmed, sent back or left: confirmed, its values define the
// style (`detailError` the answer, 0 success); sent back, `detailResult` 0 and nothing else;
// left, `styleResult` 0 (the command ends without a style).
void RunStyleDetailDialog(int32_t& styleResult, int32_t& detailResult, int32_t& detailError);
// Asks for the ranges (paragraphs for a paragraph style) and puts the named style on them. A
// name with no character or paragraph style changes nothing. The window is modal meanwhile, and
// with no range count given the range keys are on at once.
void SubCharParaStyle(std::u16string_view name, int32_t rangeCount);

// SETCHARPARASTYLE(command name, repeat), SUBCHARPARASTYLE(name, range count).
void SetCharParaStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SubCharParaStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
