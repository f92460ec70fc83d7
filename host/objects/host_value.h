#pragma once
// Small helpers of the host's member handlers: reading a string or object argument and writing a
// string result.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// Argument `index` converted to text (the empty string for an omitted argument).
std::u16string ArgumentText(const kelto::CMacroArgs& args, uint32_t index);
// The texts of the arguments from `first` on, each a line ending in a newline; omitted ones are
// passed over (a script's statements, one an argument).
std::u16string ArgumentLines(const kelto::CMacroArgs& args, uint32_t first);
// Argument `index` as an object; the type-mismatch error when it holds none.
plat::ComPtr<kelto::CDispatchPart> ObjectArgument(const kelto::CMacroArgs& args, uint32_t index);
void SetResultText(kelto::CMacroValue& result, std::u16string_view text);
// The item argument 0 of a collection's Item names: the one `findByName` answers for a text, else
// the one at that position from 1; null when there is none.
kelto::CDispatchPart* NamedOrNumberedItem(kelto::CMacroArgs& args,
                                          const std::vector<plat::ComPtr<kelto::CDispatchPart>>& items,
                                          const std::function<kelto::CDispatchPart*(std::u16string_view)>& findByName);

}  // namespace khost
