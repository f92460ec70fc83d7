#pragma once
// The page the parser's writer entries put together from the model's three blocks
// (html_model_maker.h): a document type, the head's elements, the BODY with its attributes and
// the body's markup. A block's text is taken by its length.

#include <optional>
#include <string>

#include "platform/modules/html/html_model_records.h"

namespace plat::html {

// The whole page (HP_MakeHtmlEx); nullopt when a block's text is missing while it has a length.
[[nodiscard]] std::optional<std::u16string> AssembleHtmlPage(const HtmlDataBlock& head, const HtmlDataBlock& bodyAttributes,
                                                             const HtmlDataBlock& body);
// The body's markup alone (HP_MakePartHtml).
[[nodiscard]] std::optional<std::u16string> AssembleHtmlPart(const HtmlDataBlock& body);

}  // namespace plat::html
