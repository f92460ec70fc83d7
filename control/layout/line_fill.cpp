// The fill loop of one segment: items are measured one by one and placed from the segment's
// left edge; an item that does not fit is classified and handed to the breaking rules, a tab
// near the limit and a break code are handled here, and the segment records how it ended.

#include <algorithm>

#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// Re-tests that the rules may ask for at one item before the fill loop stops trusting them.
constexpr int32_t kMaxRuleRetests = CALineItemArray::kMaxCapacity;

}  // namespace

bool CALineTable::NothingPrecedes() const { return Fill.ItemIndex < 1; }

void CALineTable::MeasureItem() {
    CALineItem* item = CurrentItem();
    Fill.Item = item;
    if (item == nullptr) {
        RightEdge = Fill.Pen;
        OwnExtent = 0;
        return;
    }
    if (CodeAt(Fill.Pos) == layout_code::kItemStart && MeasureFieldUnit() >= 0) return;
    item->Pos = Fill.Pos;
    item->Code = CodeAt(Fill.Pos);
    item->RunSum = Fill.Depth;
    item->Segment = FillSegmentIndex;
    if (item->Code == layout_code::kInlineObject && Fill.Pos < FirstCode2Pos) FirstCode2Pos = Fill.Pos;
    const int32_t x = item->X;
    const int32_t adjustment = measure_->MeasureFillItem(*this, Fill.Pen);
    item->X = x;
    item->Top = 0;
    if (item->Flags & item_flag::kJoinedToPrevious) item->Flags |= item_flag::kFixed;
    RightEdge = Fill.Pen + adjustment + item->SpaceBefore + item->SpaceAfter + item->Width;
    OwnExtent = item->OwnExtent();
}

int CALineTable::AdvanceItem(int32_t /*flag*/) {
    CALineItem* passed = CurrentItem();
    // A field the walker answered stands as one item (it is shown as a unit), a ruby as its base
    // text's items and another field as its shown text's: passing it goes past the whole field.
    int32_t from = Fill.Pos;
    if (from > FieldUnitStart && from < FieldUnitEnd) {
        from = FieldUnitEnd - 1;
    } else if (fields_ != nullptr && CodeAt(from) == layout_code::kItemStart && CodeAt(from + 1) == 0) {
        const int32_t after = fields_->SkipFieldAndParams(from);
        if (after > from + 1 && after <= TextEnd()) from = after - 1;
    }
    int32_t next = from >= TextEnd() ? TextEnd() + 1 : Walk(from, 0);
    if (CellLine >= 0) next = ContinueCellFlow(next);
    const int32_t passedExtra = passed ? passed->Extra : 0;
    const int32_t passedRunSum = passed ? passed->RunSum : 0;
    Fill.Pen = RightEdge + passedExtra;
    Fill.ItemIndex += 1;
    Fill.Pos = next;
    Fill.Depth = DepthChange + passedRunSum;
    CALineItem* item = CurrentItem();
    if (item == nullptr && ItemArray && ItemArray->Grow()) item = CurrentItem();
    Fill.Item = item;
    if (item == nullptr) return 0;  // the buffer is full: the line ends here
    *item = CALineItem{};
    item->X = Fill.Pen;
    return Fill.Pos < 0 || Fill.Pos > TextEnd() ? 0 : 1;
}

void CALineTable::TakeLineEnd(CALayoutLine& line, CALineSegment& segment) {
    const uint16_t g = Fill.Item ? Fill.Item->Code : layout_code::kEndOfText;
    const int32_t pen = Fill.Pen;
    if (g == 11) line.Flags |= line_flag::kEndsAtCode11;
    if (g == 12) line.Flags |= line_flag::kEndsAtCode12;
    if (g == 13) line.Flags |= line_flag::kEndsAtCode13;
    if (g != layout_code::kEndOfText) segment.Flags |= segment_flag::kEndsAtBreak;
    else line.Flags |= line_flag::kLastLine;
    if (g == layout_code::kLineBreak) {
        segment.Flags = (segment.Flags & ~segment_flag::kEndsParagraph) | segment_flag::kEndsAtLineBreak;
    } else {
        segment.Flags = (segment.Flags & ~segment_flag::kEndsAtLineBreak) | segment_flag::kEndsParagraph;
    }
    // A break code takes no width.
    (void)AdvanceItem(1);
    Fill.Pen = pen;
    if (Fill.Item) Fill.Item->X = pen;
}

bool CALineTable::HandleOverflow(CALineSegment& /*segment*/, bool& take) {
    take = false;
    BreakRule = LineEndRule::None;
    const CALineItem* item = Fill.Item;
    if (item->Code == layout_code::kTab) {
        BreakRule = LineEndRule::Tab;
        take = Limit - Fill.Pen >= (FillLine ? FillLine->Pitch : 0);
        return false;
    }
    const int32_t before = Fill.ItemIndex;
    const int32_t breakClass = rules_->ClassifyBreak(*this);
    switch (breakClass) {
        case 16:
        case 17: {
            const bool pulledIn = rules_->ApplyForbiddenRule(*this, breakClass) == 1;
            if (BreakRule == LineEndRule::None) {
                const bool head = breakClass == 16;
                BreakRule = pulledIn ? (head ? LineEndRule::HeadPushIn : LineEndRule::TailPushIn)
                                     : (head ? LineEndRule::HeadPushOut : LineEndRule::TailPushOut);
            }
            return pulledIn && Fill.ItemIndex > before;
        }
        case 2:
            BreakRule = LineEndRule::UndividedRun;
            if (rules_->KeepUndividedRun(*this) != 0 && Fill.ItemIndex > before) return true;
            rules_->BackOffUndividedRun(*this);
            return false;
        case 3: {
            BreakRule = LineEndRule::WordWrap;
            if (rules_->WrapWord(*this) == 1 && Fill.ItemIndex > before) return true;
            const int32_t backOff = rules_->BackOffWord(*this);
            if (backOff == 2) {
                BreakRule = LineEndRule::Hyphenation;
                if (FillSegment) FillSegment->Flags |= segment_flag::kHyphenated;
                return false;
            }
            // A word as long as the line is cut where it overflows.
            if (backOff == 1) BreakRule = LineEndRule::LimitCut;
            // Back over characters that may not end a line; at the line start the cut stays
            // where it was.
            const CALineFillState saved = Candidate;
            while (Candidate.ItemIndex > LineStartIndex && !rules_->IsCandidateAtCellStart(*this)) {
                const CALineItem* prev = ItemArray->RecordOfItem(Candidate.ItemIndex - 1);
                if (prev == nullptr || !rules_->IsInTailList(*this, prev->Code)) return false;
                const int32_t index = Candidate.ItemIndex;
                rules_->StepCandidateBack(*this);
                if (Candidate.ItemIndex >= index) break;
            }
            Candidate = saved;
            return false;
        }
        case 4: {
            BreakRule = LineEndRule::WordWrap;
            const CALineItem* prev = Fill.ItemIndex > LineStartIndex ? ItemArray->RecordOfItem(Fill.ItemIndex - 1) : nullptr;
            take = prev == nullptr || !(prev->Flags & item_flag::kWordSpace);
            return false;
        }
        default:
            BreakRule = LineEndRule::LimitCut;
            return false;
    }
}

int32_t CALineTable::FinishRun(CALineSegment& segment) {
    LineEndIndex = Fill.ItemIndex;
    const CALineItem* last = Fill.ItemIndex > 0 ? ItemArray->RecordOfItem(Fill.ItemIndex - 1) : nullptr;
    const int32_t lastRunSum = last ? last->RunSum : 0;
    DepthChange = Fill.Depth - lastRunSum;
    int32_t following = Fill.Pos;
    // A cut inside the unit of a ruby's base moves the whole unit on (or, where the unit starts
    // the segment, keeps it here).
    if (following > FieldUnitStart && following < FieldUnitEnd) {
        following = FieldUnitStart > segment.StartPos ? FieldUnitStart : FieldUnitEnd;
    }
    if (following <= TextEnd()) {
        following = NextLineStart(following);
        // Never back to or before the last item taken: the text after it goes on from here.
        if (last != nullptr && following <= last->Pos) following = Fill.Pos;
        if (following < segment.StartPos) following = Fill.Pos;
    }
    CALineItem* item = CurrentItem();
    if (item != nullptr) {
        const int32_t x = item->X;
        *item = CALineItem{};
        item->X = x;
        item->RunSum = lastRunSum + DepthChange;
    }
    return following;
}

int32_t CALineTable::FillRun(CALayoutLine& line, CALineSegment& segment, int32_t /*segmentIndex*/,
                             const CALineSettings& settings) {
    // 1. Set up.
    Fill.Pen = segment.Left;
    Limit = segment.Right;
    CurrentCell = segment.Cell;
    LineEndIndex = kNoPosition;
    LineStartIndex = StretchFromIndex = Fill.ItemIndex;
    PrevMeasure = PrevClass = PrevClassSize = PendingClassSpace = 0;
    CompressTotals.Clear();
    const int64_t spread = static_cast<int64_t>(PitchBase) + PitchExtra;
    SpreadAccumulator = spread != 0 ? static_cast<int32_t>(static_cast<int64_t>(PitchExtra) * Fill.Pen / spread) : 0;
    TabSeen = 0;
    Fill.Item = CurrentItem();
    if (Fill.Item) Fill.Item->X = Fill.Pen;
    LineEndRule endRule = LineEndRule::None;

    for (;;) {
        // 2. Loop head.
        if (Fill.Pos > TextEnd() || Fill.Item == nullptr || CellTextDone) break;
        if (line.Flags & line_flag::kObjectLine) break;
        MeasureItem();
        // 3. The half-width term.
        const int32_t g = settings.MiddlePunctuation == 1 && settings.EndPunctuation == 2 && Fill.Item->SqueezeState == 3
                              ? Fill.Item->Width / 2
                              : 0;
        bool stop = false;
        bool lineEnd = false;
        // The rule that last took items into the line for this item: a plain cut right after it
        // is its decision.
        LineEndRule takenBy = LineEndRule::None;
        for (int32_t retests = 0;; ++retests) {
            // 4. Re-test.
            if (layout_code::EndsLine(Fill.Item->Code)) {
                lineEnd = true;
                break;
            }
            // 5. Protrusion permission.
            const bool mayProtrude = line.StretchMode == 0 && (segment.Flags & segment_flag::kOpenEnd) &&
                                     segment.Cell == kNone16 && !settings.SuppressProtrusion &&
                                     (Fill.Item->Flags & item_flag::kFullWidth) && !FillEndsFieldUnit();
            // 6. Overflow test.
            int32_t start = g + RightEdge - OwnExtent;
            if ((Fill.Item->Flags & item_flag::kJoinedToPrevious) && Fill.ItemIndex > LineStartIndex) {
                const CALineItem* prev = ItemArray->RecordOfItem(Fill.ItemIndex - 1);
                if (prev) start -= prev->FullAdvance();
            }
            const bool overflows = start >= Limit || (!mayProtrude && g + RightEdge > Limit);
            if (!overflows) {
                // 7. The item fits.
                endRule = LineEndRule::None;
                if (Fill.ItemIndex >= ItemArray->Capacity() - 3 && !ItemArray->Grow()) {
                    stop = true;
                } else if (!AdvanceItem(0)) {
                    stop = true;
                } else if (BoundedEnd >= 0 && Fill.Pos > BoundedEnd) {
                    stop = true;
                }
                break;
            }
            if (NothingPrecedes()) {
                // 8. Nothing precedes the item: the last usable segment takes it.
                int32_t lastUsable = line.SegmentCount() - 1;
                while (lastUsable > 0 && line.Segments[static_cast<size_t>(lastUsable)].IsSkipped())
                    --lastUsable;
                if (&segment != &line.Segments[static_cast<size_t>(lastUsable)]) {
                    stop = true;
                    break;
                }
                endRule = LineEndRule::LimitCut;
            } else {
                // 9. Save the break candidate and apply the breaking rule.
                Candidate = Fill;
                const CALineFillState overflowing = Fill;
                bool take = false;
                if (retests < kMaxRuleRetests && HandleOverflow(segment, take)) {
                    takenBy = endRule = BreakRule;
                    Fill.Item = CurrentItem();
                    if (Fill.Item == nullptr || Fill.Pos > TextEnd()) {
                        stop = true;
                        break;
                    }
                    continue;
                }
                Fill.Item = CurrentItem();
                endRule = BreakRule == LineEndRule::LimitCut && takenBy != LineEndRule::None ? takenBy : BreakRule;
                if (!take) {
                    // 10. Cut at the candidate; a cut keeps at least one item on the line,
                    // whatever the rules did to the candidate.
                    Fill = Candidate.ItemIndex > LineStartIndex ? Candidate : overflowing;
                    Fill.Item = CurrentItem();
                    stop = true;
                    break;
                }
            }
            // 11. Take the item.
            if (!AdvanceItem(0)) {
                stop = true;
                break;
            }
            if (layout_code::EndsLine(CodeAt(Fill.Pos))) {
                MeasureItem();
                lineEnd = true;
            } else {
                stop = true;
            }
            break;
        }
        if (lineEnd) {
            // 12. Line end at a break code or the end mark.
            const bool endMark = Fill.Item->Code == layout_code::kEndOfText;
            if (endMark && RightEdge > Limit && !NothingPrecedes()) {
                if (takenBy == LineEndRule::None) endRule = LineEndRule::LimitCut;
            } else {
                endRule = endMark ? LineEndRule::TextEnd : LineEndRule::BreakCode;
                TakeLineEnd(line, segment);
            }
            break;
        }
        if (stop) break;
    }
    // 13. Stop.
    segment.EndRule = endRule;
    return FinishRun(segment);
}

}  // namespace vlk
