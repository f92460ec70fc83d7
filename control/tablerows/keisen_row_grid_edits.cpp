/*
 * Runs the text aligner on the grid's current row. BindAligner has to succeed before AlignRow or
 * AlignRowPlain can work; both return 0 while there is no aligner. WriteRowWithAligner takes the
 * caller's aligner instead, and all three go through RunAligner.
 */
#include <new>

#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_text_aligner.h"

namespace vlk {

int CKeisenLineGrid::BindAligner() {
    try {
        aligner_ = std::make_unique<CKeisenTextAligner>();
    } catch (const std::bad_alloc&) {
        error_ = kErrorMemory;
        return 0;
    }
    if (cursor_ == nullptr || aligner_->Bind(*cursor_) == 0) {
        TakeAlignerError();
        return 0;
    }
    return 1;
}

void CKeisenLineGrid::TakeAlignerError() { error_ = aligner_ != nullptr ? aligner_->GetError() : 0; }

// Binds the row, runs the operation and copies the aligner's error on failure. Finish is called
// only after success, and bit 1 of changedBits_ then tells that a marked deletion took place.
template <typename Operation>
int CKeisenLineGrid::RunAligner(CKeisenTextAligner& aligner, Operation operation) {
    changedBits_ = 0;
    if (aligner.BindRow(row_, count_, false) == 0 || operation(aligner) == 0) {
        error_ = aligner.GetError();
        return 0;
    }
    aligner.Finish();
    if (aligner.DeletedMarked()) changedBits_ |= 1;
    return 1;
}

bool CKeisenLineGrid::WriteRowWithAligner(CKeisenTextAligner& aligner, std::vector<KeisenColumnRange>& ranges) {
    return RunAligner(aligner, [&](CKeisenTextAligner& a) { return a.AlignToRanges(ranges); }) != 0;
}

int CKeisenLineGrid::AlignRow(std::vector<KeisenColumnRange>& ranges) {
    if (aligner_ == nullptr) return 0;
    return RunAligner(*aligner_, [&](CKeisenTextAligner& a) { return a.ApplyRowRanges(ranges); });
}

int CKeisenLineGrid::AlignRowPlain() {
    if (aligner_ == nullptr) return 0;
    return RunAligner(*aligner_, [](CKeisenTextAligner& a) { return a.ApplyCellRemoval(); });
}

}  // namespace vlk
