#pragma once
// The link dialogs' file names and link items shortened to a field's width in pixels, measured as
// the host's "StringPixelSize" measures them. A text that fits is returned as it is. A wider
// path becomes its drive, "\...\" and its file part; a wider item its first 8 bytes (code page
// 932, never half a double-byte character) and "...". Either is measured again and, when still
// wider than the field, cut at its end until it fits.
//
// LINKSHORTENEDNAME(path, width) -> string; LINKSHORTENEDITEM(item, width) -> string.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

std::u16string ShortenedLinkName(std::u16string_view path, int32_t width);
std::u16string ShortenedLinkItem(std::u16string_view item, int32_t width);
// The longest start of `text` that takes at most `bytes` bytes in code page 932.
std::u16string LeadingBytes(std::u16string_view text, size_t bytes);

void LinkShortenedNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LinkShortenedItemProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
