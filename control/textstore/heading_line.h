#pragma once
// Whether a paragraph's text starts as a heading (a bullet, a numbered mark such as "第1章 " or
// "（3）", or a number followed by a space or a closing mark); the summary and search objects
// use it to find the headings of a document.

#include <cstddef>
#include <string_view>

namespace vlk {

// The text from start on, after spaces (U+0020, U+3000, tab), starts as a heading. A start past
// the text's end is no heading.
bool IsHeadingLine(std::u16string_view text, size_t start);

}  // namespace vlk
