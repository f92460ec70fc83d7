#pragma once
// The automatic title of an untitled document: the first of its first five lines that holds
// more than spaces and tabs, with every space (half- and full-width) and tab taken out.

#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The text without any U+0020, U+3000 or U+0009, wherever they stand.
std::u16string StripCommentSpaces(std::u16string_view text);

// FILERGETAUTOCOMMENT(): the proposed title, empty without a window or a line that gives one.
// The scan selects line by line through the host's "Cursor" and "Ranges"; the cursor position,
// the window's redraw, the range mode, the function mode and the grayout state are put back on
// every way out.
void FilerGetAutoComment(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
