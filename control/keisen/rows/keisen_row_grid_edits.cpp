/*
 * Writes a row's text through an aligner in a fixed order: bind the row, align it to the column
 * ranges, finish.
 */
#include "control/keisen/rows/keisen_line_grid.h"
#include "control/keisen/rows/keisen_text_aligner.h"

namespace vlk {

bool CKeisenLineGrid::WriteRowWithAligner(CKeisenTextAligner& aligner, std::vector<KeisenColumnRange>& ranges) {
    changedBits_ = 0;
    // A failed step skips Finish and leaves changedBits_ at 0.
    if (aligner.BindRow(row_, count_, false) && aligner.AlignToRanges(ranges)) {
        aligner.Finish();
        if (aligner.DeletedMarked()) changedBits_ |= 1;
        return true;
    }
    error_ = aligner.GetError();
    return false;
}

}  // namespace vlk
