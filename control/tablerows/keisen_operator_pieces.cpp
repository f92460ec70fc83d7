// The operator's row pieces: the enumerator is made on first use and kept for the next row.
#include <new>

#include "control/tablerows/keisen_operator.h"

namespace vlk {

int32_t CKeisenOperator::LoadParagraph(CTextStore& store, int32_t paraStart) {
    if (pieces_ == nullptr) {
        pieces_.reset(new (std::nothrow) CKeisenPieceEnumerator);
        if (pieces_ == nullptr) return 0;
    }
    return pieces_->BuildForParagraph(store, paraStart);
}

int32_t CKeisenOperator::NextVertical(KeisenVerticalPiece& out) { return pieces_ != nullptr ? pieces_->NextVertical(out) : 0; }

int32_t CKeisenOperator::NextRun(KeisenHorizontalRun& out) { return pieces_ != nullptr ? pieces_->NextRun(out) : 0; }

bool CKeisenOperator::HasNextVertical() const { return pieces_ != nullptr && pieces_->HasNextVertical(); }

bool CKeisenOperator::HasNextRun() const { return pieces_ != nullptr && pieces_->HasNextRun(); }

}  // namespace vlk
