#include "platform/modules/html/html_gumbo_tree.h"

#include <cstdlib>
#include <new>

#include "platform/modules/html/html_nesting_limiter.h"
#include "platform/util/utf16_string.h"

namespace plat::html {

// Every block gumbo holds, in a doubly linked list ahead of the block itself, so that a block
// freed by gumbo leaves the list at once and what remains is freed in one walk.
class HtmlGumboTree::Allocations {
public:
    Allocations() { head_.previous = head_.next = &head_; }
    ~Allocations() {
        for (Header* block = head_.next; block != &head_;) {
            Header* next = block->next;
            std::free(block);
            block = next;
        }
    }
    Allocations(const Allocations&) = delete;
    Allocations& operator=(const Allocations&) = delete;

    static void* Allocate(void* self, size_t size) {
        auto* allocations = static_cast<Allocations*>(self);
        auto* block = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        // gumbo does not check its allocations: running out of memory here cannot be reported.
        if (!block) std::abort();
        block->previous = &allocations->head_;
        block->next = allocations->head_.next;
        block->next->previous = block;
        allocations->head_.next = block;
        return block + 1;
    }
    static void Free(void*, void* pointer) {
        if (!pointer) return;
        Header* block = static_cast<Header*>(pointer) - 1;
        block->previous->next = block->next;
        block->next->previous = block->previous;
        std::free(block);
    }

private:
    struct alignas(std::max_align_t) Header {
        Header* previous;
        Header* next;
    };
    Header head_{};
};

HtmlGumboTree::HtmlGumboTree() = default;

HtmlGumboTree::~HtmlGumboTree() = default;

std::unique_ptr<HtmlGumboTree> HtmlGumboTree::Parse(std::u16string_view page) {
    try {
        std::unique_ptr<HtmlGumboTree> tree(new HtmlGumboTree());
        tree->source_ = LimitHtmlNesting(Utf16ToUtf8(page));
        tree->allocations_ = std::make_unique<Allocations>();
        GumboOptions options = kGumboDefaultOptions;
        options.allocator = &Allocations::Allocate;
        options.deallocator = &Allocations::Free;
        options.userdata = tree->allocations_.get();
        options.max_errors = 0;  // the errors are not read
        tree->output_ = gumbo_parse_with_options(&options, tree->source_.data(), tree->source_.size());
        return tree;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace plat::html
