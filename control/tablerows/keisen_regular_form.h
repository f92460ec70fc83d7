#pragma once
// The descriptors of the regular forms: a grid of rows and columns with optional header and
// footer rows and columns, each group of lines with its own attributes, and the segments that
// draw it from an origin.

#include <cstdint>

#include "control/tablerows/keisen_segment_list.h"

namespace vlk {

struct KeisenFormLine {
    int16_t Style = 1;
    uint32_t Color = 0;
    uint32_t Back = 0;
};

class CKeisenFormGrid {
public:
    virtual ~CKeisenFormGrid() = default;
    // In lines and cells.
    virtual int64_t Height() const { return int64_t{rows} * rowHeight; }
    virtual int64_t Width() const { return int64_t{columns} * columnWidth; }

    int32_t rows = 0;
    int32_t columns = 0;
    int32_t rowHeight = 0;
    int32_t columnWidth = 0;
    KeisenFormLine innerHorizontal;
    KeisenFormLine innerVertical;
    KeisenFormLine outerHorizontal;
    KeisenFormLine outerVertical;
};

class CKeisenFormMargins : public CKeisenFormGrid {
public:
    int64_t Height() const override { return CKeisenFormGrid::Height() + headerRows + footerRows; }
    int64_t Width() const override { return CKeisenFormGrid::Width() + headerWidth + footerWidth; }

    int32_t headerRows = 0;
    int32_t headerWidth = 0;
    int32_t footerRows = 0;
    int32_t footerWidth = 0;
    KeisenFormLine underHeader;
    KeisenFormLine rightOfHeader;
    KeisenFormLine aboveFooter;
    KeisenFormLine leftOfFooter;
};

class CKeisenRegularForm : public CKeisenFormMargins {
public:
    // Form 1-8 of lineCount lines and columnCount columns in colour across a line of
    // lineHalfCells half cells: column width (lineHalfCells - 2) / 2 / columnCount. Any other
    // form (or a column count below 1) leaves the descriptor empty.
    void Build(int32_t formId, int32_t lineCount, int32_t columnCount, uint32_t color, int32_t lineHalfCells);
    int32_t GetColumnWidth() const { return computedWidth_; }

private:
    int32_t computedWidth_ = 0;
};

// The segments of the form from origin (its top-left half point), every one with code 16.
// false when the form does not fit the 32-bit half grid or is higher than 4096 lines.
[[nodiscard]] bool BuildFormSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal,
                                     const CKeisenHalfPoint& origin, const CKeisenFormMargins& form);

}  // namespace vlk
