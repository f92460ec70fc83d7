/*
 * Turns a range between two text positions into line rectangles and shows them in the view. A
 * build selects the text in the cursor, gets each line's item count, works out which items to
 * highlight, and measures them or keeps the matching entry of an earlier build. The entries are
 * then copied to shown_ and handed over with this object as their owner. Entries are looked up by
 * binary search, so they have to ascend by line. They carry no text id, so Reset must come before
 * a range of another text. Counting and measuring move the same cursor.
 */
#include "control/editing/range_rects.h"

#include <algorithm>

#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/text_access.h"
#include "control/editing/text_pos.h"
#include "control/editing/text_pos_of_index.h"

namespace vlk {

namespace {

// GetItemCount turns negative lines away before it searches the cache, so line -1 never matches a
// request.
constexpr std::pair<int32_t, int32_t> kEmptySlot = {-1, -1};

CALayoutRect MakeNormalRect(const CALayoutPoint& a, const CALayoutPoint& b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// The first of the kept entries (in line order) at or after line.
template <class Entries>
auto EntryFrom(Entries& entries, int32_t line) {
    return std::lower_bound(entries.begin(), entries.end(), line,
                            [](const auto& entry, int32_t value) { return entry.line < value; });
}

}  // namespace

CRangeRects::CRangeRects(CEditPublic& root, CParaCursor& cursor) : root_(root), cursor_(cursor) {
    cache_.fill(kEmptySlot);
}

CRangeRects::~CRangeRects() { Hide(); }

void CRangeRects::Reset() {
    entries_.clear();
    if (painted_ != nullptr) painted_->Clear();
    ForgetItemCounts();
}

void CRangeRects::ForgetItemCounts() {
    cache_.fill(kEmptySlot);
    nextSlot_ = 0;
}

void CRangeRects::Hide() {
    // The guard makes a repeated call do nothing, as when the destructor follows an earlier Hide.
    // The entries stay, so a later build can still reuse them.
    if (!handed_) return;
    handed_ = false;
    shown_.clear();
    root_.ViewSite().RemoveRangeHighlight(this);
}

void CRangeRects::ReleaseHold() {
    hold_ = false;
    if (handed_) root_.ViewSite().ShowRangeHighlight(this, shown_, true);
}

int32_t CRangeRects::GetItemCount(int32_t line) {
    if (line < 0 || cursor_.GetTable().EnsurePara(line) == 0) return -1;
    for (const auto& [cachedLine, count] : cache_) {
        if (cachedLine == line) return count;
    }
    // Only a miss moves the cursor here; after a cache hit it stands where it was, so LineRect
    // seeks the line itself.
    if (cursor_.SeekPara(line) != line) return -1;
    const int32_t count = cursor_.GetLastLine(false) + 1;
    ++countedLines_;
    cache_[nextSlot_] = {line, count};
    // Slots are refilled in turn: after slot 19 comes slot 0, whose line is forgotten however
    // recently it was read.
    nextSlot_ = (nextSlot_ + 1) % kCacheSize;
    return count;
}

void CRangeRects::ForgetItemCount(int32_t line) {
    for (auto& slot : cache_) {
        if (slot.first == line) slot = kEmptySlot;
    }
}

bool CRangeRects::LineRect(int32_t line, int32_t i1, int32_t i2, CHighlightRect& out) {
    out = CHighlightRect{};
    if (cursor_.SeekPara(line) != line) return false;
    CALayoutPoint a;
    CALayoutPoint b;
    // A line whose item origins cannot be had still succeeds, with the default rectangle, so it
    // does not make the whole build fail.
    if (cursor_.GetLineOrigin(i1, a, false) == 0 || cursor_.GetLineOrigin(i2, b, false) == 0) return true;
    // The line's thickness across the text flow: its thickest item of the span.
    int32_t thickness = 0;
    const int32_t last = cursor_.GetLastLine(false);
    // i2 is exclusive, but an empty span still measures one item: with last 9, items 2 to 5
    // measure 2, 3 and 4, while 3 to 3 measures item 3 and 10 to 10 measures item 9. A line
    // without items has last -1, so the loop does not run and the thickness stays 0.
    for (int32_t item = std::max(std::min(i1, last), 0); item <= std::min(std::max(i2 - 1, i1), last); ++item) {
        thickness = std::max(thickness, cursor_.GetLineSize(item).Thickness);
    }
    // Only X is kept from the second origin; the height comes from the thickness alone.
    b.Y = a.Y + thickness;
    const CALayoutKey key = cursor_.GetParaLayoutKey(line);
    const int32_t page = cursor_.GetParaPage(line);
    if (key.Kind != 0 && page >= 0) {
        CTextAccess& access = cursor_.GetTextAccess();
        a = access.LocalToPage(page, key, a.X, a.Y, false);
        b = access.LocalToPage(page, key, b.X, b.Y, false);
    }
    out.Page = page;
    // The conversion to page coordinates may swap the corners, so they are put in order again.
    out.Rect = MakeNormalRect(a, b);
    return true;
}

bool CRangeRects::TakeEntry(int32_t line, int32_t i1, int32_t i2, std::vector<Entry>& into) {
    // A match on line and items says nothing about the text in them. After an edit, the line has
    // to go through UpdateLineRect, or everything through Reset, or the old rectangle is kept.
    const auto kept = EntryFrom(entries_, line);
    if (kept != entries_.end() && kept->line == line && kept->firstItem == i1 && kept->lastItem == i2) {
        into.push_back(*kept);
        return true;
    }
    Entry entry{line, i1, i2, cursor_.GetTable().GetParaStart(line), {}};
    if (!LineRect(line, i1, i2, entry.rect)) return false;
    ++computed_;
    into.push_back(entry);
    return true;
}

std::pair<int32_t, int32_t> CRangeRects::ItemsOf(int32_t kind, const CTextPos& start, const CTextPos& end,
                                                  int32_t line, int32_t count) const {
    int32_t i1 = 0;
    int32_t i2 = count;
    if (kind == kKindChars) {
        if (line == start.Line) i1 = std::min(start.Item, count);
        if (line == end.Line) i2 = std::min(end.Item, count);
    } else if (kind == kKindBox) {
        i1 = std::min(std::min(start.Item, end.Item), count);
        i2 = std::min(std::max(start.Item, end.Item), count);
    }
    return {i1, i2};
}

CRangeRects::Entry* CRangeRects::FindEntry(int32_t line) {
    const auto found = EntryFrom(entries_, line);
    return found != entries_.end() && found->line == line ? &*found : nullptr;
}

int32_t CRangeRects::GetLineStartOf(int32_t line) const {
    const auto found = EntryFrom(entries_, line);
    return found != entries_.end() && found->line == line ? found->lineStart : -1;
}

void CRangeRects::ShiftLineStarts(int32_t fromLine, int32_t delta) {
    for (Entry& entry : entries_) {
        // A start of -1 means unknown and must not be shifted into a value that looks real.
        if (entry.line >= fromLine && entry.lineStart >= 0) entry.lineStart += delta;
    }
}

bool CRangeRects::IsLineRectCurrent(int32_t line) {
    const Entry* entry = FindEntry(line);
    CHighlightRect now;
    return entry != nullptr && LineRect(line, entry->firstItem, entry->lastItem, now) && now == entry->rect;
}

int CRangeRects::UpdateLineRect(int32_t kind, const CTextPos& start, const CTextPos& end, int32_t line) {
    if (kind < kKindChars || kind > kKindToEnd || cursor_.SelectText(start.TextId) == 0) return 0;
    if (line < start.Line || (kind != kKindToEnd && line > end.Line) || cursor_.GetTable().EnsurePara(line) == 0) return 0;
    // The edit may have changed the number of items, so the cached count has to go before it is
    // asked for again.
    ForgetItemCount(line);
    const int32_t count = GetItemCount(line);
    if (count < 0) return 0;
    const auto [i1, i2] = ItemsOf(kind, start, end, line, count);
    Entry entry{line, i1, i2, cursor_.GetTable().GetParaStart(line), {}};
    if (!LineRect(line, i1, i2, entry.rect)) return 0;
    // Entries of another kind are dropped only once the new rectangle is there; a failure above
    // leaves them in place.
    if (kind != kind_) entries_.clear();
    if (Entry* kept = FindEntry(line)) {
        *kept = entry;
    } else {
        const auto at = EntryFrom(entries_, line);
        entries_.insert(at, entry);
    }
    if ((kind == kKindLines || kind == kKindToEnd) && painted_ != nullptr) painted_->Set(line);
    computed_ = 1;
    kind_ = kind;
    HandOver();
    return 1;
}

// Takes no text id: the cursor must already be on the range's text, which ComputeEntries sees to
// with SelectText.
int32_t CRangeRects::LastLineOf(int32_t kind, const CTextPos& end) {
    if (kind != kKindToEnd) return end.Line;
    return cursor_.GetTable().GetTextLastPara();
}

int CRangeRects::BuildRects(int32_t kind, const CTextPos& start, const CTextPos& end) {
    if (!ComputeEntries(kind, start, end)) return 0;
    HandOver();
    return 1;
}

int CRangeRects::ComputeRects(int32_t kind, const CTextPos& start, const CTextPos& end, std::vector<CHighlightRect>& out) {
    if (!ComputeEntries(kind, start, end)) return 0;
    // out is replaced only on success. The entries and the kind now describe this computation,
    // while shown_ still holds what was last handed over.
    out.clear();
    for (const Entry& entry : entries_) out.push_back(entry.rect);
    return 1;
}

bool CRangeRects::ComputeEntries(int32_t kind, const CTextPos& start, const CTextPos& end) {
    if (kind < kKindChars || kind > kKindToEnd || cursor_.SelectText(start.TextId) == 0) return false;
    if (kind != kind_) entries_.clear();
    computed_ = 0;
    incomplete_ = false;
    const int32_t first = start.Line;
    const int32_t last = LastLineOf(kind, end);
    if (first < 0 || last < first) return false;
    int32_t firstPaper = -1;
    int32_t lastPaper = -1;
    const bool bodyToEnd = kind == kKindToEnd && start.TextId == CTextPos::kBodyText;
    if (bodyToEnd && painted_ == nullptr) painted_ = std::make_unique<CLineBitmap>();
    const bool shownOnly = bodyToEnd && root_.ViewSite().GetShownPaperRange(firstPaper, lastPaper);
    // Collected apart from entries_, because TakeEntry searches the old entries while the new ones
    // are gathered, and a line that fails must not leave a partial set.
    std::vector<Entry> next;
    const auto take = [&](int32_t line) {
        const int32_t count = GetItemCount(line);
        if (count < 0) return false;
        const auto [i1, i2] = ItemsOf(kind, start, end, line, count);
        if (!TakeEntry(line, i1, i2, next)) return false;
        if (bodyToEnd) painted_->Set(line);
        return true;
    };
    if (!shownOnly) {
        // Walked from the last line: resolving the range's end has just loaded its items, and
        // the start's line, loaded last, is the next one the range reads.
        for (int32_t line = last; line >= first; --line) {
            if (!take(line)) return false;
        }
        // The backward walk gave descending lines; the searches need them ascending.
        std::reverse(next.begin(), next.end());
    } else {
        for (int32_t line = first; line <= last; ++line) {
            // With papers 3 to 4 shown, a line on paper 2 is skipped and the first line on paper 5
            // ends the walk. Stopping there relies on later lines not returning to an earlier
            // paper.
            const int32_t paper = cursor_.GetPaperOfPage(cursor_.GetParaPage(line));
            if (paper < firstPaper) {
                incomplete_ = true;
                continue;
            }
            if (paper > lastPaper) {
                incomplete_ = true;
                break;
            }
            if (!take(line)) return false;
        }
    }
    entries_ = std::move(next);
    kind_ = kind;
    return true;
}

int CRangeRects::ShowSpanList(const CTextPos& start, const CHighlightSpanList& list) {
    if (cursor_.SelectText(start.TextId) == 0) return 0;
    // Clearing first means that TakeEntry finds nothing to keep, so every line of the spans is
    // measured anew.
    entries_.clear();
    computed_ = 0;
    incomplete_ = false;
    std::vector<Entry> next;
    for (size_t i = 0; i < list.GetCount(); ++i) {
        const CHighlightSpan& span = *list.GetAt(i);
        if (span.firstLine < 0 || span.lastLine < span.firstLine) return 0;
        for (int32_t line = span.firstLine; line <= span.lastLine; ++line) {
            const int32_t count = GetItemCount(line);
            if (count < 0) return 0;
            const int32_t i1 = line == span.firstLine ? std::clamp(span.startItem, 0, count) : 0;
            // The end is held at or after the start: a one-line span from item 8 to item 3 becomes
            // the empty span 8 to 8.
            const int32_t i2 = line == span.lastLine ? std::clamp(span.endItem, i1, count) : count;
            if (!TakeEntry(line, i1, i2, next)) return 0;
        }
    }
    entries_ = std::move(next);
    kind_ = kKindSpans;
    HandOver();
    return 1;
}

int CRangeRects::HighlightTextSpan(uint16_t textId, int32_t startIndex, int32_t endIndex, int32_t request,
                                   const CALayoutRect* avoid) {
    if (startIndex == -1 || endIndex == -1 || endIndex < startIndex) return 0;
    CTextPos start;
    CTextPos end;
    if (!TextPosOfIndex(cursor_, textId, startIndex, false, start) || !TextPosOfIndex(cursor_, textId, endIndex, true, end)) {
        return 0;
    }
    if (request != 0) {
        // A failed scroll does not prevent the highlight.
        static_cast<void>(ScrollToSpan(start, end, request, avoid));
        // Scrolling may have laid lines out anew: the indices give the positions again.
        if (!TextPosOfIndex(cursor_, textId, startIndex, false, start) || !TextPosOfIndex(cursor_, textId, endIndex, true, end)) {
            return 0;
        }
    }
    // Kept entries and counts may belong to another text or to the layout before the scroll, so
    // nothing is reused.
    Reset();
    return BuildRects(kKindChars, start, end);
}

int CRangeRects::ScrollToSpan(const CTextPos& start, const CTextPos& end, int32_t request, const CALayoutRect* avoid) {
    if (cursor_.SelectText(start.TextId) == 0) return 0;
    const int32_t count = GetItemCount(start.Line);
    if (count < 0) return 0;
    const int32_t i1 = std::clamp(start.Item, 0, count);
    // A span that goes on past its first line counts to the end of that line, since only that line
    // is scrolled to.
    const int32_t i2 = end.Line == start.Line ? std::clamp(end.Item, i1, count) : count;
    CHighlightRect rect;
    if (!LineRect(start.Line, i1, i2, rect) || rect.Page < 0) return 0;
    root_.ViewSite().ScrollIntoView(rect.Page, rect.Rect, request, false);
    if (avoid != nullptr) root_.ViewSite().ScrollClearOf(rect.Page, rect.Rect, *avoid);
    return 1;
}

void CRangeRects::HandOver() {
    // shown_ is a copy, so ReleaseHold can hand over the same rectangles again, this time with a
    // redraw. An empty set also counts as handed over, and Hide then still removes it from the
    // view.
    shown_.clear();
    shown_.reserve(entries_.size());
    for (const Entry& entry : entries_) shown_.push_back(entry.rect);
    handed_ = true;
    root_.ViewSite().ShowRangeHighlight(this, shown_, !hold_);
}

}  // namespace vlk
