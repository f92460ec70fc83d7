/*
 * Derives text area and line capacity from a page layout. Both extents are worked out in 64 bits
 * and narrowed by saturation only when stored, so large layout values do not wrap.
 */
#include "control/html/html_page_metrics.h"

#include "control/styles/doc_page_layout.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr uint8_t kSplitLeftRight = 1;
constexpr uint8_t kSplitTopBottom = 2;
constexpr uint8_t kVerticalFlow = 1;
constexpr uint8_t kCountBySize = 1;

int64_t Extent(int32_t paper, int32_t nearMargin, int32_t farMargin, int32_t gap, bool split) {
    // A split page takes the near margin twice and ignores the far one: paper 21000, near margin
    // 1000 and gap 1000 give (21000 - 2000 - 1000) / 2 = 9000.
    if (split) return (int64_t{paper} - 2 * int64_t{nearMargin} - gap) / 2;
    return int64_t{paper} - nearMargin - farMargin;
}

}  // namespace

HtmlPageMetrics PageTextMetrics(const CDocPageLayout* layout) {
    HtmlPageMetrics metrics;
    if (layout == nullptr) return metrics;
    const int64_t width = Extent(layout->PaperWidth, layout->LeftMargin, layout->RightMargin, layout->CenterMargin,
                                 layout->DoublePrint == kSplitLeftRight);
    const int64_t height = Extent(layout->PaperHeight, layout->TopMargin, layout->BottomMargin, layout->CenterMargin,
                                  layout->DoublePrint == kSplitTopBottom);
    metrics.textWidth = plat::SaturateInt32(width);
    metrics.textHeight = plat::SaturateInt32(height);
    const CDocBodyFormat& body = layout->Body;
    if (body.ColumnType == kCountBySize) {
        const int64_t size = body.CharSize;
        // Relative spacing is in 2048ths of the size: size 400 with spacing 512 advances 200 + 100
        // = 300. Negative spacing can bring the advance to 0 or below, hence the guard before the
        // division.
        const int64_t advance = body.CharSpaceMode != 0 ? size / 2 + body.CharSpace : size / 2 + size * body.CharSpace / 2048;
        const int64_t line = layout->TextFlow == kVerticalFlow ? height : width;
        metrics.charsPerLine = advance > 0 ? plat::SaturateInt32(line / advance) : 0;
    } else {
        metrics.charsPerLine = body.CharCount;
    }
    return metrics;
}

}  // namespace vlk
