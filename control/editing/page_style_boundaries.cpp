#include "control/editing/page_style_boundaries.h"

#include <algorithm>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/textstore/code32_item.h"

namespace vlk {

CPageStyleBoundaries::CPageStyleBoundaries(CEditPublic& edit) : CParaCursor(edit.GetLayoutState()), edit_(edit) {}

bool CPageStyleBoundaries::IsBoundary(int32_t n) { return n >= 0 && GetItemParagraphKind(n) == kBoundaryKind; }

int32_t CPageStyleBoundaries::BoundaryStyle(int32_t n) {
    Code32Header header;
    if (n < 0 || !ReadItemParagraph(n, header) || header.firstWord != kBoundaryKind) return -1;
    return static_cast<int32_t>(header.value);
}

int32_t CPageStyleBoundaries::StyleInForceAt(int32_t n) {
    for (int32_t p = n - 1; p >= 0; --p) {
        if (const int32_t style = BoundaryStyle(p); style >= 0) return style;
    }
    return 0;
}

bool CPageStyleBoundaries::Exists(int32_t n) {
    return n >= 0 && n <= GetTable().GetTextLastPara() && SeekPara(n) == n;
}

bool CPageStyleBoundaries::LaidOut(int32_t n) {
    // A paragraph past what the layout has reached has no start to edit at until it is laid out.
    return Exists(n) && GetTable().EnsurePara(n) != 0 && SeekPara(n) == n && GetParaStart() >= 0;
}

bool CPageStyleBoundaries::Remove(int32_t n) { return LaidOut(n) && RemoveItemParagraph() != 0; }

bool CPageStyleBoundaries::Insert(int32_t n, uint16_t style) {
    int32_t count = 0;
    return LaidOut(n) && InsertItemParagraph(kBoundaryKind, style, 0, nullptr, 0, &count) != 0;
}

bool CPageStyleBoundaries::Edit(int32_t& first, int32_t& last, uint16_t style) {
    // What the text after the range shows now, with the boundaries inside the range counted.
    const int32_t after = StyleInForceAt(last + 1);
    for (int32_t p = last; p >= first; --p) {
        if (!IsBoundary(p)) continue;
        if (!Remove(p)) return false;
        --last;
    }
    if (last < first) last = first;
    if (Exists(last + 1) && !IsBoundary(last + 1) && after != style) {
        if (!Insert(last + 1, static_cast<uint16_t>(after))) return false;
    } else if (BoundaryStyle(last + 1) == style) {
        // A boundary after them that names their own style only breaks the page.
        if (!Remove(last + 1)) return false;
    }
    if (first > 0 && IsBoundary(first - 1)) {
        if (!Remove(first - 1)) return false;
        --first;
        --last;
    }
    if (StyleInForceAt(first) != style && !Insert(first, style)) return false;
    return true;
}

bool CPageStyleBoundaries::NeedsChange(int32_t first, int32_t last, uint16_t style) {
    for (int32_t p = first; p <= last; ++p) {
        if (IsBoundary(p)) return true;
    }
    if (Exists(last + 1) && !IsBoundary(last + 1) && StyleInForceAt(last + 1) != style) return true;
    if (BoundaryStyle(last + 1) == style) return true;
    return StyleInForceAt(first) != style;
}

bool CPageStyleBoundaries::Apply(int32_t first, int32_t last, uint16_t style) {
    if (first < 0 || last < first || !Exists(first)) return false;
    // Paragraphs that have the style already open no undo step.
    if (!NeedsChange(first, last, style)) return true;
    CUndoJournal* journal = edit_.GetControl().GetUndoJournal();
    if (journal != nullptr) journal->StoreUndoStep();
    int32_t from = first;
    int32_t to = last;
    const bool done = Edit(from, to, style);
    // Laid out also after a refused edit: what went in before it stays, within the step.
    const int32_t relayoutFrom = std::max(std::min(from, first) - 1, 0);
    if (SeekPara(relayoutFrom) == relayoutFrom) static_cast<void>(RelayoutParas(relayoutFrom, -1));
    static_cast<void>(edit_.GetCaret().Reposition());
    edit_.RedrawView(0);
    return done;
}

}  // namespace vlk
