#pragma once
// The look-ups of pages and boxes that the line flow and the re-pagination make on the laid-out
// pages 0 to pageCount (set-up pages only): the box showing a line, an object by its key, the
// page root and the first main-text line of a page. None of them lays anything out.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CAAreaLayout;
class CALayoutManager;
class CALayoutObject;

namespace flow {

struct BoxOnPage {
    CALayoutObject* Box = nullptr;
    int32_t Page = -1;
};

// The first main-text line of a page as its record gives it; -1 without a set-up record.
int32_t PageFirstLine(const CALayoutManager& manager, int32_t page);
// The text box of the area that shows line n, searched from the last laid-out page back;
// {null, -1} when none does.
BoxOnPage FindBoxOfLine(const CALayoutManager& manager, const CAAreaLayout* area, int32_t n);
// The same on one page.
CALayoutObject* FindBoxOfLineOnPage(const CALayoutManager& manager, const CAAreaLayout* area, int32_t n,
                                    int32_t page);
// The first object of the page (first list, then main list) whose key equals key.
CALayoutObject* FindOnPage(const CALayoutManager& manager, int32_t page, const CALayoutKey& key);
// The first object of the page with the kind and number.
CALayoutObject* FindKindAndNumberOnPage(const CALayoutManager& manager, int32_t page, int32_t kind, int32_t number);
// The page root {1, 0, 0, 0, 0} of the page's main list; null when there is none.
CALayoutObject* PageRoot(const CALayoutManager& manager, int32_t page);

}  // namespace flow
}  // namespace vlk
