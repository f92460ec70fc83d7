#pragma once
// What the style sheet asks of the document's page layout before it takes a new document page
// layout as a change of its own: whether the pages can be laid out with it.

#include <cstdint>

namespace vlk {

struct CDocPageLayout;

class IDocPageLayoutCheck {
public:
    virtual ~IDocPageLayoutCheck() = default;
    // 1 when the layout may be taken, 0 when it must be refused.
    [[nodiscard]] virtual int32_t ApplyDocPageLayout(const CDocPageLayout& layout) = 0;
};

}  // namespace vlk
