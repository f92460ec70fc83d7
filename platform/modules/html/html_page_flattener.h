#pragma once
// The page's tree laid out as the parser's three data blocks (html_model_records.h): the head's
// elements, the body's attributes, and the body as text with its elements as events over it
// (html_tag_stream.h). The rule file's lists (html_parser_rules.h) say which element does what.
//
// The body text:
// - A block element's paragraphs stand apart: the paragraph before it ends (unit 10) at its
//   start, its last paragraph ends at its end; empty blocks leave no empty paragraph. A table
//   cell's text always ends with a paragraph end, an empty cell's too; nested tables flatten
//   into their cell's text. A BR is a paragraph end. Inside PRE every line ends a paragraph and
//   white space stays as written.
// - Elsewhere white space collapses: a run of spaces, tabs and line ends is one space, none at
//   a paragraph's start or end; a run that holds a line end between two full-width characters
//   (Japanese text broken over source lines) is left out.
// - A solid stands as one kSolidUnit; a U+FFFC of the page's own text becomes U+FFFD, and
//   control characters other than tab are left out, so the text holds no unit the document
//   would read as its own mark.
// - Character references are decoded; scripts are kept as text, never run.
// The text has at most the page's length plus one unit per element and paragraph.

#include <cstdint>
#include <string>

#include "platform/modules/html/html_gumbo_tree.h"
#include "platform/modules/html/html_parser_rules.h"
#include "platform/modules/html/html_tag_stream.h"

namespace plat::html {

// An attribute value longer than this is cut there.
inline constexpr size_t kMaxHtmlAttributeUnits = size_t{1} << 20;

struct FlattenedHtmlPage {
    HtmlTagStream head;
    HtmlTagStream bodyAttributes;
    std::u16string bodyText;
    HtmlTagStream body;
};

// Throws std::bad_alloc when memory runs out.
[[nodiscard]] FlattenedHtmlPage FlattenHtmlPage(const HtmlGumboTree& tree, const HtmlParserRules& rules);

// 0 when the page holds no element that the tree builder knows as an HTML element (and no
// document type), kHtmlTypeFrameSet when a FRAMESET stands in place of the BODY, else
// kHtmlTypePage.
[[nodiscard]] int32_t ClassifyHtmlPage(const HtmlGumboTree& tree);

}  // namespace plat::html
