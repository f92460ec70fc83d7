/*
 * Joins the three blocks' texts, unchanged and unescaped, with fixed markup into a new string that
 * no longer depends on the blocks' buffers.
 */
#include "platform/modules/html/html_page_assembler.h"

#include <string_view>

namespace plat::html {
namespace {

std::optional<std::u16string_view> TextOf(const HtmlDataBlock& block) {
    // A null text with length 0 is an empty block, not an error; only a null text with a length
    // fails.
    if (block.text == nullptr) return block.length == 0 ? std::optional(std::u16string_view()) : std::nullopt;
    return std::u16string_view(block.text, block.length);
}

}  // namespace

std::optional<std::u16string> AssembleHtmlPage(const HtmlDataBlock& head, const HtmlDataBlock& bodyAttributes,
                                               const HtmlDataBlock& body) {
    const auto headText = TextOf(head), attributes = TextOf(bodyAttributes), bodyText = TextOf(body);
    if (!headText || !attributes || !bodyText) return std::nullopt;
    std::u16string page = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<HTML>\n<HEAD>\n";
    page.append(*headText);
    page.append(u"</HEAD>\n<BODY");
    // Nothing separates this from "<BODY", so the attribute text must bring its own leading space.
    page.append(*attributes);
    page.append(u">\n");
    page.append(*bodyText);
    page.append(u"</BODY>\n</HTML>\n");
    return page;
}

std::optional<std::u16string> AssembleHtmlPart(const HtmlDataBlock& body) {
    const auto text = TextOf(body);
    if (!text) return std::nullopt;
    return std::u16string(*text);
}

}  // namespace plat::html
