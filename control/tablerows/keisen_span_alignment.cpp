/*
 * Aligns cell text left, centred or right by exchanging the blanks around it. AlignInColumns cuts
 * the requested half positions at the row's cells, PlanAlignment turns the widths of one span into
 * blank counts and edits, and MeasureSpan gets those widths by walking the laid-out elements. All
 * spans are planned into one edit list before ApplyEdits runs, so the character positions measured
 * for one cell are not moved by edits for another. BindRow must have succeeded first: the walk
 * opens row_ and the plan divides by values in measure_.
 */
#include <algorithm>

#include "control/tablerows/keisen_text_aligner.h"

namespace vlk {

namespace {

// The walk moves forward through these states with one step back: text after a trailing blank
// returns it to kText, since blanks between words belong to the text.
enum class SpanState { kBeforeText, kLeadBlanks, kText, kTrailBlanks };

}  // namespace

// Where text would follow the row's last character: before its closing break code, so that it
// stays in the row.
int32_t CKeisenTextAligner::RowAppendPos() {
    const int32_t end = line_.ParaStart + line_.ParaLength;
    return end > line_.ParaStart && IsBreakCode(CharAt(end - 1)) ? end - 1 : end;
}

// Returns 1 with out.Start at -1 when there is nothing to align, and 0 when the span cannot be
// measured or must not be touched. For two blanks, "ab" and one blank, Start is the first blank,
// LeadBlanks is 2, TrailPos is the last blank, TrailBlanks is 1 and TextWidth covers "ab" alone.
int CKeisenTextAligner::MeasureSpan(int32_t first, int32_t end, KeisenSpanText& out) {
    out = KeisenSpanText{};
    if (!rowSource_ || !rowSource_->OpenRow(row_, modeWord_, line_)) {
        error_ = kErrorRow;
        return 0;
    }
    const int32_t n = static_cast<int32_t>(line_.Elements.size());
    if (n == 0) return 1;
    auto el = [&](int32_t i) -> const KeisenLineElement& { return line_.Elements[static_cast<size_t>(i)]; };
    int32_t x0 = rowSource_->HalfToOffset(first);
    const int32_t limit = std::min(rowSource_->HalfToOffset(end), line_.WidthWord);
    int32_t x1 = limit;
    // An anchored span strictly inside would split the text, so the whole span is refused; no
    // error code is set on this path.
    if (ClipToAnchors(x0, x1)) return 0;
    const bool shrunk = x1 != limit;
    const int32_t last = n - 1;
    int32_t s = ItemAtX(x0, true);
    int32_t t = ItemAtX(x1, false);
    // Elements that begin left of x0 belong to what stands before the span. When no visible
    // element follows, s becomes last and the span counts as empty.
    while (s < last && ((el(s).IsHidden() && s > 0 && IsLineEndElement(s - 1)) ||
                        (el(s).Flags & KeisenLineElement::kSkipped) != 0 || el(s).X < x0)) {
        s = NextVisibleItem(s, last);
    }
    if (s >= last) return 1;

    bool trailSet = false;
    // Both s and its visible neighbour before it are linked, so the span may begin inside a linked
    // run. Such a run is not cut: s moves on to the next run start or unlinked element.
    if (el(s).Link != 0 && PrevElementLink(s, 0) != 0) {
        if (IsProtectedAt(s)) {
            error_ = kErrorProtected;
            return 0;
        }
        while (s < t && el(s).Link != 0 && (el(s).Flags & KeisenLineElement::kRunStart) == 0) s = NextElement(s, last);
    }
    // At the far end the run is taken in whole instead, and the place for trailing blanks is the
    // character after it.
    if (el(t).Link != 0 && NextElementLink(t, last) != 0) {
        if (IsProtectedAt(t + 1)) {
            error_ = kErrorProtected;
            return 0;
        }
        while (t < last && el(t + 1).Link != 0 && (el(t + 1).Flags & KeisenLineElement::kRunStart) == 0) ++t;
        if (t < last) {
            out.TrailPos = el(t + 1).Pos;
            trailSet = out.TrailPos != -1;
        }
    }

    SpanState state = SpanState::kBeforeText;
    int32_t textLeft = 0, textRight = 0, reached = -1;
    bool stopped = false;
    int32_t i = s;
    for (; i <= t && !stopped; ++i) {
        const KeisenLineElement& e = el(i);
        if (i > s && e.Left() >= x1) {
            stopped = true;
            break;
        }
        if ((e.Flags & KeisenLineElement::kStopsWalk) != 0) {
            if (!trailSet) {
                out.TrailPos = e.Pos;
                trailSet = true;
            }
            reached = std::min(e.Right(), x1);
            stopped = true;
            break;
        }
        // Elements without a character can widen the reached edge but do not change the state, so
        // they neither start nor end the text.
        if (e.Pos == -1 || e.Code == -1) {
            if (e.IsShown() && (e.Flags & KeisenLineElement::kSkipped) == 0) reached = std::min(e.Right(), x1);
            continue;
        }
        if (out.Start == -1) out.Start = e.Pos;
        const bool lineEnd = IsBreakCode(e.Code);
        const bool blank = !lineEnd && IsBlankAt(e.Pos);
        if (!lineEnd) reached = e.Right();
        if (lineEnd) {
            out.EndsInLineEnd = true;
            if (state == SpanState::kLeadBlanks) {
                out.TrailPos = e.Pos;
                trailSet = true;
            }
            stopped = true;
            break;
        }
        switch (state) {
        case SpanState::kBeforeText:
        case SpanState::kLeadBlanks:
            if (blank) {
                ++out.LeadBlanks;
                state = SpanState::kLeadBlanks;
            } else {
                state = SpanState::kText;
                textLeft = e.Left();
                textRight = e.Right();
            }
            break;
        case SpanState::kText:
            if (blank) {
                state = SpanState::kTrailBlanks;
                out.TrailPos = e.Pos;
                trailSet = true;
                out.TrailBlanks = 1;
            } else {
                textRight = e.Right();
            }
            break;
        case SpanState::kTrailBlanks:
            if (blank) {
                ++out.TrailBlanks;
            } else {
                textRight = e.Right();
                // The blanks counted so far turned out to lie between words, so they are given
                // back to the text.
                out.TrailPos = -1;
                trailSet = false;
                out.TrailBlanks = 0;
                state = SpanState::kText;
            }
            break;
        }
    }

    int32_t avail = x1;
    if (!stopped && i > t && reached >= 0) avail = reached;
    // At the row's last element the line's own right limit replaces the reached edge; a line end
    // or an anchor that moved x1 still caps it below.
    if (!stopped && t == last) avail = line_.LastRightLimit;
    if (out.EndsInLineEnd || shrunk) avail = std::min(avail, x1);

    if (out.Start != -1 && !trailSet) {
        if (t >= LastExamined()) {
            out.TrailPos = RowAppendPos();
        } else {
            out.TrailPos = -1;
            // Without trailing blanks, new ones go before the next character after the span. If
            // there is none, they would go at the row's end, and the span is marked as ending the
            // line so that PlanAlignment adds none there.
            for (int32_t j = t + 1; j < n && out.TrailPos == -1; ++j) out.TrailPos = el(j).Pos;
            if (out.TrailPos == -1) {
                out.TrailPos = RowAppendPos();
                out.EndsInLineEnd = true;
            }
        }
    }
    if (state != SpanState::kText && state != SpanState::kTrailBlanks) {
        // Blanks only, or nothing: no text to align.
        textLeft = textRight = 0;
        if (state == SpanState::kBeforeText) out.Start = -1;
    }
    // Measured from the first element, so old leading blanks count as available width and can be
    // replaced.
    out.AvailWidth = avail - el(s).Left();
    out.TextWidth = textRight - textLeft;
    return 1;
}

int CKeisenTextAligner::PlanAlignment(int32_t mode, int32_t first, int32_t end, CKeisenRowEditList& list) {
    KeisenSpanText m;
    if (!MeasureSpan(first, end, m)) return 0;
    if (m.Start == -1 || m.TextWidth <= 0) return 1;
    const int64_t free = std::max(m.AvailWidth - m.TextWidth, 0);
    // The 64-bit product cannot overflow, and the added 1 lets a gap one unit short hold a full
    // blank: free 59, proportions 1 and 0 and blank width 10 give 60 / 10 = 6.
    const auto blanks = static_cast<int32_t>(std::min<int64_t>(
        (free * measure_.Proportion1 / (measure_.Proportion1 + measure_.Proportion2) + 1) / measure_.BlankWidth, INT16_MAX));
    int32_t before = 0, after = 0;
    if (mode == 0) {
        after = m.EndsInLineEnd ? 0 : blanks;
    } else if (mode == 1) {
        // An odd blank goes after the text: 5 blanks become 2 before and 3 after.
        before = blanks / 2;
        after = m.EndsInLineEnd ? 0 : blanks - blanks / 2;
    } else if (mode == 2) {
        before = blanks;
    }
    // Both runs are checked before anything is emitted, so a refused span adds no edits to the
    // list.
    if (m.LeadBlanks > 0 && !CanDelete(m.Start, m.LeadBlanks)) return 0;
    if (m.TrailBlanks > 0 && !CanDelete(m.TrailPos, m.TrailBlanks)) return 0;
    // Replayed from the front: the trailing run goes, blanks after the text, the leading run
    // goes, blanks before the text.
    list.EmitBlanks(m.Start, before);
    list.EmitDelete(m.Start, m.LeadBlanks);
    list.EmitBlanks(m.TrailPos, after);
    list.EmitDelete(m.TrailPos, m.TrailBlanks);
    return 1;
}

int CKeisenTextAligner::AlignInColumns(int32_t mode, int32_t first, int32_t end) {
    CKeisenRowEditList list;
    if (line_.HasCells) {
        std::vector<KeisenColumnRange> cells;
        if (!ReadCells(cells)) return 0;
        for (const KeisenColumnRange& cell : cells) {
            if (cell.End < first || cell.Start > end) continue;
            // A cell that cannot be measured stays as it is; the others are still aligned.
            static_cast<void>(PlanAlignment(mode, std::max<int32_t>(cell.Start, first), std::min<int32_t>(cell.End, end), list));
        }
    } else if (!PlanAlignment(mode, first, end, list)) {
        return 0;
    }
    return ApplyEdits(list, true);
}

}  // namespace vlk
