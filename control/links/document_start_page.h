#pragma once
// The number the document's first page shows: the start page number of the document's page
// layout, 1 when it has none.

#include <cstdint>

namespace vlk {

class CVireonControl;

int32_t DocumentStartPageNumber(const CVireonControl* control);

}  // namespace vlk
