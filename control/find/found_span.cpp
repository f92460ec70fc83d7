#include "control/find/found_span.h"

#include <algorithm>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/find/text_scan_window.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

namespace {

constexpr char16_t kPageBreak = 12;

}  // namespace

int32_t CFoundSpan::LineOf(int32_t position, int32_t& paragraph) {
    paragraph = position >= 0 ? cursor_.SeekCharIndex(position) : -1;
    if (paragraph < 0) return -1;
    if (position == cursor_.GetParaStart()) return 0;
    return cursor_.FindLine(position, false, false);
}

int32_t CFoundSpan::CheckMatchSpan(int32_t start, int32_t end) {
    if (end < start) return kSpanReversed;
    int32_t startParagraph = -1;
    if (LineOf(start, startParagraph) < 0) return kSpanStartNotLaidOut;
    if (cursor_.IsParaShown(startParagraph) == 0) return kSpanStartHidden;
    int32_t endParagraph = -1;
    if (LineOf(end, endParagraph) < 0) return kSpanEndNotLaidOut;
    if (cursor_.IsParaShown(endParagraph) == 0) return kSpanEndHidden;
    // A span that ends in a ruled-line paragraph may neither end in text that the row line does
    // not show (a cell's tail) nor run over a page break.
    if (cursor_.IsKeisenPara() != 0) {
        CAAreaLayout* area = cursor_.GetAreaLayoutOf(endParagraph);
        if (area != nullptr && area->CellsAt(endParagraph).IsInCellPadding(endParagraph, end) != 0) {
            return kSpanEndInCellTail;
        }
        std::vector<char16_t> units;
        std::vector<int32_t> positions;
        window_.ExtractPlainText(start, end, units, positions);
        for (size_t at = 0; at < units.size(); ++at) {
            char16_t unit = 0;
            if (cursor_.ReadChars(positions[at], 1, &unit) == 1 && unit == kPageBreak) return kSpanEndNotLaidOut;
        }
    }
    return kSpanTaken;
}

int32_t CFoundSpan::SkipToLaidOutPos(int32_t position) {
    const int32_t last = window_.EndLimit();
    int32_t paragraph = -1;
    // Every step moves on by at least one unit: the walk ends at the text's last unit.
    for (int32_t p = std::max(position, 0); p < last; p = window_.NextElementStart(p)) {
        if (LineOf(p, paragraph) >= 0) return p;
    }
    return last;
}

int CFoundSpan::GetPagePosition(int32_t position, FoundPlace& place) {
    int32_t paragraph = -1;
    const int32_t line = LineOf(position, paragraph);
    if (paragraph < 0) return 0;
    place.line = line;
    place.page = cursor_.GetCurParaPage();
    const int32_t first = place.page >= 0 ? cursor_.FirstParaOfPage(place.page) : -1;
    place.paragraphInPage = first >= 0 ? paragraph - first : -1;
    return 1;
}

}  // namespace vlk
