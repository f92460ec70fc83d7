#pragma once
// What an area context needs of the page-layout manager: the page-layout style that lays out a
// given page. The layout (a higher subsystem) answers it through the document model; a
// document without a page-layout manager answers "none".

#include <cstdint>

namespace vlk {

class IPageStyleOfPage {
public:
    // The page-layout style number of page (0-based); 0 none.
    virtual int32_t GetPageStyleNumberOfPage(int32_t page) const = 0;

protected:
    ~IPageStyleOfPage() = default;
};

}  // namespace vlk
