/*
 * Lays out a regular form and turns it into line segments. Build derives the row, column, header
 * and footer sizes and the line looks from a form number; BuildFormSegments reads them and adds
 * the horizontal and vertical lines to two lists. Sizes count lines and column units, while
 * segment coordinates count halves, hence the factor 2 throughout. Build has to come first, as the
 * segments depend on the sizes it stores.
 */
#include "control/tablerows/keisen_regular_form.h"

#include <limits>

namespace vlk {

namespace {

constexpr int16_t kSeparatorStyle = 3;
// The most lines a form may have: as many as the text is extended by at once.
constexpr int64_t kMostFormLines = 4096;

}  // namespace

void CKeisenRegularForm::Build(int32_t formId, int32_t lineCount, int32_t columnCount, uint32_t color,
                               int32_t lineHalfCells) {
    // A bad form number or column count leaves the object untouched.
    if (formId < 1 || formId > 8 || columnCount < 1) return;
    // Division rounds down, so leftover width stays unused at the end of the line. With 82 half
    // cells and 4 columns, 80 / 2 / 4 gives 10; with 8 half cells it gives 0, too narrow for any
    // column.
    const int32_t w = (lineHalfCells - 2) / 2 / columnCount;
    computedWidth_ = w;
    rowHeight = 1;
    columnWidth = w;
    // All eight lines start out alike, so the cases below set only what differs.
    for (KeisenFormLine* line : {&innerHorizontal, &innerVertical, &outerHorizontal, &outerVertical, &underHeader,
                                 &rightOfHeader, &aboveFooter, &leftOfFooter})
        *line = {1, color, 0};
    rows = lineCount;
    columns = columnCount;
    switch (formId) {
    case 2:
        columns = columnCount - 1;
        headerWidth = w;
        rightOfHeader.Style = kSeparatorStyle;
        break;
    case 3:
    case 5:
        rows = lineCount - 1;
        headerRows = 1;
        underHeader.Style = kSeparatorStyle;
        if (formId == 5) {
            outerHorizontal.Style = kSeparatorStyle;
            outerVertical.Style = kSeparatorStyle;
        }
        break;
    case 4:
        // The header row and column are taken out of the counts, not added to them: 5 lines and 4
        // columns leave 4 rows and 3 columns beside the header.
        rows = lineCount - 1;
        columns = columnCount - 1;
        headerRows = 1;
        headerWidth = w;
        underHeader.Style = kSeparatorStyle;
        rightOfHeader.Style = kSeparatorStyle;
        break;
    case 6:
        rows = lineCount - 1;
        columns = columnCount - 1;
        footerRows = 1;
        footerWidth = w;
        aboveFooter.Style = kSeparatorStyle;
        leftOfFooter.Style = kSeparatorStyle;
        break;
    case 7:
        rows = lineCount - 2;
        columns = columnCount - 2;
        headerRows = footerRows = 1;
        headerWidth = footerWidth = w;
        underHeader.Style = rightOfHeader.Style = aboveFooter.Style = leftOfFooter.Style = kSeparatorStyle;
        break;
    case 8:
        outerHorizontal.Back = 1;
        outerVertical.Back = 1;
        break;
    default:
        break;
    }
}

// Adds the form's lines from origin.y downwards; x starts at 1 whatever origin.x holds.
bool BuildFormSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal, const CKeisenHalfPoint& origin,
                       const CKeisenFormMargins& form) {
    const int64_t h = form.Height();
    const int64_t w = form.Width();
    // Computed in 64 bits so that the check below sees the true value before it is narrowed to 32
    // bits. On false neither list has been touched.
    const int64_t bottom = int64_t{origin.y} + 2 * h;
    const int64_t right = 2 * w + 1;
    if (h < 0 || w < 0 || h > kMostFormLines || bottom > std::numeric_limits<int32_t>::max() || right > std::numeric_limits<int32_t>::max())
        return false;
    const auto top = origin.y;
    const auto bottomY = static_cast<int32_t>(bottom);
    const auto rightX = static_cast<int32_t>(right);
    auto across = [&](int64_t y, const KeisenFormLine& line) {
        horizontal.Add({1, static_cast<int32_t>(y)}, {rightX, static_cast<int32_t>(y)}, line.Style, line.Color,
                       line.Back, kKeisenSegmentCodeLeft);
    };
    auto down = [&](int64_t x, const KeisenFormLine& line) {
        vertical.Add({static_cast<int32_t>(x), top}, {static_cast<int32_t>(x), bottomY}, line.Style, line.Color,
                     line.Back, kKeisenSegmentCodeLeft);
    };
    across(top, form.outerHorizontal);
    across(bottomY, form.outerHorizontal);
    down(1, form.outerVertical);
    down(rightX, form.outerVertical);
    if (form.headerRows > 0) across(int64_t{top} + 2 * int64_t{form.headerRows}, form.underHeader);
    if (form.headerWidth > 0) down(2 * int64_t{form.headerWidth} + 1, form.rightOfHeader);
    // Starts at 1 because the line at 0 is the top border or the header line, already drawn. With
    // top 10, one header row, row height 1 and 4 rows, the lines fall on 14, 16 and 18. A count of
    // 1 or less draws none.
    for (int32_t i = 1; i < form.rows; ++i)
        across(int64_t{top} + 2 * int64_t{form.headerRows} + 2 * int64_t{form.rowHeight} * i, form.innerHorizontal);
    for (int32_t i = 1; i < form.columns; ++i)
        down(2 * int64_t{form.headerWidth} + 1 + 2 * int64_t{form.columnWidth} * i, form.innerVertical);
    // Footer lines are measured back from the bottom and right borders: with a right border at 81
    // and a footer width of 10 the line stands at 61.
    if (form.footerRows > 0) across(bottom - 2 * int64_t{form.footerRows}, form.aboveFooter);
    if (form.footerWidth > 0) down(right - 2 * int64_t{form.footerWidth}, form.leftOfFooter);
    return true;
}

}  // namespace vlk
