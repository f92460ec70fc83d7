/*
 * Compares the column ranges a row should have with the cells it has now and writes the difference
 * as a list of edits. The planners leave the text alone while they work, so the positions they
 * emit count from the row as it stands before any edit. PlanColumns and PlanRow walk wanted ranges
 * and cells side by side, which needs both in ascending order and chained by ChainRanges. A
 * planner that returns 0 has given up, and its list is not applied.
 */
#include <algorithm>

#include "control/tablerows/keisen_text_aligner.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

int32_t NextFirst(const KeisenColumnRange& r) { return plat::LowHalf(r.Next); }

}  // namespace

// A count of zero or less succeeds and emits nothing, so callers can pass plain differences of
// positions. A 0 means that CanDelete refused, and the callers then give up the plan.
int CKeisenTextAligner::EmitCheckedDelete(CKeisenRowEditList& list, int32_t pos, int32_t n) {
    if (n < 1) return 1;
    if (!CanDelete(pos, n)) return 0;
    list.EmitDelete(pos, n);
    return 1;
}

void CKeisenTextAligner::EmitIndent(int32_t pos, const KeisenColumnText& m, CKeisenRowEditList& list) {
    const int32_t cls = rowSource_->StyleClass(m.Style);
    if (cls != 0 && cls <= 4) return;
    if (m.SeparateBreak) {
        list.EmitAt(keisen_edit::kTab, pos);
    } else {
        list.EmitBlanks(pos, m.Indent);
    }
}

// An empty or reversed range counts as holding no text.
bool CKeisenTextAligner::HoldsNoText(int32_t from, int32_t to) {
    for (int32_t p = from; p < to; ++p) {
        if (!IsBlankAt(p) && !IsBreakCode(CharAt(p))) return false;
    }
    return true;
}

// Ends a column's text with a break and drops its trailing blanks. With s = 100 and three letters,
// two blanks and a code 14, e goes from 106 to 105 and then to 103: a break is planned at 103, the
// blanks at 103 and 104 go, and the code 14 stays.
int CKeisenTextAligner::CloseText(int32_t s, int32_t length, const KeisenColumnText& m, bool copyForm,
                                  CKeisenRowEditList& list) {
    int32_t e = s + length;
    int32_t n = length;
    const char16_t lastUnit = length > 0 ? CharAt(s + length - 1) : 0;
    if (length > 0 && lastUnit == 14) {
        --e;
        --n;
    }
    if (m.BreakInside) {
        e = m.LastBreak;
        n = m.LastBreak - s;
    }
    int32_t blanks = 0;
    while (n - blanks > 0 && IsBlankAt(e - 1 - blanks)) ++blanks;
    e -= blanks;
    n -= blanks;
    // Emitted before the deletion at the same position because the list is applied in reverse: the
    // blanks go first, then the break goes in. The other way round the deletion would take the new
    // break. A text of blanks only has n = 0 and gets no break.
    if (!m.BreakInside && n > 0 && !(copyForm && IsBreakCode(lastUnit))) list.EmitAt(keisen_edit::kBreak, e);
    return EmitCheckedDelete(list, e, blanks);
}

int CKeisenTextAligner::ReadChainedCells(std::vector<KeisenColumnRange>& cells) {
    if (!ReadCells(cells)) return 0;
    ChainRanges(cells);
    return 1;
}

// Fits cells to wanted ranges by moving their edges, by copying a cell that several ranges share
// and by adding or deleting items. wm must describe wanted[i], so it is measured again after i
// moves.
int CKeisenTextAligner::PlanColumns(std::vector<KeisenColumnRange>& wanted, CKeisenRowEditList& list) {
    ChainRanges(wanted);
    if (wanted.empty()) {
        error_ = kErrorRanges;
        return 0;
    }
    std::vector<KeisenColumnRange> cells;
    if (!ReadChainedCells(cells)) return 0;
    const size_t cellCount = cells.size();
    size_t i = 0;
    size_t j = 0;
    KeisenColumnText wm;
    auto measureWanted = [&]() { return ColumnTextRange(wanted[i].Start, wanted[i].End, wm, kMeasureIndent, true); };
    if (!measureWanted()) return 0;
    // New items go in before the first cell, or at the first line's start without cells, until the
    // loop moves this to the text end of the cell last visited.
    int32_t lastEnd = cellCount > 0 ? static_cast<int32_t>(cells[0].Reserved) : line_.FirstLineStart;

    if (wanted[0].Start == 0 && wanted[0].End == 0) {
        // A row without columns: its cells give way to an empty one, unless one holds text,
        // when the row keeps its cells.
        for (size_t k = 0; k < cellCount; ++k) {
            const auto cell = static_cast<int32_t>(k);
            if (!HoldsNoText(rowSource_->CellTextStart(cell), rowSource_->CellTextEnd(cell))) return 1;
        }
        list.EmitItem(lastEnd, 0, 0);
        i = 1;
    } else {
        bool moved = false;
        while (j < cellCount && i < wanted.size()) {
            const KeisenColumnRange& cell = cells[j];
            const int32_t cf = cell.Start, ce = cell.End, cn = NextFirst(cell), cp = cell.Reserved;
            const int32_t te = rowSource_->CellTextEnd(static_cast<int32_t>(j));
            lastEnd = te;
            KeisenColumnText cm;
            if (!MeasureCell(static_cast<int32_t>(j), cf, ce, cm, 0)) return 0;
            const int32_t s2 = cm.Start == -1 ? te : cm.Start, l2 = cm.Length;
            int32_t wf = wanted[i].Start, we = wanted[i].End;
            int32_t s = wm.Start == -1 ? te : wm.Start;
            int32_t length = wm.Length;
            // With a common end the text runs to the end of the cell's own text, whatever was
            // measured: cell text of 10 units from 20 and a wanted start of 24 give 30 - 24 = 6.
            if (ce == we) length = std::max(0, s2 + l2 - s);

            if (ce < wf) {
                // A cell beside no wanted range goes only when it holds no text; else it stays.
                if (HoldsNoText(s2, te) && !EmitCheckedDelete(list, cp, te - cp)) return 0;
                if (!measureWanted()) return 0;
                ++j;
                continue;
            }
            if (cf < wf) {
                list.EmitSetFirst(cp, wf);
                const bool dropsLead = HoldsNoText(s2, s);
                if (dropsLead) {
                    if (length != 0) EmitIndent(s2, wm, list);
                    int32_t n = s - s2;
                    // A break just before the wanted text is kept: with s2 = 20, s = 26 and a
                    // break at 25, only 20 to 24 go.
                    if (n > 0 && IsBreakCode(CharAt(s - 1))) --n;
                    if (!EmitCheckedDelete(list, s2, n)) return 0;
                } else {
                    // Text before the wanted range (under the new line) opens the wanted text,
                    // which then may already end in its break.
                    length += s - s2;
                    s = s2;
                }
                if (length != 0 && !CloseText(s, length, wm, !dropsLead, list)) return 0;
                moved = true;
            } else if (wf < cf) {
                list.EmitSetFirst(cp, wf);
                moved = true;
            }
            // The cell keeps the first wanted range and is copied for further ones that start
            // before the next cell. In a row of 30 half positions, a single cell 0 to 20 with 0 to
            // 8 and 10 to 20 wanted ends at 8 and is copied once as 10 to 20.
            if (we < ce) {
                list.EmitSetEnd(cp, we);
                // Where the left edge moved right, the text has been closed above; a second call
                // would plan a second break.
                if (!moved && length != 0 && !CloseText(s, length, wm, false, list)) return 0;
                while (NextFirst(wanted[i]) < cn) {
                    if (++i >= wanted.size()) {
                        error_ = kErrorRanges;
                        return 0;
                    }
                    const int32_t previousEnd = s + length;
                    if (!measureWanted()) return 0;
                    wf = wanted[i].Start;
                    we = wanted[i].End;
                    s = wm.Start == -1 ? te : wm.Start;
                    length = we == ce ? std::max(0, s2 + l2 - s) : wm.Length;
                    if (HoldsNoText(previousEnd, s)) {
                        if (!EmitCheckedDelete(list, previousEnd, s - previousEnd)) return 0;
                    } else if (previousEnd < s) {
                        // Text between the two wanted ranges (under the line between them) opens
                        // the next one, without its indent.
                        length += s - previousEnd;
                        s = previousEnd;
                        wm.Indent = 0;
                        wm.SeparateBreak = false;
                    }
                    // In reverse order the indent goes in at s first and the copied item then
                    // lands in front of it, so the blanks belong to the new cell.
                    list.EmitCopy(s, cp, wf, we);
                    if (length != 0) {
                        EmitIndent(s, wm, list);
                        if (!CloseText(s, length, wm, true, list)) return 0;
                    }
                }
                // The cell's text after the last wanted text goes when it is only blanks.
                if (we < ce && HoldsNoText(s + length, s2 + l2) &&
                    !EmitCheckedDelete(list, s + length, s2 + l2 - (s + length))) {
                    return 0;
                }
            }
            ++i;
            ++j;
            moved = false;
            if (i < wanted.size() && !measureWanted()) return 0;
        }
    }
    // Wanted ranges left over get new cell items; cells left over go when they hold no text.
    for (; i < wanted.size(); ++i) list.EmitItem(lastEnd, wanted[i].Start, wanted[i].End);
    for (; j < cellCount; ++j) {
        const int32_t cp = cells[j].Reserved;
        const int32_t te = rowSource_->CellTextEnd(static_cast<int32_t>(j));
        if (HoldsNoText(rowSource_->CellTextStart(static_cast<int32_t>(j)), te) && !EmitCheckedDelete(list, cp, te - cp)) {
            return 0;
        }
    }
    return 1;
}

// Fits the cells to the wanted ranges while holding their text in place: an edge moved left, or a
// gap swallowed by a merge, is made up with blanks. Cells are not split here, and the one thing
// deleted from their text is a break inside a merged cell. Cells beyond the last wanted range stay
// as they are.
int CKeisenTextAligner::PlanRow(std::vector<KeisenColumnRange>& wanted, CKeisenRowEditList& list) {
    ChainRanges(wanted);
    if (wanted.empty()) {
        error_ = kErrorRow;
        return 0;
    }
    std::vector<KeisenColumnRange> cells;
    if (!ReadChainedCells(cells)) return 0;
    if (cells.empty()) {
        error_ = kErrorRow;
        return 0;
    }
    const int32_t cellCount = static_cast<int32_t>(cells.size());
    int32_t j = 0;
    KeisenColumnText cm;
    auto measureCell = [&]() {
        return MeasureCell(j, cells[static_cast<size_t>(j)].Start, cells[static_cast<size_t>(j)].End, cm,
                           kMeasurePad | kMeasureIndent);
    };
    if (!measureCell()) return 0;
    size_t i = 0;
    for (; i < wanted.size() && j < cellCount; ++i) {
        const int32_t wf = wanted[i].Start, we = wanted[i].End, wn = NextFirst(wanted[i]);
        const KeisenColumnRange cell = cells[static_cast<size_t>(j)];
        const int32_t cf = cell.Start, ce = cell.End, cp = cell.Reserved;
        const int32_t te = rowSource_->CellTextEnd(j), ts = rowSource_->CellTextStart(j);
        // The cell lies wholly to the right, so j and cm stay for the next wanted range. A 0 to 0
        // cell is taken over instead.
        if (we < cf && !(cf == 0 && ce == 0)) {
            list.EmitItem(cp, wf, we);
            continue;
        }
        int32_t carry = 0;
        bool pending = false;
        int32_t pendingPos = te;
        int32_t total = cm.Length;
        if (wf < cf) {
            list.EmitSetFirst(cp, wf);
            // Two half positions count as one blank: moving the edge from 10 to 4 with an indent
            // of 1 gives 1 + 6 / 2 = 4. Without text in this cell, carry waits for text from a
            // merged one.
            carry = cm.Indent + (cf - wf) / 2;
            pending = true;
            if (cm.Length != 0) {
                list.EmitBlanks(ts, carry);
                carry = 0;
                pending = te > 0 && !IsBreakCode(CharAt(te - 1));
            }
        } else if (cf < wf) {
            list.EmitSetFirst(cp, wf);
        }
        bool merged = false;
        if (ce < we) {
            total = 0;
            if (ce <= wn) {
                merged = true;
                pending = true;
                const int32_t first = j;
                for (;;) {
                    const KeisenColumnRange& run = cells[static_cast<size_t>(j)];
                    total += cm.Length;
                    pendingPos = rowSource_->CellTextEnd(j);
                    if (j == first) {
                        list.EmitSetEnd(run.Reserved, we);
                    } else {
                        list.EmitAt(keisen_edit::kRemoveCell, run.Reserved);
                    }
                    // The room behind this cell becomes blanks before the next text: a pad of 2
                    // and a gap from 10 to 14 give 2 + 4 / 2 = 4. Cells without text pass the sum
                    // on.
                    carry += cm.Pad + (NextFirst(run) - run.End) / 2;
                    if (cm.Length != 0 && cm.BreakInside && !EmitCheckedDelete(list, cm.LastBreak, 1)) return 0;
                    if (++j >= cellCount) {
                        pendingPos = cm.Start + cm.Length;
                        break;
                    }
                    if (!measureCell()) return 0;
                    if (cells[static_cast<size_t>(j)].End > wn) break;
                    if (cm.Length != 0) {
                        // The next round emits the item's removal at this same position; in
                        // reverse order the item goes first and the blanks take its place.
                        list.EmitBlanks(cells[static_cast<size_t>(j)].Reserved, carry + cm.Indent);
                        carry = 0;
                    }
                }
            }
        }
        const bool breakInside = cm.BreakInside;
        if (!merged && ce >= we) {
            if (++j < cellCount && !measureCell()) return 0;
        }
        if (pending && total != 0 && !breakInside) list.EmitAt(keisen_edit::kBreak, pendingPos);
    }
    const int32_t at = rowSource_->CellTextEnd(std::min(j, cellCount - 1));
    for (; i < wanted.size(); ++i) list.EmitItem(at, wanted[i].Start, wanted[i].End);
    return 1;
}

// Turns the cells into running text, with blanks for the room around them. A first cell starting
// at 4 with an indent of 1 gives 1 + 4 / 2 = 3 blanks. A cell without text passes its share on,
// and what is left after the last text is dropped.
int CKeisenTextAligner::PlanCellRemoval(CKeisenRowEditList& list) {
    std::vector<KeisenColumnRange> cells;
    if (!ReadChainedCells(cells)) return 0;
    int32_t carry = 0;
    int32_t previousEnd = 0;
    for (int32_t j = 0; j < static_cast<int32_t>(cells.size()); ++j) {
        const KeisenColumnRange& cell = cells[static_cast<size_t>(j)];
        KeisenColumnText cm;
        if (!MeasureCell(j, cell.Start, cell.End, cm, kMeasurePad | kMeasureIndent)) return 0;
        carry += cm.Indent + (cell.Start - previousEnd) / 2;
        previousEnd = cell.End;
        if (cm.Length != 0 && carry != 0) {
            list.EmitBlanks(cell.Reserved, carry);
            carry = 0;
        }
        list.EmitAt(keisen_edit::kRemoveCell, cell.Reserved);
        if (cm.Length != 0 && cm.BreakInside && !EmitCheckedDelete(list, cm.LastBreak, 1)) return 0;
        carry += cm.Pad;
    }
    if (!cells.empty()) {
        const int32_t te = rowSource_->CellTextEnd(static_cast<int32_t>(cells.size()) - 1);
        char16_t unit = 0;
        if (te >= 0 && rowSource_->ReadChar(te, unit) && unit == 14) {
            // Applied in reverse: the code 10 goes in at te, then the code 14 behind it goes.
            if (!EmitCheckedDelete(list, te + 1, 1)) return 0;
            list.EmitAt(keisen_edit::kBreak, te);
        }
    }
    return 1;
}

// Rows without cells are accepted, since PlanColumns can create them. The kContinuesAbove flag is
// cleared directly in the row, outside the edit list, and the other flags are written back as
// read.
int CKeisenTextAligner::ApplyColumns(std::vector<KeisenColumnRange>& wanted) {
    std::vector<KeisenColumnRange> cells;
    if (!ReadCells(cells)) return 0;
    for (const KeisenColumnRange& cell : cells) {
        Code48Header header;
        if (!rowSource_->ReadCellItem(cell.Reserved, header, nullptr) ||
            !rowSource_->SetCellFlags(cell.Reserved, header.flags & ~static_cast<uint16_t>(KeisenCellHeader::kContinuesAbove))) {
            error_ = kErrorEdit;
            return 0;
        }
    }
    CKeisenRowEditList list;
    return PlanColumns(wanted, list) && ApplyEdits(list, false) ? 1 : 0;
}

// HasCells comes from line_, so the row must have been opened before. The early success also keeps
// PlanRow from reporting a row without cells as an error.
int CKeisenTextAligner::ApplyRowRanges(std::vector<KeisenColumnRange>& wanted) {
    if (!line_.HasCells) return 1;
    CKeisenRowEditList list;
    return PlanRow(wanted, list) && ApplyEdits(list, false) ? 1 : 0;
}

int CKeisenTextAligner::ApplyCellRemoval() {
    if (!line_.HasCells) return 1;
    CKeisenRowEditList list;
    return PlanCellRemoval(list) && ApplyEdits(list, false) ? 1 : 0;
}

}  // namespace vlk
