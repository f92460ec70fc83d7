#pragma once
// A path fitted to a pixel width for display: the first component, "..." and as many whole
// trailing components as fit (FILERGETSHORTENEDFULLNAME for the file dialogs), and the quoted
// form the folder lists' questions show.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Leaves a path that fits in `width` pixels (or that the document utility splits into no
// components) as it is; else the first component, "...", the separator and the trailing
// components that fit, or, when not even the last one fits, the longest end of the path that
// does.
void ShortenPathByComponents(std::u16string& text, int32_t width);

// A text with a separator (the document utility's `CheckExistSeparator`) shortened by its
// components, any other cut at its end with "..."; either way enclosed in "'".
void ShortenQuotedPath(std::u16string& text, int32_t width);

// FILERGETSHORTENEDFULLNAME(path, width): the path shortened to the width, every "&" doubled.
void FilerGetShortenedFullNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
