// Loading a laid-out line's items: the characters of the line are measured again segment by
// segment into the item buffer and placed with each segment's alignment, so that drawing,
// caret placement and hit testing can walk them with the buffer's iterator.

#include <algorithm>

#include "control/layout/line_building_services.h"
#include "control/layout/line_metrics.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"

namespace vlk {

namespace {

bool IsDistributed(uint16_t align) { return align == 3 || align == 4; }

}  // namespace

// Serves a repeated request from the buffer when line, mode and flags match what it holds;
// otherwise it clears the buffer and lets BuildItems() fill it. Returns 0 when there is no buffer
// or nothing could be built.
int CALineTable::LoadLine(int32_t lineIndex, int32_t mode, int32_t flags) {
    if (!ItemArray) return 0;
    const CALayoutLine* laidOut = GetLine(lineIndex);
    const ScopedTextWindow window(*this, laidOut != nullptr ? laidOut->TextUnits() : -1);
    // Any load consumes the note of a line laid out anew; a line laid out anew is measured again.
    ItemArray->ShiftedOnLoad = lineIndex == ItemArray->RelaidLine ? 1 : 0;
    ItemArray->RelaidLine = -1;
    if (mode == 1) flags |= kLoadRefreshFields;
    // The alias is folded into the one flag before the comparison below, so both spellings of a
    // request match the same loaded line.
    if (flags & kLoadSecondModeAlias) flags = (flags & ~kLoadSecondModeAlias) | kLoadSecondMode;
    if (lineIndex == ItemArray->LoadedLine && mode == ItemArray->LoadedMode && ItemArray->ShiftedOnLoad == 0) {
        // Mode 1 disregards a difference in kLoadGridAfter alone; the other modes need equal
        // flags.
        const bool same = mode == 1 ? (flags & ~kLoadGridAfter) == (ItemArray->LoadedFlags & ~kLoadGridAfter)
                                    : flags == ItemArray->LoadedFlags;
        if (same) return 1;
    }
    ItemArray->Clear();
    // The editing engine places its caret by elements: a field laid out by kind is one of them.
    ModeFlags.Editing = mode == 2 ? 1 : 0;
    const int built = BuildItems(lineIndex, flags);
    ModeFlags.Editing = 0;
    if (built == 0) return 0;
    // Set last, because Clear() has put LoadedMode to -1: a failed build leaves it there, and the
    // next request in a real mode builds again.
    ItemArray->LoadedMode = mode;
    return 1;
}

int CALineTable::BuildItems(int32_t lineIndex, int32_t flags) {
    const bool laidOut = lineIndex >= 0 && lineIndex < LineCount() - 1;
    const bool virtualLine = lineIndex >= LineCount() - 1 && (flags & kLoadGridAfter) && loadServices_ != nullptr;
    if (measure_ == nullptr || !(laidOut || virtualLine)) return 0;
    CALineItemArray& items = *ItemArray;
    int32_t count = 0;
    if ((flags & kLoadGrid) && loadServices_ != nullptr) {
        // Clear() left the count at the full capacity; the service must find an empty buffer
        // instead.
        items.ItemCount = 0;
        count = loadServices_->FillGridItems(lineIndex, items);
    } else if (laidOut) {
        CALayoutLine& line = *GetLine(lineIndex);
        ModeFlags.Draft = (flags & kLoadDraft) ? 1 : 0;
        ModeFlags.Second = (flags & kLoadSecondMode) ? 1 : 0;
        count = (line.Flags & line_flag::kObjectLine) ? 0 : LoadItems(lineIndex);
        const CALineItem* last = count > 0 ? items.RecordOfItem(count - 1) : nullptr;
        // An end-of-text item stays in the buffer but is left out of TextItemCount, which bounds
        // the walk over visible items.
        items.TextItemCount = last != nullptr && last->Code == layout_code::kEndOfText ? count - 1 : count;
        if (last != nullptr && layout_code::IsBreakCode(last->Code)) {
            const CALayoutLine* next = GetLine(lineIndex + 1);
            const bool nextHidden = next != nullptr && (ModeFlags.Draft ? (next->Flags & line_flag::kDraftHidden)
                                                                        : (next->Flags & line_flag::kNoHeight));
            if (nextHidden) items.RecordOfItem(count - 1)->Flags |= item_flag::kBreakNotShown;
        }
        ModeFlags.Draft = ModeFlags.Second = 0;
        // A line broken after a hyphen shows no grid after it.
        if ((flags & kLoadGridAfter) && loadServices_ != nullptr &&
            (last == nullptr || last->Code != layout_code::kHyphen)) {
            // The real count has to stand here before the service runs, since it adds its items
            // behind the text.
            items.ItemCount = count;
            count = loadServices_->FillGridAfter(lineIndex, items);
        }
    } else {
        items.ItemCount = 0;
        count = loadServices_->FillVirtualLine(lineIndex, items);
    }
    items.ItemCount = count;
    items.LoadedLine = lineIndex;
    items.LoadedFlags = flags;
    return 1;
}

// Fills the buffer segment by segment: each segment's text is measured from its left edge, placed
// by its alignment, and then walked once more to give the items their final positions. Fill
// carries the text position and item index across segments. Returns the number of items, fillers
// included.
int32_t CALineTable::LoadItems(int32_t lineIndex) {
    CALayoutLine& q = *GetLine(lineIndex);
    CALineItemArray& items = *ItemArray;
    if (CharFormat) CharFormat->UseForAll = (q.Flags & line_flag::kBaseFormatOnly) ? 1 : 0;
    StepPlain = (q.Flags & line_flag::kHasItems) ? 0 : 1;
    if (CharRunCache) CharRunCache->ValidThrough = q.NextStart;
    CellLine = -1;
    LineDepth = q.Depth;
    PitchBase = q.PitchBase;
    PitchExtra = q.PitchExtra;
    ParagraphLimit = -1;

    Fill = CALineFillState{};
    FieldUnitStart = FieldUnitEnd = -1;
    Fill.Pos = Walk(q.StartPos() - 1, 0);
    Fill.Item = CurrentItem();
    if (Fill.Item) *Fill.Item = CALineItem{};
    FillLine = &q;
    int32_t minTop = kNoPosition;
    int32_t maxBottom = 0;
    // The position of the text end itself is still loaded, but nothing behind it: with a TextEnd()
    // of 50 and a NextStart of 60, the end is 51. A negative NextStart gives an empty range.
    const int32_t end = q.NextStart >= 0 ? std::min(q.NextStart, TextEnd() + 1) : q.StartPos();
    // A table row shown gets its filler items: column spaces between the cells, each cell's end
    // item and trailing spaces, and the mark of its break code.
    const bool rowFillers = loadServices_ != nullptr && ModeFlags.Editing == 0 && RowRules() != nullptr &&
                            q.Cells != nullptr && !q.Cells->Cells.empty();
    // The services append after the items placed so far; the fill goes on after theirs.
    const auto appendFillers = [&](const auto& add) {
        items.ItemCount = Fill.ItemIndex;
        add();
        Fill.ItemIndex = items.ItemCount;
        // Puts the count back to the open state, which Grow() recognises and carries along when
        // measuring needs more records.
        items.ItemCount = items.Capacity() - 1;
        Fill.Item = CurrentItem();
        if (Fill.Item) *Fill.Item = CALineItem{};
    };
    int32_t previousRight = 0;

    for (int32_t j = 0; j < q.SegmentCount(); ++j) {
        CALineSegment& segment = q.Segments[static_cast<size_t>(j)];
        if (rowFillers) {
            appendFillers([&] { loadServices_->AddGridSpaces(lineIndex, previousRight, segment.Left, items); });
            previousRight = segment.Right;
        }
        if (segment.IsSkipped()) {
            // No text is placed here, but the buffer keeps the extent of the skipped segment as an
            // obstacle.
            items.Obstacles.push_back({segment.Cell, segment.Left, segment.Right});
            continue;
        }
        // A segment's text runs up to the start of the next one, and the last segment's up to the
        // end of the line.
        int32_t segmentEnd =
            j + 1 < q.SegmentCount() ? std::min(q.Segments[static_cast<size_t>(j) + 1].StartPos, end) : end;
        const CALineCell* cell = RowRules() != nullptr ? CellOfSegment(q, segment) : nullptr;
        if (cell != nullptr) {
            // A cell's segment shows the text of the cell's part that the line was built with.
            Fill.Pos = Walk(cell->TextStart - 1, 0);
            segmentEnd = std::min(cell->TextStart + cell->ShiftedLength, end);
        }
        if (Fill.Pos >= end) continue;
        const int32_t first = Fill.ItemIndex;
        // Decided before measuring, because MeasureRun() moves Fill.Pos on and the second test
        // needs the position where the segment began.
        const bool cellEnds = cell != nullptr && ((segment.Flags & segment_flag::kCellTextEnds) ||
                                                  (cell->TextEnd <= segmentEnd && Fill.Pos < segmentEnd));
        if (Fill.Pos < segmentEnd) {
            FillSegment = &segment;
            FillSegmentIndex = j;
            PlaceSegmentText(q, segment, MeasureRun(segment, segmentEnd));
        }
        // The positions are set anew from TextLeft because PlaceSegmentText() may have moved it,
        // while measuring started its pen at the segment's left edge. The advances are read after
        // justification for the same reason.
        int32_t pen = segment.TextLeft;
        for (int32_t i = first; i < Fill.ItemIndex; ++i) {
            CALineItem* item = items.RecordOfItem(i);
            if (item == nullptr) break;
            item->Segment = j;
            // The top is derived from the base position, so the baseline has to be set first.
            item->Baseline = GetItemBaseline(*item, q);
            item->Top = GetItemTop(*item, q, item->Baseline);
            item->X = pen + item->SpaceBefore;
            pen += item->FullAdvance();
            minTop = std::min(minTop, item->Top);
            maxBottom = std::max(maxBottom, item->Top + item->Height);
            if (item->SqueezeState == 2 || item->SqueezeState == 3) item->ClassMark = 1;
        }
        if (rowFillers && cell != nullptr && cell->LeftColumn < cell->RightColumn) {
            appendFillers([&] {
                if (cellEnds) {
                    static_cast<void>(loadServices_->AddCellEndMark(lineIndex, j, items, cell->TextStart == cell->TextEnd));
                }
                loadServices_->AddTrailingSpaces(lineIndex, j, items);
            });
        }
    }
    if (rowFillers) {
        appendFillers([&] {
            loadServices_->AddGridSpaces(lineIndex, previousRight, -1, items);
            static_cast<void>(loadServices_->AddBreakMark(lineIndex, items));
        });
    }
    const int32_t count = Fill.ItemIndex;
    // The record behind the last item is reset and gets position -1, which marks it as no text
    // item. It is not part of the returned count.
    if (CALineItem* terminator = items.RecordOfItem(count)) {
        *terminator = CALineItem{};
        terminator->Pos = -1;
    }
    items.MinTop = minTop;
    items.MaxBottom = maxBottom;
    // The state of this pass is dropped, so that later measuring does not run with this line's
    // settings or with pointers to its segments.
    ModeFlags.Hidden = 0;
    StepPlain = 0;
    if (CharFormat) CharFormat->UseForAll = 0;
    FillLine = nullptr;
    FillSegment = nullptr;
    return count;
}

// Measures items from Fill.Pos up to end and returns the width they take from the segment's left
// edge. The index range LineStartIndex to LineEndIndex and the compression totals gathered here
// are what PlaceSegmentText() works on next, so the two calls belong together.
int32_t CALineTable::MeasureRun(CALineSegment& segment, int32_t end) {
    LineStartIndex = StretchFromIndex = Fill.ItemIndex;
    LineEndIndex = kNoPosition;
    PrevMeasure = PrevClass = PrevClassSize = PendingClassSpace = 0;
    CompressTotals.Clear();
    TabSeen = 0;
    const int64_t spread = static_cast<int64_t>(PitchBase) + PitchExtra;
    // Starts the distribution of the extra pitch as if it had run from the line's origin: with
    // PitchBase 90, PitchExtra 10 and Left 1000, the accumulator begins at 100. The product is
    // formed in 64 bits, and a pitch sum of zero skips the division.
    SpreadAccumulator = spread != 0 ? static_cast<int32_t>(static_cast<int64_t>(PitchExtra) * segment.Left / spread) : 0;
    Fill.Pen = segment.Left;
    Fill.Item = CurrentItem();
    if (Fill.Item) Fill.Item->X = Fill.Pen;
    while (Fill.Pos < end && Fill.Item != nullptr) {
        // Growth comes early enough to leave records for a hyphen and the closing record: with 128
        // records it is due at item index 125. If the buffer is at its limit, the run ends here
        // with the items it has.
        if (Fill.ItemIndex >= ItemArray->Capacity() - 3) {
            if (!ItemArray->Grow()) break;
            // Growing may have moved the records, which makes the old pointer invalid.
            Fill.Item = CurrentItem();
        }
        MeasureItem();
        if (!AdvanceItem(0)) break;
    }
    if ((segment.Flags & segment_flag::kHyphenated) && !(segment.Flags & segment_flag::kEndsParagraph))
        AddHyphenItem();
    LineEndIndex = Fill.ItemIndex;
    if (TabSeen) ItemArray->HasStretchPoint = 1;
    return Fill.Pen - segment.Left;
}

// Measures the mark as an item of its own behind the run, without moving the text position. It
// adds nothing when no mark was found or the buffer cannot grow.
void CALineTable::AddHyphenItem() {
    // The soft-hyphen mark that the line was broken at lies just before the fill position.
    const int32_t markerPos = TableMarkerPos;
    (void)StepBackVisible(Fill.Pos);
    const int32_t hyphenPos = SoftHyphenPos;
    TableMarkerPos = markerPos;
    if (hyphenPos <= 0) return;
    if (Fill.ItemIndex >= ItemArray->Capacity() - 3 && !ItemArray->Grow()) return;
    CALineItem* item = CurrentItem();
    if (item == nullptr) return;
    *item = CALineItem{};
    item->X = Fill.Pen;
    const int32_t fillPos = Fill.Pos;
    // MeasureItem() works at Fill.Pos, so the position is lent to the mark and put back right
    // after.
    Fill.Pos = hyphenPos;
    MeasureItem();
    Fill.Pos = fillPos;
    Fill.Pen += item->FullAdvance();
    ++Fill.ItemIndex;
    Fill.Item = CurrentItem();
}

// Turns the measured run into a placed one. What hangs at the end is taken out of the width first,
// then the rest is justified or shifted against the room between TextLeft and TextRight. The first
// placing is stored in the segment and later loads keep it.
void CALineTable::PlaceSegmentText(CALayoutLine& line, CALineSegment& segment, int32_t width) {
    CALineItemArray& items = *ItemArray;
    const int32_t room = segment.TextRight - segment.TextLeft;
    int32_t breakWidth = 0;
    bool trim = false;
    auto lastItem = [&]() -> CALineItem* {
        return LineEndIndex > LineStartIndex ? items.RecordOfItem(LineEndIndex - 1) : nullptr;
    };
    // 1. A break code takes no part in the placing.
    if (segment.Flags & (segment_flag::kEndsParagraph | segment_flag::kEndsAtLineBreak)) {
        if (CALineItem* item = lastItem(); item != nullptr && layout_code::EndsLine(item->Code)) {
            --LineEndIndex;
            // The width of the break code is kept for UsedWidth and the justification, though it
            // no longer counts against the room.
            breakWidth = item->Width;
            width -= item->FullAdvance();
        }
        trim = true;
    }
    // 2. A joined item of no width at the end is left out too.
    if (CALineItem* item = lastItem();
        item != nullptr && (item->Flags & item_flag::kJoinedToPrevious) && item->FullAdvance() == 0)
        --LineEndIndex;
    // 3. The trailing space of the last item.
    int32_t trailing = 0;
    CALineItem* last = lastItem();
    if (last != nullptr && (trim ? last->SpaceAfter > 0 : last->Squeeze > 0)) {
        // The item gives up its squeeze amount, not its whole space behind. The same amount leaves
        // the compression totals, since it cannot be squeezed out a second time.
        trailing = std::max(last->Squeeze, 0);
        last->SpaceAfter -= trailing;
        width -= trailing;
        if (!(last->Flags & item_flag::kFixed)) {
            CompressTotals.Count[2] -= 1;
            CompressTotals.Amount[2] -= trailing;
        }
    }
    // 4. Justification.
    int32_t overflow = width - room;
    bool justified = false;
    // A segment placed earlier without justification must not be justified on a later load, or its
    // text would move.
    const bool mayJustify = !(segment.Flags & segment_flag::kPlaced) || (segment.Flags & segment_flag::kJustified);
    const bool wants = overflow > kLayoutTolerance || TabSeen || IsDistributed(segment.Align) ||
                       (line.StretchMode != 0 && !line.Cells && overflow > 1 - 2 * int64_t{line.FullCharacterPitch()});
    if (rules_ != nullptr && (!trim || (mayJustify && wants)))
        justified = rules_->AlignSegment(*this, line, segment, overflow, breakWidth) == 1;
    // 5. Placing by the alignment.
    if (!(segment.Flags & segment_flag::kPlaced)) {
        if (!justified) {
            // A negative overflow is free room. With a room of 500 and a width of 400 the overflow
            // is -100: alignment 1 moves the text right by 50, alignment 2 by 100, and TextRight
            // below becomes TextLeft + 400.
            if (segment.Align == 1) segment.TextLeft += (-overflow) >> 1;
            if (segment.Align == 2) segment.TextLeft -= overflow;
        }
        segment.TextRight = segment.TextLeft + room + overflow;
        // The trailing space may hang over TextRight but not over the segment: with Right 1000 and
        // TextRight 990, a space of 24 is cut to 10.
        trailing = std::clamp(trailing, 0, std::max(segment.Right - segment.TextRight, 0));
        line.UsedWidth = std::max(line.UsedWidth, segment.TextRight + trailing + breakWidth);
        // kPlaced stops a reload from shifting TextLeft again, and kJustified tells it that the
        // text has to be justified anew.
        segment.Flags = (segment.Flags & ~segment_flag::kJustified) | (justified ? segment_flag::kJustified : 0) |
                        segment_flag::kPlaced;
    } else {
        trailing = std::clamp(trailing, 0, std::max(segment.Right - segment.TextRight, 0));
    }
    // 6. The last item gets its trailing space back.
    if (last != nullptr) last->SpaceAfter += trailing;
}

}  // namespace vlk
