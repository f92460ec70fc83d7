#pragma once
// Bounds the nesting of a page before the tree builder sees it. The builder's work per tag
// grows with the depth of the open elements, so a page of a hundred thousand unclosed DIVs
// would take quadratic time. This pass runs over the page's tags once, in step with how the
// tokenizer reads them (comments, raw-text elements, quoted attribute values), and counts the
// elements that stay open until closed; a start tag that would open more than the limit is
// left out, with its end tag, so that deeper content flattens into its nearest kept ancestor.
// Elements that close themselves (void elements, P, LI, table parts and the like) are not
// counted, so a page of unclosed paragraphs or items keeps every tag.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::html {

inline constexpr size_t kMaxHtmlNesting = 200;

// The page with the start and end tags of elements nested deeper than maxNesting left out;
// the page itself when none is.
[[nodiscard]] std::string LimitHtmlNesting(std::string page, size_t maxNesting = kMaxHtmlNesting);

}  // namespace plat::html
