#pragma once
// What the search asks of the layout about a span the matcher found in a scan window: whether
// it may be taken (both ends on laid-out lines of shown paragraphs, the end not in a cell's
// unshown tail), where a found start lies on a line, and the page place a found position is
// reported at.

#include <cstdint>

namespace vlk {

class CParaCursor;
class CTextScanWindow;

// The answers of CheckMatchSpan; the matcher takes a span only on kSpanTaken.
enum FoundSpanCode : int32_t {
    kSpanReversed = -2,      // the end lies before the start
    kSpanTaken = 0,
    kSpanEndNotLaidOut = 1,  // the end lies on no line, or a page break lies in a ruled-line span
    kSpanStartNotLaidOut = 2,
    kSpanEndInCellTail = 2,  // the end lies in a cell's text that its row line does not show
    kSpanStartHidden = 3,    // the start's paragraph is not shown
    kSpanEndHidden = 4,      // the end's paragraph is not shown
};

// The page place of a position: the page of its paragraph, the paragraph counted from the page's
// first one, and the line (item) of the paragraph that holds it.
struct FoundPlace {
    int32_t page = -1;
    int32_t paragraphInPage = -1;
    int32_t line = -1;
};

class CFoundSpan {
public:
    // Over the cursor of the scanned text (it is moved) and the scan window of its search.
    CFoundSpan(CParaCursor& cursor, CTextScanWindow& window) : cursor_(cursor), window_(window) {}

    // The span [start, end] of character indexes, as FoundSpanCode says. The start of a
    // paragraph always lies on its first line.
    int32_t CheckMatchSpan(int32_t start, int32_t end);
    // From the position on, element by element (an item whole), the first position on a line;
    // the text's last unit at most.
    int32_t SkipToLaidOutPos(int32_t position);
    // The page place of the position: 1, or 0 (the place unset) when it has no paragraph.
    [[nodiscard]] int GetPagePosition(int32_t position, FoundPlace& place);

private:
    // The line (item) of the paragraph that holds the position, the cursor made current on it;
    // -1 when it has no paragraph or lies on no line.
    int32_t LineOf(int32_t position, int32_t& paragraph);

    CParaCursor& cursor_;
    CTextScanWindow& window_;
};

}  // namespace vlk
