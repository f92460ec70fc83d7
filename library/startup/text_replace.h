#pragma once
// Finding and replacing every occurrence of a text in another, as the menu and caption helpers
// use them (a menu shows "&&" for each ampersand).

#include <cstdint>
#include <string>
#include <string_view>

namespace klib {

// The 0-based position of the first `search` in `text` at or after `start`; -1 when there is
// none, when `start` is negative, or when `text` is shorter than `search` from `start` on.
int32_t FindTextFrom(std::u16string_view text, std::u16string_view search, int32_t start);

// Replaces every occurrence of `search` in `subject`, from the left, by `replacement`; the search
// goes on behind each inserted text, so a replacement holding `search` is not replaced again.
// An empty `search` changes nothing.
void ReplaceAllText(std::u16string& subject, std::u16string_view replacement, std::u16string_view search);

}  // namespace klib
