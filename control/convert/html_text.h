#pragma once
// Plain text in and out of HTML: the paragraphs of a page taken out of its markup, and a page
// written from paragraphs.
//
// The reader skips tags, comments, declarations and the content of head, script, style and
// title; block elements (p, div, br, li, tr, headings, table, blockquote, pre, hr, ...) end a
// paragraph; white space collapses to one space outside pre; character references (the named
// ones of XML and HTML's nbsp, copy, reg, and numeric ones) are decoded, anything else that
// starts with '&' stays text. It reads in one pass: a tag that never closes is text.

#include <string>
#include <string_view>

namespace vlk {

// The paragraphs of the page, each ended by 10.
[[nodiscard]] std::u16string ExtractHtmlParagraphs(std::u16string_view markup);

// A page of the paragraphs of text (ended by 10, or 12 for a page break; a final paragraph
// without an end counts too) with the title, in code page 932 with a charset declaration;
// characters without a code page 932 form and the markup characters are written as character
// references.
[[nodiscard]] std::string HtmlOfParagraphs(std::u16string_view text, std::u16string_view title);

}  // namespace vlk
