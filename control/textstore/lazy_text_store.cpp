// The piece bookkeeping of the body text store: pieces follow every change of the text, and
// every access beyond what is loaded loads the pieces it needs first.
#include "control/textstore/lazy_text_store.h"

#include <algorithm>

namespace vlk {

// Keeps the piece table in step with edits and guards access to text that is still pending. The
// checks that run before a read or an edit let the base class settle the range first, then load
// through the last element touched. The handlers that run after an edit adjust piece lengths,
// dirty flags and lastLoaded_, then pass the change on to the base class. Piece starts are
// computed lazily: validStarts_ counts the leading pieces whose Start can be relied on, and an
// edit cuts it back.
CLazyTextStore::~CLazyTextStore() {
    source_.Reset();
    FreeTable();
}

void CLazyTextStore::FreeTable() {
    // Swapping with an empty vector gives the memory back, while clear() would keep the capacity.
    std::vector<TextPiece>().swap(pieces_);
    validStarts_ = 0;
    loadedPieces_ = 0;
}

void CLazyTextStore::Clear() {
    // Count holds the full length while pieces are pending, so it is first cut to the loaded
    // elements plus the end-of-text unit: lastLoaded_ 99 gives 101.
    if (source_) {
        // Only what the arrays really hold is cleared.
        SetCount(lastLoaded_ + 2);
        source_.Reset();
    }
    FreeTable();
    lastLoaded_ = -1;
    CTextStore::Clear();
}

bool CLazyTextStore::SetStorageMode(bool huge) {
    if (source_) return false;
    return CTextStore::SetStorageMode(huge);
}

bool CLazyTextStore::EnsureLoaded(int32_t lastTouched) {
    // An empty range at position 0 asks for -1, which passes even when lastLoaded_ is still -1.
    if (!source_ || lastTouched <= lastLoaded_) return true;
    return LoadUpTo(lastTouched);
}

bool CLazyTextStore::ClampRead(int32_t pos, int32_t& n) {
    return CTextStore::ClampRead(pos, n) && EnsureLoaded(pos + n - 1);
}

bool CLazyTextStore::IsValidIndex(int32_t index) {
    return CTextStore::IsValidIndex(index) && EnsureLoaded(index);
}

bool CLazyTextStore::EnsureCapacity(int32_t pos, int32_t n) {
    // An insertion needs only the text before it, so inserting exactly where the first pending
    // piece starts loads nothing.
    return CTextStore::EnsureCapacity(pos, n) && EnsureLoaded(pos - 1);
}

bool CLazyTextStore::ClampDelete(int32_t pos, int32_t& n) {
    return CTextStore::ClampDelete(pos, n) && EnsureLoaded(pos + n - 1);
}

bool CLazyTextStore::ClampOverwrite(int32_t pos, int32_t& n) {
    return CTextStore::ClampOverwrite(pos, n) && EnsureLoaded(pos + n - 1);
}

bool CLazyTextStore::PrepareReplace(int32_t pos, int32_t& nOld, int32_t nNew) {
    return CTextStore::PrepareReplace(pos, nOld, nNew) && EnsureLoaded(pos + nOld - 1);
}

void CLazyTextStore::OnInserted(int32_t pos, int32_t n) {
    PieceInserted(pos, n);
    CTextStore::OnInserted(pos, n);
}

void CLazyTextStore::OnInsertReplayed(int32_t pos, int32_t n, bool modified) {
    PieceInserted(pos, n);
    CTextStore::OnInsertReplayed(pos, n, modified);
}

void CLazyTextStore::OnDeleted(int32_t pos, int32_t n) {
    PieceDeleted(pos, n);
    CTextStore::OnDeleted(pos, n);
}

void CLazyTextStore::OnDeleteReplayed(int32_t pos, int32_t n, bool modified) {
    PieceDeleted(pos, n);
    CTextStore::OnDeleteReplayed(pos, n, modified);
}

void CLazyTextStore::OnOverwritten(int32_t pos, int32_t n) {
    PieceOverwritten(pos, n);
    CTextStore::OnOverwritten(pos, n);
}

void CLazyTextStore::OnOverwriteReplayed(int32_t pos, int32_t n, bool modified) {
    PieceOverwritten(pos, n);
    CTextStore::OnOverwriteReplayed(pos, n, modified);
}

void CLazyTextStore::OnReplaced(int32_t pos, int32_t nOld, int32_t nNew) {
    if (!pieces_.empty()) {
        // The index stays good across PieceDeleted, which may empty pieces but does not remove
        // them. Replacing 20 elements at 90 by 5 in two pieces of 100 leaves 90 and 90 after the
        // deletion, then 95 and 90.
        const int32_t first = FindPiece(pos);
        PieceDeleted(pos, nOld);
        TextPiece& piece = pieces_[static_cast<size_t>(first)];
        piece.Length += nNew;
        piece.Flags |= TextPiece::kDirty;
        lastLoaded_ += nNew;
    }
    CTextStore::OnReplaced(pos, nOld, nNew);
}

int32_t CLazyTextStore::FetchCharsAndAttrs(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records,
                                           bool force) {
    if (source_) {
        // A forced fetch loads what it needs and returns 0 if that fails. An unforced one is cut
        // to what is loaded: with lastLoaded_ 99, 50 elements from 90 become 10.
        if (force ? !EnsureLoaded(pos + n - 1) : pos > lastLoaded_) return 0;
        if (!force) n = std::min(n, lastLoaded_ - pos + 1);
    }
    return CTextStore::FetchCharsAndAttrs(pos, n, units, records, force);
}

int32_t CLazyTextStore::FetchChars(int32_t pos, int32_t n, char16_t* units, bool force) {
    return FetchCharsAndAttrs(pos, n, units, nullptr, force);
}

int32_t CLazyTextStore::FetchAttrs(int32_t pos, int32_t n, CTextAttrRecord* records, bool force) {
    return FetchCharsAndAttrs(pos, n, nullptr, records, force);
}

void CLazyTextStore::ComputeStarts(int32_t last) {
    const int32_t count = static_cast<int32_t>(pieces_.size());
    if (last < 0 || last >= count) last = count - 1;
    // Starts below validStarts_ are already right, so the loop resumes there and adds up lengths
    // from the last good piece. An empty table also leaves here, with last at -1.
    if (last < validStarts_) return;
    for (int32_t i = std::max(validStarts_, 0); i <= last; ++i) {
        pieces_[static_cast<size_t>(i)].Start =
            i == 0 ? 0 : pieces_[static_cast<size_t>(i - 1)].Start + pieces_[static_cast<size_t>(i - 1)].Length;
    }
    validStarts_ = last + 1;
}

int32_t CLazyTextStore::FindPiece(int32_t position) {
    if (position < 1 || pieces_.empty()) return 0;
    // From the last valid start onwards the position may belong to a piece whose Start is stale,
    // so all starts are brought up to date. Below it the valid prefix is enough.
    if (validStarts_ == 0 || position >= pieces_[static_cast<size_t>(validStarts_ - 1)].Start) ComputeStarts(-1);
    // The last piece that starts at or before the position; an insertion at the end of the
    // text lands in the last piece.
    const auto end = pieces_.begin() + validStarts_;
    // Among pieces sharing a Start the last one wins, which steps over emptied pieces: starts 0,
    // 100, 100 and position 100 give index 2.
    const auto after = std::upper_bound(pieces_.begin(), end, position,
                                        [](int32_t pos, const TextPiece& piece) { return pos < piece.Start; });
    return std::max<int32_t>(0, static_cast<int32_t>(after - pieces_.begin()) - 1);
}

void CLazyTextStore::PieceInserted(int32_t pos, int32_t n) {
    if (pieces_.empty()) return;
    // Units inserted where a piece still to be loaded starts belong to the last loaded piece,
    // so that the pending piece's own units load in behind them.
    const int32_t index = std::min(FindPiece(pos), std::max(loadedPieces_ - 1, 0));
    TextPiece& piece = pieces_[static_cast<size_t>(index)];
    piece.Length += n;
    piece.Flags |= TextPiece::kDirty;
    lastLoaded_ += n;
    // The piece's own Start has not moved, but those behind it have.
    validStarts_ = index + 1;
}

void CLazyTextStore::PieceDeleted(int32_t pos, int32_t n) {
    if (pieces_.empty()) return;
    const int32_t first = FindPiece(pos);
    lastLoaded_ -= n;
    validStarts_ = first + 1;
    int32_t left = n;
    for (size_t i = static_cast<size_t>(first); i < pieces_.size() && left > 0; ++i) {
        TextPiece& piece = pieces_[i];
        // Position 0 always resolves to piece 0, even an emptied one, so the deletion must be able
        // to pass on to the next piece.
        if (piece.Length == 0) continue;
        // The first piece gives up only its tail from pos; later pieces are eaten from their
        // beginning. Deleting 30 at 90 from two pieces of 100 takes 10 and then 20.
        const int32_t available = i == static_cast<size_t>(first) ? piece.Start + piece.Length - pos : piece.Length;
        const int32_t taken = std::min(left, available);
        if (taken <= 0) continue;
        piece.Length -= taken;
        piece.Flags |= TextPiece::kDirty;
        left -= taken;
    }
}

void CLazyTextStore::PieceOverwritten(int32_t pos, int32_t n) {
    if (pieces_.empty()) return;
    const int32_t first = FindPiece(pos);
    const int32_t last = FindPiece(pos + n - 1);
    for (int32_t i = first; i <= last; ++i) pieces_[static_cast<size_t>(i)].Flags |= TextPiece::kDirty;
    validStarts_ = first + 1;
}

bool CLazyTextStore::IsAcceptableLayout() const {
    if (pieces_.empty()) return false;
    bool anyClean = false;
    for (const TextPiece& piece : pieces_) {
        // Edited pieces may range from 8,192 to 32,768 elements. Empty ones are exempt, and at
        // least one clean piece is required, since otherwise keeping the layout would spare no
        // rewriting.
        if (piece.Length != 0 && (piece.Length < kPieceSize / 2 || piece.Length > kPieceSize * 2)) return false;
        anyClean = anyClean || (piece.Flags & TextPiece::kDirty) == 0;
    }
    return anyClean;
}

}  // namespace vlk
