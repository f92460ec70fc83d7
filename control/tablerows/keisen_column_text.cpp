/*
 * Finds which text of a row stands in a column given by two half positions, and how many blanks
 * lie before and behind it. The half positions become x offsets, the offsets pick laid-out
 * elements, and those elements or the cell items near them give the text positions. MeasureCell
 * then replaces the positions by the ones the row source reports for the cell. ReadCells and
 * ChainRanges prepare the cell list that the planners walk. Measuring reopens row_ and refills
 * line_, so references into line_.Elements do not outlive a call.
 */
#include <algorithm>

#include "control/tablerows/keisen_text_aligner.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

bool StopsWalk(const KeisenLineElement& e) { return (e.Flags & KeisenLineElement::kStopsWalk) != 0; }

// Units of a cell item with its header: 12, or 13 + n with a text.
int32_t CellItemUnits(const Code48Header& header) {
    return (header.flags & CCode48Item::kHasText) != 0 ? 13 + header.textLength : 12;
}

// Part of a blank is dropped and a negative width gives 0: with proportions 1 and 0 and a blank of
// 8, a width of 50 gives 6. The product is taken in 64 bits; the proportions' sum and BlankWidth
// must not be 0.
int32_t ToBlanks(int64_t width, const KeisenRowMeasure& m) {
    const int64_t blanks = width * m.Proportion1 / (m.Proportion1 + m.Proportion2) / m.BlankWidth;
    return static_cast<int32_t>(std::clamp<int64_t>(blanks, 0, INT16_MAX));
}

// A cell item's half position as the row can hold it: a value from the text beyond the row's
// half positions stands at the row's end.
int16_t CellHalf(uint16_t value, int32_t count) { return static_cast<int16_t>(std::clamp<int32_t>(value, 0, count)); }

}  // namespace

// The position of the first cell item, among the items that follow each other from the nearest
// positioned element before i, whose first half position lies above half; -1 when that element
// is neither hidden nor ends the walk, or no such item is reached.
int32_t CKeisenTextAligner::CellItemAfter(int32_t i, int32_t half) {
    int32_t j = i - 1;
    while (j >= 0 && line_.Elements[static_cast<size_t>(j)].Pos == -1) --j;
    if (j < 0) return -1;
    const KeisenLineElement& e = line_.Elements[static_cast<size_t>(j)];
    if (!e.IsHidden() && !StopsWalk(e)) return -1;
    const int32_t rowEnd = line_.ParaStart + line_.ParaLength;
    for (int32_t p = e.Pos; p >= 0 && p < rowEnd;) {
        Code48Header header;
        if (!rowSource_->ReadCellItem(p, header, nullptr)) return -1;
        // With items starting at 0 and 12 and half = 4, the second one is returned.
        if (header.value1 > half) return p;
        p += CellItemUnits(header);
    }
    return -1;
}

// Fills out for the column from a to b. A return of 1 may still mean that no text was found; 0
// means that error_ is set. With strict, a column edge inside a protected linked run is refused.
int CKeisenTextAligner::ColumnTextRange(int32_t a, int32_t b, KeisenColumnText& out, int32_t flags, bool strict) {
    if (!rowSource_ || !rowSource_->OpenRow(row_, modeWord_, line_)) {
        error_ = kErrorRow;
        return 0;
    }
    // The caller's style survives the reset, because only kMeasureIndent reads a new one.
    const uint32_t style = out.Style;
    out = KeisenColumnText{};
    out.Style = style;
    const int32_t o = static_cast<int32_t>(line_.Elements.size()) - 1;
    if (o < 0) return 1;
    auto el = [&](int32_t i) -> const KeisenLineElement& { return line_.Elements[static_cast<size_t>(i)]; };

    int32_t c = rowSource_->HalfToOffset(a);
    if (c > 0) --c;
    // The window is one unit wider on both sides: offsets 40 and 80 give c = 39 and d = 81, if the
    // row is wide enough.
    const int32_t d = std::min(rowSource_->HalfToOffset(b), line_.WidthWord) + 1;
    int32_t f = ItemAtX(c, true);
    int32_t t = b < halfCount_ ? ItemAtX(d, false) : o;
    if (f < 0 || t < 0) return 1;
    // Positions taken from cell items win over those of elements; -1 leaves m or u to be settled
    // further down.
    int32_t m = CellItemAfter(f, a);
    int32_t u = CellItemAfter(t, b);
    const bool reachesEnd = b >= halfCount_ || (t == o && ItemAtX(d, true) == o);

    // Start skipping.
    auto skipStart = [&]() {
        if (f >= o) return false;
        if (f < t) f = NextVisibleItem(f, o);
        return true;
    };
    if (el(f).IsHidden() && f > 0 && IsLineEndElement(f - 1) && !skipStart()) return 1;
    if ((el(f).Flags & KeisenLineElement::kSkipped) != 0 && !skipStart()) return 1;
    bool tabNoted = false;
    while (el(f).Left() < c) {
        if (f >= o) return 1;
        if (el(f).Code == 9) tabNoted = true;
        if (f == t) break;
        f = NextVisibleItem(f, o);
    }

    // A linked run across either edge belongs to the column as a whole.
    if (f > 0 && el(f).Link != 0) {
        if ((el(f).Flags & KeisenLineElement::kRunStart) == 0) {
            if (strict && IsProtectedAt(f)) {
                error_ = kErrorProtected;
                return 0;
            }
            while (f < t && el(f).Link != 0 && (el(f).Flags & KeisenLineElement::kRunStart) == 0) {
                f = NextElement(f, o);
                if (f >= o) return 1;
            }
        }
        if (m == -1 && !el(f).IsHidden() && !StopsWalk(el(f))) m = el(f).Pos;
    }
    if (t < o && el(t).Link != 0) {
        if ((el(t).Flags & KeisenLineElement::kRunStart) == 0 && !reachesEnd) {
            if (strict && IsProtectedAt(t + 1)) {
                error_ = kErrorProtected;
                return 0;
            }
            while (t > f && t > 0 && el(t - 1).Link != 0) {
                t = PrevElement(t, f);
                if ((el(t).Flags & KeisenLineElement::kRunStart) != 0) break;
            }
        }
        if (u == -1) u = el(t).Pos;
    }
    if (m == -1 && el(f).Code != -1 && !StopsWalk(el(f)) &&
        (!el(f).IsHidden() || (el(f).Flags & KeisenLineElement::kRunStart) != 0)) {
        m = el(f).Pos;
        // An end before the start would give a negative length; moving the start back makes the
        // text empty.
        if (u != -1 && u < m) m = u;
    }

    if ((flags & kMeasureIndent) != 0) {
        out.Style = el(f).Style;
        // The blanks before the text fill no more than the column.
        out.Indent = HasAnchorBefore(f) ? 0 : ToBlanks(static_cast<int64_t>(std::min(el(f).Left(), d)) - c, measure_);
    }

    // The text walk.
    const int32_t lastExamined = LastExamined();
    // ended records that the text stops inside the column, and from then on c stands still. The
    // walk goes on after a break, so LastBreak is the last one met.
    bool ended = false;
    int32_t e = f;
    for (;;) {
        const KeisenLineElement& item = el(e);
        if (item.Pos == -1 || StopsWalk(item)) {
            ended = true;
        } else if ((item.Flags & KeisenLineElement::kSkipped) != 0) {
            break;
        }
        if (item.Code == 10 || item.Code == 16) {
            out.BreakInside = true;
            ended = true;
            out.LastBreak = item.Pos;
        } else if (IsLineEndElement(e)) {
            ended = true;
        } else {
            const int32_t end = item.X + item.Offset + (e == lastExamined ? 0 : item.Width);
            if (!ended) c = end;
            if (end > d) break;
        }
        const int32_t next = NextVisibleItem(e, o);
        if (next > t || next == e) {
            e = t;
            break;
        }
        e = next;
    }

    int32_t length = 0;
    // The end comes from the first source that has one: the next cell item or run, the end of the
    // row, or the element at which the walk stopped.
    if (m == -1) {
        length = 0;
    } else if (u != -1) {
        length = u - m;
    } else if (reachesEnd) {
        const KeisenLineElement& last = el(o);
        length = (last.IsHidden() || StopsWalk(last) ? last.Pos : line_.ParaStart + line_.ParaLength) - m;
    } else {
        int32_t g = el(e).Pos;
        if (g == -1) {
            // An element without a position borrows one from an earlier element that ends the
            // text, else from the next element that has one, else the row's end serves.
            int32_t j = e;
            while (j >= f && el(j).Pos == -1) --j;
            if (j >= f && (StopsWalk(el(j)) || (el(j).IsHidden() && j > 0 && IsLineEndElement(j - 1)))) g = el(j).Pos;
        }
        if (g == -1) {
            g = line_.ParaStart + line_.ParaLength;
            for (int32_t j = e + 1; j <= o; ++j) {
                if (el(j).Pos != -1) {
                    g = el(j).Pos;
                    break;
                }
            }
        }
        length = g - m;
    }
    out.Start = m;
    out.Length = std::max(length, 0);
    // With d = 81, text ending at 49, no anchors to skip and a blank of 8, 32 units give 4 blanks.
    if ((flags & kMeasurePad) != 0 && ended && b > 1) out.Pad = ToBlanks(static_cast<int64_t>(d) - SkipAnchors(c), measure_);
    // The tab stands for the whole indent; EmitIndent writes one tab instead of blanks.
    if (tabNoted && out.Indent != 0) {
        out.SeparateBreak = true;
        out.Indent = 0;
    }
    return 1;
}

int CKeisenTextAligner::MeasureCell(int32_t cell, int32_t first, int32_t end, KeisenColumnText& out, int32_t flags) {
    if (!ColumnTextRange(first, end, out, flags, true)) return 0;
    const int32_t start = rowSource_->CellTextStart(cell);
    const int32_t cellEnd = rowSource_->CellTextEnd(cell);
    if (start < 0 || cellEnd < start) {
        error_ = kErrorRow;
        return 0;
    }
    // Pad was measured from the end of a shorter text, so it does not describe the room behind the
    // cell's full text.
    if (out.Length < cellEnd - start) out.Pad = 0;
    out.Start = start;
    out.Length = cellEnd - start;
    return 1;
}

int CKeisenTextAligner::ReadCells(std::vector<KeisenColumnRange>& out) {
    out.clear();
    if (!rowSource_) {
        error_ = kErrorRow;
        return 0;
    }
    const int32_t count = rowSource_->CellCount();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t pos = rowSource_->CellItemPos(i);
        Code48Header header;
        if (pos < 0 || !rowSource_->ReadCellItem(pos, header, nullptr)) {
            error_ = kErrorRow;
            return 0;
        }
        KeisenColumnRange range;
        range.Start = CellHalf(header.value1, halfCount_);
        range.End = CellHalf(header.value2, halfCount_);
        // The planners use this item position as the place of their edits to the cell.
        range.Reserved = pos;
        out.push_back(range);
    }
    return 1;
}

// Runs backwards so that a range receives the start of the one behind it: 0 to 8 and 10 to 20 in a
// row of 30 get 10 and 30. The high half of Next is kept. Run it again after ranges are added or
// moved.
void CKeisenTextAligner::ChainRanges(std::vector<KeisenColumnRange>& ranges) const {
    uint16_t following = static_cast<uint16_t>(halfCount_);
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        it->Next = static_cast<int32_t>(plat::JoinHalves(following, plat::HighHalf(it->Next)));
        following = static_cast<uint16_t>(it->Start);
    }
}

}  // namespace vlk
