#pragma once
// One page parsed by gumbo: the page as UTF-8 (its nesting bounded by LimitHtmlNesting), and
// the tree gumbo built over it. Everything gumbo allocates is tracked and freed together when
// the tree goes, so freeing never walks the tree (no recursion over a deep page).

#include <gumbo.h>

#include <memory>
#include <string>
#include <string_view>

namespace plat::html {

class HtmlGumboTree {
public:
    // The tree of a UTF-16 page (unpaired surrogates become U+FFFD); null when memory runs out.
    [[nodiscard]] static std::unique_ptr<HtmlGumboTree> Parse(std::u16string_view page);
    ~HtmlGumboTree();
    HtmlGumboTree(const HtmlGumboTree&) = delete;
    HtmlGumboTree& operator=(const HtmlGumboTree&) = delete;

    [[nodiscard]] const GumboNode* Root() const { return output_->root; }
    [[nodiscard]] const GumboOutput& Output() const { return *output_; }
    // The page as gumbo read it: what the tree's source positions count in.
    [[nodiscard]] std::string_view Source() const { return source_; }

private:
    class Allocations;
    HtmlGumboTree();

    std::string source_;
    std::unique_ptr<Allocations> allocations_;
    GumboOutput* output_ = nullptr;
};

}  // namespace plat::html
