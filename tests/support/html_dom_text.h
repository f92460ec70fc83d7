/*
 * Parses a page with gumbo and prints the tree depth first into one string. Dom keeps its own
 * stack instead of recursing: an entry pairs a node with the index of its next child, so an
 * element comes back to the top after each child. Its start tag is printed at index 0, its end tag
 * when no children are left. Escaped handles the text and the attribute values on the way.
 */
#pragma once
// The tree gumbo reads from a page, compactly, for tests: elements with their attributes (no
// end tags of void elements), texts without line feeds (with '<' and '&' escaped, so that only
// elements show as markup), comments.

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/modules/html/html_gumbo_tree.h"

namespace plat::html::testing {

// Quotes are escaped only in attribute values, which Dom puts between double quotes: a"b becomes
// a&quot;b there but stays as it is in text.
inline std::string Escaped(std::string_view text, bool attribute) {
    std::string out;
    for (const char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"' && attribute) out += "&quot;";
        else out += c;
    }
    return out;
}

inline std::string Dom(const std::u16string& page) {
    const auto tree = HtmlGumboTree::Parse(page);
    if (!tree) return "(no tree)";
    std::string out;
    std::vector<std::pair<const GumboNode*, unsigned>> stack{{tree->Root(), 0}};
    while (!stack.empty()) {
        // Both names refer into the stack's last entry, so neither may be used after a push or a
        // pop.
        auto& [node, next] = stack.back();
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
            std::string text = node->v.text.text;
            std::erase(text, '\n');
            out += Escaped(text, false);
            stack.pop_back();
            continue;
        }
        if (node->type == GUMBO_NODE_COMMENT) {
            out += "<!--" + std::string(node->v.text.text) + "-->";
            stack.pop_back();
            continue;
        }
        // Other node types, CDATA for one, print nothing, and their children are not visited.
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) {
            stack.pop_back();
            continue;
        }
        const GumboVector& children = node->type == GUMBO_NODE_ELEMENT ? node->v.element.children : node->v.document.children;
        const bool element = node->type == GUMBO_NODE_ELEMENT;
        const std::string name = element ? gumbo_normalized_tagname(node->v.element.tag) : "";
        // Gumbo gives an empty name for a tag it doesn't know.
        const std::string tag = element && name.empty() ? "unknown" : name;
        if (next == 0 && element) {
            out += "<" + tag;
            const GumboVector& attributes = node->v.element.attributes;
            for (unsigned i = 0; i < attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                out += std::string(" ") + attribute->name + "=\"" + Escaped(attribute->value, true) + "\"";
            }
            out += ">";
        }
        if (next < children.length) {
            // The index moves on before the push, which may reallocate the stack.
            const auto* child = static_cast<const GumboNode*>(children.data[next++]);
            stack.emplace_back(child, 0);
            continue;
        }
        static constexpr std::string_view kVoid[] = {"area", "base", "br", "embed", "hr", "img", "input", "link", "meta", "param"};
        if (element && std::find(std::begin(kVoid), std::end(kVoid), tag) == std::end(kVoid)) out += "</" + tag + ">";
        stack.pop_back();
    }
    return out;
}

}  // namespace plat::html::testing
