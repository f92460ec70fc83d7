#pragma once
// Which margin lines and crop marks a page draws: the page arrangement's kept sides,
// widened along the split edge of a paper holding two pages, turned into the margin
// painter's part bits.
//
// Kept sides are the page arrangement's bits (kKeepTop ... kKeepAll, page_arrangement.h).

#include <cstdint>

namespace vlk {

// The kept sides of one page of a paper split into two pages: split 2 (top and bottom halves)
// keeps the bottom of the first page and the top of the last, split 1 (left and right halves)
// the left of the first and the right of the last. Other splits change nothing.
int32_t KeptSidesOfSplitPage(int32_t kept, int32_t split, bool firstPage, bool lastPage);

// The margin painter's parts for the kept sides: margin sides when the margin line is shown,
// the two arms at each kept side's corners when the crop marks are.
int32_t PageLineParts(int32_t kept, bool marginLine, bool cropMarks);

}  // namespace vlk
