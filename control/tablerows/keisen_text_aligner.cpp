/*
 * Binds the aligner to one table row and answers questions about its laid-out line: which element
 * stands at an offset, which characters are blank or protected, and where anchored spans
 * interfere. Bind or BindSource chooses the row access, then BindRow fills measure_ and line_,
 * which the searches and tests read; it must be called again to stand on another row. Lookups by
 * offset share a small cache that BindRow clears. Failures are mostly reported by a return value
 * together with error_, which these readers set but do not reset on success.
 */
#include "control/tablerows/keisen_text_aligner.h"

#include <algorithm>

#include "control/editing/para_cursor.h"
#include "control/tablerows/keisen_cursor_row.h"

namespace vlk {

namespace {

// A blank whose record has any of bits 2 to 7, 24 or 25 set is treated as text by IsBlankAt.
constexpr uint32_t kPlainRecordMask = 0xFCu | (1u << 24) | (1u << 25);

// Field kinds that block an edit; IsProtectedAt and CanDelete both decide by this list.
bool IsProtectedKind(uint16_t kind) { return kind == 14 || kind == 34 || kind == 65 || kind == 66; }

// Holds the row's draw lock for one scope.
class ScopedRowDrawLock {
public:
    // A null row is accepted and makes both ends of the scope do nothing.
    explicit ScopedRowDrawLock(IKeisenAlignRow* row) : row_(row) {
        if (row_) row_->EnterDrawLock();
    }
    ~ScopedRowDrawLock() {
        if (row_) row_->LeaveDrawLock();
    }
    ScopedRowDrawLock(const ScopedRowDrawLock&) = delete;
    ScopedRowDrawLock& operator=(const ScopedRowDrawLock&) = delete;

private:
    IKeisenAlignRow* row_;
};

}  // namespace

CKeisenTextAligner::CKeisenTextAligner() = default;
CKeisenTextAligner::~CKeisenTextAligner() = default;

// A cursor that fails the check leaves an earlier binding as it was.
int CKeisenTextAligner::Bind(CParaCursor& cursor) {
    if (cursor.GetAreaLayout() == nullptr || cursor.GetTextAccessor() == nullptr) {
        error_ = kErrorRow;
        return 0;
    }
    auto row = std::make_unique<CKeisenCursorRow>(cursor);
    const uint32_t bits = row->ViewModeBits();
    // The reference stays valid after the move below, because moving the unique_ptr does not move
    // the row object.
    IKeisenAlignRow& bound = *row;
    ownedRow_ = std::move(row);
    return BindSource(bound, bits);
}

// The row must outlive its use here, until ReleaseObjects or another binding. Only two view bits
// pass: viewBits 0x403 gives the mode word 0x501.
int CKeisenTextAligner::BindSource(IKeisenAlignRow& row, uint32_t viewBits) {
    rowSource_ = &row;
    modeWord_ = kModeBase | (viewBits & (kModeDraft | kModeSecondView));
    measured_ = false;
    return 1;
}

void CKeisenTextAligner::ReleaseObjects() {
    // Cleared along with the owner, since it may point into ownedRow_; afterwards reads through
    // the row fail instead of using a destroyed object.
    rowSource_ = nullptr;
    ownedRow_.reset();
    measured_ = false;
}

int CKeisenTextAligner::BindRow(int32_t row, int32_t /*count*/, bool renew) {
    if (!rowSource_) {
        error_ = kErrorRow;
        return 0;
    }
    row_ = row;
    // Without renew, a measure already made is kept even when row differs from the previous one.
    if (renew) measured_ = false;
    if (!measured_) {
        // Half positions are 16-bit: a line of more characters cannot be a row.
        if (!rowSource_->MakeMeasure(row, renew, measure_) || measure_.LineAdvance < 0 ||
            measure_.LineAdvance > INT16_MAX / 2) {
            error_ = kErrorRow;
            return 0;
        }
        // Set only after success, so a failed measure is tried again on the next call.
        measured_ = true;
        halfCount_ = 2 * measure_.LineAdvance;
        // PlanAlignment divides by the blank width and by the sum of the proportions, so neither
        // may stay at zero or below.
        if (measure_.BlankWidth <= 0) measure_.BlankWidth = 1;
        if (measure_.Proportion1 + measure_.Proportion2 <= 0) {
            measure_.Proportion1 = 1;
            measure_.Proportion2 = 0;
        }
    }
    if (!rowSource_->OpenRow(row, modeWord_, line_)) {
        error_ = kErrorRow;
        return 0;
    }
    // The cached index belongs to the line just replaced.
    cacheX_ = -1;
    cacheItem_ = -1;
    return 1;
}

void CKeisenTextAligner::Finish() {
    if (rowSource_) rowSource_->Refresh();
}

char16_t CKeisenTextAligner::CharAt(int32_t pos) {
    char16_t unit = 0;
    if (!rowSource_ || !rowSource_->ReadChar(pos, unit)) {
        error_ = kErrorRow;
        return 0;
    }
    return unit;
}

// A failed read gives false without setting error_, unlike CharAt, so an unreadable character
// counts as text and is not offered for deletion as a blank.
bool CKeisenTextAligner::IsBlankAt(int32_t pos) {
    char16_t unit = 0;
    if (!rowSource_ || !rowSource_->ReadChar(pos, unit)) return false;
    if (unit != 5 && unit != 9 && unit != 32 && unit != 0x3000) return false;
    CTextAttrRecord record{};
    if (!rowSource_->ReadRecord(pos, record)) return false;
    return record.StyleFormatId == 0xFFFF && record.Pattern == 255 && (record.Flags & kPlainRecordMask) == 0;
}

bool CKeisenTextAligner::IsProtectedAt(int32_t i) {
    if (!rowSource_ || i < 0 || i >= static_cast<int32_t>(line_.Elements.size())) return false;
    const int32_t pos = line_.Elements[static_cast<size_t>(i)].Pos;
    return pos >= 0 && IsProtectedKind(rowSource_->FieldKindAt(pos));
}

// Field kinds are checked character by character before the transfer operation is asked about the
// whole range. With n at 0 the loop is skipped but that question is still put, so callers test for
// an empty run themselves.
bool CKeisenTextAligner::CanDelete(int32_t pos, int32_t n) {
    if (!rowSource_) {
        error_ = kErrorRow;
        return false;
    }
    for (int32_t p = pos; p < pos + n; ++p) {
        if (IsProtectedKind(rowSource_->FieldKindAt(p))) {
            error_ = kErrorProtected;
            return false;
        }
    }
    if (!rowSource_->TransferAllowsDelete(pos, n)) {
        error_ = kErrorProtected;
        return false;
    }
    return true;
}

// An index outside the line gives false, which lets callers pass i - 1 without a check.
bool CKeisenTextAligner::IsLineEndElement(int32_t i) const {
    if (i < 0 || i >= static_cast<int32_t>(line_.Elements.size())) return false;
    return IsBreakCode(line_.Elements[static_cast<size_t>(i)].Code);
}

// count is exclusive and also the answer for "none", so callers must compare before using the
// result as an index.
int32_t CKeisenTextAligner::NextVisibleItem(int32_t i, int32_t count) const {
    const int32_t n = std::min(count, static_cast<int32_t>(line_.Elements.size()));
    for (int32_t j = std::max(i + 1, 0); j < n; ++j) {
        if (line_.Elements[static_cast<size_t>(j)].IsShown()) return j;
    }
    return count;
}

namespace {

// A counted element has a character and is either not hidden or hidden with kShownHidden set.
bool IsCountedElement(const KeisenLineElement& e) {
    return e.Pos != -1 && (!e.IsHidden() || (e.Flags & KeisenLineElement::kShownHidden) != 0);
}

}  // namespace

int32_t CKeisenTextAligner::NextElement(int32_t i, int32_t limit) const {
    const int32_t n = std::min(limit, static_cast<int32_t>(line_.Elements.size()));
    for (int32_t j = std::max(i + 1, 0); j < n; ++j) {
        if (IsCountedElement(line_.Elements[static_cast<size_t>(j)])) return j;
    }
    return limit;
}

// limit is exclusive here and is returned when nothing is found, whereas PrevElementLink includes
// its limit.
int32_t CKeisenTextAligner::PrevElement(int32_t i, int32_t limit) const {
    const int32_t n = static_cast<int32_t>(line_.Elements.size());
    for (int32_t j = std::min(i, n) - 1; j > limit && j >= 0; --j) {
        if (IsCountedElement(line_.Elements[static_cast<size_t>(j)])) return j;
    }
    return limit;
}

// One pass is enough only if the spans are ordered from left to right. A gap narrower than a blank
// is skipped too: with spans 10..20 and 22..30 and blank width 5, x = 12 first moves to 25, which
// lies in the second span, and the result is 30.
int32_t CKeisenTextAligner::SkipAnchors(int32_t x) const {
    const auto& spans = line_.Anchors;
    for (size_t k = 0; k < spans.size(); ++k) {
        if (spans[k].Start > x || spans[k].End <= x) continue;
        const bool last = k + 1 == spans.size();
        if (last || spans[k + 1].Start >= spans[k].End + measure_.BlankWidth) return spans[k].End;
        x = spans[k].End + measure_.BlankWidth;
    }
    return x;
}

// Looks for a span lying wholly between the first element before i that is not hidden and element
// i; if all of them are hidden, the search starts from offset 0.
bool CKeisenTextAligner::HasAnchorBefore(int32_t i) const {
    const int32_t n = static_cast<int32_t>(line_.Elements.size());
    if (line_.Anchors.empty() || i < 0 || i >= n) return false;
    int32_t left = 0;
    for (int32_t j = 0; j < i; ++j) {
        if (!line_.Elements[static_cast<size_t>(j)].IsHidden()) {
            left = line_.Elements[static_cast<size_t>(j)].X;
            break;
        }
    }
    const int32_t x = line_.Elements[static_cast<size_t>(i)].X;
    return std::any_of(line_.Anchors.begin(), line_.Anchors.end(),
                       [&](const KeisenAnchorSpan& s) { return s.Start >= left && s.End <= x; });
}

// A closing 10 or 16 is left out only when another element precedes it. An empty line gives -1, so
// search loops do not run.
int32_t CKeisenTextAligner::LastExamined() const {
    const int32_t n = static_cast<int32_t>(line_.Elements.size());
    if (n >= 2) {
        const int32_t code = line_.Elements.back().Code;
        if (code == 10 || code == 16) return n - 2;
    }
    return n - 1;
}

int32_t CKeisenTextAligner::ExtentOf(int32_t i, int32_t lastExamined) const {
    const KeisenLineElement& e = line_.Elements[static_cast<size_t>(i)];
    const bool shown = IsBreakCode(e.Code) ? (e.Flags & KeisenLineElement::kShownHidden) != 0 : e.IsShown();
    if (!shown) return 0;
    return i == lastExamined ? e.Lead + e.Offset : e.Lead + e.Offset + e.Width;
}

int32_t CKeisenTextAligner::SearchItemAtX(int32_t x, bool after, int32_t start) const {
    const int32_t last = LastExamined();
    for (int32_t i = std::max(start, 0); i <= last; ++i) {
        const KeisenLineElement& e = line_.Elements[static_cast<size_t>(i)];
        // An element at 100 with extent 20 holds x up to 119; x = 120 goes on to the next.
        if (e.Left() + ExtentOf(i, last) - 1 < x) continue;
        // A break without extent standing exactly at x has just been passed over, so with after
        // set the search steps back to it.
        if (after && i > 0 && IsLineEndElement(i - 1) && line_.Elements[static_cast<size_t>(i - 1)].Left() >= x) {
            return i - 1;
        }
        return i;
    }
    return static_cast<int32_t>(line_.Elements.size()) - 1;
}

int32_t CKeisenTextAligner::ElementIndexAtX(int32_t x, bool after) { return SearchItemAtX(x, after, 0); }

// Resumes from the cached element when x has not decreased, which suits MeasureSpan asking for its
// left edge and then its right; a smaller x starts again from the front.
int32_t CKeisenTextAligner::ItemAtX(int32_t x, bool after) {
    const int32_t n = static_cast<int32_t>(line_.Elements.size());
    const int32_t start = cacheItem_ >= 0 && cacheItem_ < n && x >= cacheX_ ? cacheItem_ : 0;
    cacheX_ = x;
    cacheItem_ = SearchItemAtX(x, after, start);
    return cacheItem_;
}

// 0 means either that the nearest element not hidden is unlinked or that there is none.
int32_t CKeisenTextAligner::PrevElementLink(int32_t i, int32_t limit) const {
    const int32_t n = static_cast<int32_t>(line_.Elements.size());
    for (int32_t j = std::min(i, n) - 1; j >= limit && j >= 0; --j) {
        const KeisenLineElement& e = line_.Elements[static_cast<size_t>(j)];
        if (!e.IsHidden()) return static_cast<int32_t>(e.Link);
    }
    return 0;
}

int32_t CKeisenTextAligner::NextElementLink(int32_t i, int32_t limit) const {
    const int32_t n = static_cast<int32_t>(line_.Elements.size());
    for (int32_t j = std::max(i + 1, 0); j <= limit && j < n; ++j) {
        const KeisenLineElement& e = line_.Elements[static_cast<size_t>(j)];
        if (!e.IsHidden()) return static_cast<int32_t>(e.Link);
    }
    return 0;
}

// The first pass refuses before either bound is changed. Spans 0..10 and 90..100 shrink 0..100 to
// 10..90, while a span covering the whole range leaves the bounds crossed: 0..30 turns 10..20 into
// 30..0.
bool CKeisenTextAligner::ClipToAnchors(int32_t& first, int32_t& last) const {
    for (const KeisenAnchorSpan& s : line_.Anchors) {
        if (s.Start > first && s.End < last) return true;
    }
    for (const KeisenAnchorSpan& s : line_.Anchors) {
        if (s.Start <= first && s.End > first) first = s.End;
        if (s.Start < last && s.End >= last) last = s.Start;
    }
    return false;
}

int32_t CKeisenTextAligner::ElementAt(int32_t half) {
    if (!rowSource_) return -1;
    ScopedRowDrawLock lock(rowSource_);
    const int32_t n = static_cast<int32_t>(line_.Elements.size());
    // Uses the search without the cache, so this query does not disturb a running sequence of
    // ItemAtX calls.
    int32_t i = ElementIndexAtX(rowSource_->HalfToOffset(half), false);
    if (i >= 0 && i + 1 < n && line_.Elements[static_cast<size_t>(i)].IsHidden()) ++i;
    return i;
}

// Widens half to the neighbouring half positions strictly inside the element. With half position k
// at offset 20k and an element from 100 to 160, half 6 gives first 6 and last 7, as 5 and 8 fall
// on its edges.
int32_t CKeisenTextAligner::ElementRangeAt(int32_t half, int32_t& first, int32_t& last) {
    first = last = half;
    if (!rowSource_) return -1;
    ScopedRowDrawLock lock(rowSource_);
    const int32_t n = static_cast<int32_t>(line_.Elements.size());
    int32_t i = ItemAtX(rowSource_->HalfToOffset(half), false);
    if (i >= 0 && i + 1 < n && line_.Elements[static_cast<size_t>(i)].IsHidden()) ++i;
    if (i < 0) return i;
    const KeisenLineElement& e = line_.Elements[static_cast<size_t>(i)];
    while (first > 0 && rowSource_->HalfToOffset(first - 1) > e.Left()) --first;
    const int32_t limit = std::max(halfCount_, half);
    while (last < limit && rowSource_->HalfToOffset(last + 1) < e.Right()) ++last;
    return i;
}

}  // namespace vlk
