#pragma once
// The code set an HTML page is written in, from its bytes: a byte-order mark, else the charset
// that a META element of the page's first 1024 bytes declares, else UTF-8 when the bytes are
// valid UTF-8 holding a character beyond ASCII, else code page 932 (what pages without a
// declaration written here have always been read as).

#include <string_view>

#include "platform/text/text_code_set.h"

namespace plat {

[[nodiscard]] TextCodeSet SniffHtmlCodeSet(std::string_view bytes);

// The code set of a charset label as pages write it ("utf-8", "Shift_JIS", "x-sjis",
// "EUC-JP", "ISO-2022-JP", "UTF-16", ... without regard to ASCII case); none for others.
[[nodiscard]] std::optional<TextCodeSet> TextCodeSetOfCharsetLabel(std::string_view label);

}  // namespace plat
