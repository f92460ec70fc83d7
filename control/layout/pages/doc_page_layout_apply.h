#pragma once
// The page layout's answer to a new document page layout: the pages can be laid out with it
// when its paper less its margins leaves room for a line of at least one character, and every
// ruled-table row that its grid touches still fits (the rows then re-fitted to it).

#include <cstdint>

#include "control/styles/doc_page_layout_check.h"

namespace vlk {

class CALayoutManager;

class CLayoutPageCheck final : public IDocPageLayoutCheck {
public:
    explicit CLayoutPageCheck(CALayoutManager& manager) : manager_(manager) {}

    // 1 when the pages can be laid out with the layout, 0 when the change must be refused.
    [[nodiscard]] int32_t ApplyDocPageLayout(const CDocPageLayout& layout) override;

private:
    CALayoutManager& manager_;
};

}  // namespace vlk
