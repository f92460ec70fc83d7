/*
 * Decides where a line is cut once an item overflows, working on two positions in the line table.
 * The fill state runs ahead over measured items, while the break candidate marks the cut: items
 * below its index stay on the line and its own item begins the next one. ClassifyBreak names the
 * obstacle; PushIn, KeepUndividedRun and WrapWord then try to go on with the fill, and PushOut,
 * BackOffUndividedRun and BackOffWord move the candidate towards the line start. A failed PushIn
 * or KeepUndividedRun trial rewinds the fill to the candidate. A failed WrapWord leaves it ahead,
 * because TryHyphenate reads it as the far end of the word.
 */
#include "control/layout/line_break_rules.h"

#include <algorithm>
#include <climits>

#include "control/layout/line_break_chars.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Limit plus allowance plus tolerance: the farthest a pushed-in text may reach (64-bit, so
// that no sum of lengths can wrap).
int64_t PushInReach(const CALineTableFields& table, int32_t allowance) {
    return int64_t{table.Limit} + allowance + kLayoutTolerance;
}

}  // namespace

// Item pointers of saved states are taken afresh from their index: the item array may have
// grown (and moved) since they were saved.
void CLineBreakRules::RestoreCandidate(const CandidateMark& mark) {
    table_.Candidate = mark.Fill;
    table_.Candidate.Item = steps_.ItemAt(mark.Fill.ItemIndex);
    table_.CandidateCellPos = mark.CellPos;
}

// Copies the fill state only; in a cell the position pair follows with the next StepCandidateBack.
void CLineBreakRules::CandidateFromFill() {
    table_.Candidate = table_.Fill;
}

// Rewinds the fill to the break, so that items taken by a failed trial no longer count as part of
// the line.
void CLineBreakRules::FillFromCandidate() {
    table_.Fill = table_.Candidate;
    table_.Fill.Item = steps_.ItemAt(table_.Fill.ItemIndex);
}

bool CLineBreakRules::SegmentOpenEnd() const {
    return table_.FillSegment != nullptr && (table_.FillSegment->Flags & segment_flag::kOpenEnd) != 0;
}

// The candidate's item would begin the next line, so this asks whether a cut here breaks the head
// rule.
bool CLineBreakRules::CandidateInHeadList() {
    const CALineItem* item = steps_.ItemAt(table_.Candidate.ItemIndex);
    return item != nullptr && steps_.IsInHeadList(static_cast<char16_t>(item->Code));
}

void CLineBreakRules::MarkHyphenated() {
    if (table_.FillSegment != nullptr) {
        table_.FillSegment->Flags |= segment_flag::kHyphenated;
    }
}

// At the line start no item would be left before the cut, so the back-off loops ask this before
// each step.
bool CLineBreakRules::CandidateCanStepBack() {
    return table_.Candidate.ItemIndex > table_.LineStartIndex && !IsCandidateAtCellStart();
}

bool CLineBreakRules::IsCandidateAtCellStart() {
    return InCell() && steps_.IsCandidateAtCellStart();
}

// Only the start of the item array is checked here; the line start is the caller's concern,
// through CandidateCanStepBack. The cell position is moved first, so a refusal leaves the
// candidate's fill state unchanged.
int32_t CLineBreakRules::StepCandidateBack() {
    CALineFillState& candidate = table_.Candidate;
    if (candidate.ItemIndex < 1) {
        return 0;
    }
    CALineItem* before = steps_.ItemAt(candidate.ItemIndex - 1);
    if (before == nullptr || (InCell() && !steps_.MoveCandidateCellPos(before->Pos))) {
        return 0;
    }
    candidate.Pos = before->Pos;
    candidate.Item = before;
    candidate.ItemIndex -= 1;
    // The pen falls by the full advance of the item that leaves the line, so it again stands at
    // that item's left side.
    candidate.Pen -= before->FullAdvance();
    candidate.Depth = before->RunSum;
    return 1;
}

int32_t CLineBreakRules::GetForbiddenClass(char16_t code) {
    if (steps_.IsInHeadList(code)) {
        return 1;
    }
    return steps_.IsInTailList(code) ? 2 : 0;
}

// An item must be both half-width and proportional to belong to a word. The space flag is tested
// before the code, so a word space stays class 1 even in word-wrap mode 1, where other codes
// become letters.
int32_t CLineBreakRules::GetWordClass(const CALineItem& item) const {
    constexpr uint32_t kHalfProportional = item_flag::kHalfWidth | item_flag::kProportional;
    if ((item.Flags & kHalfProportional) != kHalfProportional) {
        return 0;
    }
    if ((item.Flags & item_flag::kWordSpace) != 0) {
        return 1;
    }
    return WordClassOfCode(static_cast<char16_t>(item.Code), settings_.WordWrapMode);
}

// Needs a current item, whose own share is taken off the space total because the trial loops set
// OwnSqueeze against the edge separately. With totals 30, 20 and 50 and an own share of 10, mode 1
// gives 30 + 20 + 40 = 90 and mode 3 gives 50. Modes outside 1 to 9 allow nothing.
int32_t CLineBreakRules::PackingAllowance() const {
    const CACompressTotals& totals = table_.CompressTotals;
    // Each total may be near the 32-bit limit for a damaged document: summed in 64 bits.
    const int64_t squeeze = totals.Amount[0];
    const int64_t compress = totals.Amount[1];
    const int64_t spaces = int64_t{totals.Amount[2]} - OwnSqueeze(*table_.Fill.Item);
    switch (settings_.PackingMode) {
        case 1:
        case 2:
            return plat::SaturateInt32(squeeze + compress + spaces);
        case 3:
        case 4:
            return plat::SaturateInt32(squeeze + compress);
        case 5:
            return plat::SaturateInt32(squeeze + spaces);
        case 6:
            return plat::SaturateInt32(compress + spaces);
        case 7:
            return totals.Amount[0];
        case 8:
            return totals.Amount[1];
        case 9:
            return plat::SaturateInt32(spaces);
        default:
            return 0;
    }
}

// A fixed item gives up nothing and a word space gives WordSpaceMin. For other items a negative
// Squeeze counts as 0, and half the width is added only under the treatments tested below: width
// 200 with Squeeze 30 then gives 130.
int32_t CLineBreakRules::OwnSqueeze(const CALineItem& item) const {
    if ((item.Flags & item_flag::kFixed) != 0) {
        return 0;
    }
    if ((item.Flags & item_flag::kWordSpace) != 0) {
        return table_.WordSpaceMin;
    }
    int32_t own = item.Squeeze > 0 ? item.Squeeze : 0;
    const bool squeezable = item.SqueezeState == 1 || item.SqueezeState == 2;
    if (squeezable && settings_.MiddleTreatment == 2 && settings_.LineEndTreatment != 2) {
        own += item.Width / 2;
    }
    return own;
}

// The order of the tests sets the priority: an undivided pair wins over the forbidden lists, and
// the head rule wins over the tail rule when both apply.
int32_t CLineBreakRules::ClassifyBreak() {
    const CALineItem& item = Current();
    const CALineItem* before = ItemBefore(table_.Fill.ItemIndex);
    if (before != nullptr && (before->Flags & item_flag::kNoBreakAfter) != 0) {
        return 2;
    }
    if (settings_.ForbiddenMode != 0) {
        if (steps_.IsInHeadList(static_cast<char16_t>(item.Code))) {
            return 16;
        }
        if (before != nullptr && steps_.IsInTailList(static_cast<char16_t>(before->Code))) {
            return 17;
        }
    }
    // Full-width items, and all items with word wrap off, may be separated here, since the
    // stronger rules have already been passed.
    if ((item.Flags & item_flag::kHalfWidth) == 0 || settings_.WordWrapMode == 0) {
        return 0;
    }
    if ((item.Flags & item_flag::kWordSpace) != 0) {
        return 4;
    }
    return GetWordClass(item) != 0 ? 3 : 0;
}

// Tries to keep the overflowing item on the line and otherwise pushes the break back. BreakRule
// records the outcome, so it has to be set again on each path that ends differently from the value
// assigned before.
int32_t CLineBreakRules::ApplyForbiddenRule(int32_t breakClass) {
    const bool hanging = SegmentOpenEnd() && settings_.HangingMode != 0;
    if (breakClass == 17) {
        // The arguments are the classes of the last taken and the current item: 2 and 0 say that a
        // tail-list item stands just before the overflow. With hanging on, push-in is not tried.
        if (!hanging && PushIn(2, 0) != 0) {
            table_.BreakRule = LineEndRule::TailPushIn;
            return 1;
        }
        PushOut();
        table_.BreakRule = LineEndRule::TailPushOut;
        return 0;
    }
    table_.BreakRule = LineEndRule::HeadPushOut;
    const char16_t code = static_cast<char16_t>(Current().Code);
    const bool wideList = IsWideHangingStyleKind(settings_.StyleKind);
    if (!wideList && !hanging) {
        if (PushIn(0, 1) != 0) {
            table_.BreakRule = LineEndRule::HeadPushIn;
            return 1;
        }
        PushOut();
        return 0;
    }
    // An item that may not hang, or one that ends a field unit, goes to the next line; the rule
    // stays HeadPushOut from above.
    if (!MayHangAtLineEnd(code, wideList) || table_.FillEndsFieldUnit()) {
        PushOut();
        return 0;
    }
    table_.BreakRule = LineEndRule::Hanging;
    if (!steps_.AdvanceItem()) {
        return 1;
    }
    // The hanging item has been taken. If its successor may not begin a line either, hanging would
    // only move the problem on, so the break is pushed back after all.
    steps_.MeasureItem();
    if (!steps_.IsInHeadList(static_cast<char16_t>(Current().Code))) {
        return 1;
    }
    PushOut();
    table_.BreakRule = LineEndRule::HeadPushOut;
    return 0;
}

// Matters only when LineEndTreatment is 2 and MiddleTreatment is not. The punctuation taken last
// then needs half its width beyond its remembered right edge: with a reach of 1010 and an edge of
// 990, width 40 fits (1010) and width 44 does not (1012).
bool CLineBreakRules::LastTakenFits(int32_t allowance, int32_t rememberedEdge) {
    if (settings_.MiddleTreatment == 2 || settings_.LineEndTreatment != 2) {
        return true;
    }
    const CALineItem* last = ItemBefore(table_.Fill.ItemIndex);
    return last == nullptr || last->SqueezeState == 0 ||
           PushInReach(table_, allowance) >= int64_t{rememberedEdge} + last->Width / 2;
}

// Takes items until the last taken one may end a line and the current one may begin one. Two
// head-list items followed by an ordinary one run through the pairs (0,1), (1,1) and (1,0), where
// the loop stops. The allowance is fixed at entry, so items taken later do not widen the reach.
int32_t CLineBreakRules::PushIn(int32_t first, int32_t current) {
    if (settings_.PackingMode == 0) {
        return 0;
    }
    const int32_t allowance = PackingAllowance();
    const int64_t reach = PushInReach(table_, allowance);
    int32_t rememberedEdge = table_.RightEdge;
    for (;;) {
        if (current != 1 && first != 2) {
            if ((Current().Flags & item_flag::kFixed) != 0 || LastTakenFits(allowance, rememberedEdge)) {
                return 1;
            }
            break;
        }
        // The item is refused only if it passes the reach both at its measured edge and after
        // giving up its own squeeze.
        if (reach < table_.RightEdge && reach < int64_t{table_.RightEdge} - OwnSqueeze(Current())) {
            break;
        }
        if (!steps_.EnsureItemRoom()) {
            break;
        }
        // Saved before the advance, because MeasureItem replaces RightEdge with that of the next
        // item.
        rememberedEdge = table_.RightEdge;
        if (!steps_.AdvanceItem()) {
            return 1;
        }
        steps_.MeasureItem();
        first = current;
        current = GetForbiddenClass(static_cast<char16_t>(Current().Code));
    }
    FillFromCandidate();
    return 0;
}

// A cut is good once the item before it may end a line. Reaching the line or cell start, or a
// refused step, brings back fallback instead.
void CLineBreakRules::BackOverTailList(const CandidateMark& fallback) {
    while (CandidateCanStepBack()) {
        const CALineItem* before = ItemBefore(table_.Candidate.ItemIndex);
        if (before == nullptr || !steps_.IsInTailList(static_cast<char16_t>(before->Code))) {
            return;
        }
        if (StepCandidateBack() == 0) {
            break;
        }
    }
    RestoreCandidate(fallback);
}

// Calls BackOffUndividedRun, which calls back here. This ends because the head-list branch has
// stepped back at least one item before it makes that call. The tail-list check runs last in every
// case, since the steps before it can leave a tail-list item in front of the cut.
void CLineBreakRules::PushOut() {
    const CandidateMark saved = SaveCandidate();
    if (CandidateInHeadList()) {
        for (;;) {
            // The third test also rejects a step that lands on the line start; the cut then stays
            // where it was on entry, even though it breaks the head rule.
            if (!CandidateCanStepBack() || StepCandidateBack() == 0 || !CandidateCanStepBack()) {
                RestoreCandidate(saved);
                break;
            }
            if (CandidateInHeadList()) {
                continue;
            }
            // The new cut may fall inside an undivided run or a word. The word is looked at only
            // when the run did not move the candidate.
            const int32_t run = BackOffUndividedRun();
            if (run == 2) {
                RestoreCandidate(saved);
            } else if (run == 0 && BackOffWord() == 2) {
                MarkHyphenated();
            }
            break;
        }
    }
    BackOverTailList(saved);
}

// Takes the overflowing item and goes on while the item just taken forbids a break after it. If B
// overflows in A-B-C with the flag on A and B, both B and C are taken; if either does not fit, the
// fill returns to the candidate.
int32_t CLineBreakRules::KeepUndividedRun() {
    if (settings_.PackingMode == 0) {
        return 0;
    }
    const int32_t allowance = PackingAllowance();
    const int64_t reach = PushInReach(table_, allowance);
    int32_t rememberedEdge = table_.RightEdge;
    uint32_t takenFlags = 0;
    do {
        if (reach < table_.RightEdge && reach < int64_t{table_.RightEdge} - OwnSqueeze(Current())) {
            FillFromCandidate();
            return 0;
        }
        if (!steps_.EnsureItemRoom()) {
            FillFromCandidate();
            return 0;
        }
        rememberedEdge = table_.RightEdge;
        takenFlags = Current().Flags;
        if (!steps_.AdvanceItem()) {
            return 1;
        }
        steps_.MeasureItem();
    } while ((takenFlags & item_flag::kNoBreakAfter) != 0);
    if (LastTakenFits(allowance, rememberedEdge)) {
        return 1;
    }
    FillFromCandidate();
    return 0;
}

// Works in two passes, first out of a field unit and then out of a run joined by kNoBreakAfter.
// Each pass ends with PushOut, because the cut it finds must satisfy the forbidden lists too. The
// result counts only the steps made here, not those made inside PushOut.
int32_t CLineBreakRules::BackOffUndividedRun() {
    CandidateMark saved = SaveCandidate();
    int32_t moved = 0;
    while (CandidateCanStepBack()) {
        const CALineItem* before = ItemBefore(table_.Candidate.ItemIndex);
        if (before == nullptr || (before->Flags & item_flag::kInFieldUnit) == 0) {
            PushOut();
            // Renews the mark, so a failure in the second pass returns to the cut before the field
            // unit and not into it.
            saved = SaveCandidate();
            break;
        }
        if (StepCandidateBack() == 0) {
            break;
        }
        moved = 1;
    }
    while (CandidateCanStepBack()) {
        const CALineItem* before = ItemBefore(table_.Candidate.ItemIndex);
        if (before == nullptr || (before->Flags & item_flag::kNoBreakAfter) == 0) {
            PushOut();
            return moved;
        }
        if (StepCandidateBack() == 0) {
            break;
        }
        moved = 1;
    }
    RestoreCandidate(saved);
    return 2;
}

// Runs ahead over the word and subtracts each extent from the remaining room. With allowance 20,
// limit 1000 and pen 900 there is room for 120; items of 50 leave 70, 20 and then -30, an overflow
// unless tolerance or own squeeze covers it.
int32_t CLineBreakRules::WrapWord() {
    if (settings_.PackingMode == 0) {
        return 0;
    }
    const int32_t allowance = PackingAllowance();
    const CACompressTotals savedTotals = table_.CompressTotals;
    const int32_t wordClass = GetWordClass(Current());
    int64_t room = int64_t{allowance} + table_.Limit - table_.Fill.Pen;
    int32_t extra = 0;
    bool fits = true;
    for (;;) {
        room -= Current().OwnExtent();
        if (extra >= 1) {
            if (extra == 1) {
                break;
            }
            extra -= 1;
        } else if (room < -kLayoutTolerance && room + OwnSqueeze(Current()) < -kLayoutTolerance) {
            fits = false;
            if (settings_.WordBreakMinimum <= 0) {
                break;
            }
            // Lets the fill go up to this many items past the start of the overflow: with 3, the
            // loop advances three times and stops when the count is back at 1. TryHyphenate needs
            // them to see how much of the word would follow the hyphen.
            extra = settings_.WordBreakMinimum;
        }
        // Items past the overflow are only measured so that hyphenation can look at them.
        if (!steps_.EnsureItemRoom()) {
            fits = false;
            break;
        }
        if (!steps_.AdvanceItem()) {
            break;
        }
        steps_.MeasureItem();
        const int32_t next = GetWordClass(Current());
        // The class of the first item decides throughout: letters go on with letters, digits with
        // digits or a class 4 comma, and a word space goes with any of them.
        const bool sameWord = ((wordClass == 2 || wordClass == 3) && next == wordClass) || next == 1 ||
                              (wordClass == 3 && next == 4);
        if (!sameWord) {
            break;
        }
    }
    if (fits) {
        return 1;
    }
    // Items measured during the trial may have added to the totals, which would give TryHyphenate
    // too large an allowance.
    for (int k = 0; k < 3; ++k) {
        table_.CompressTotals.Amount[k] = savedTotals.Amount[k];
    }
    return 0;
}

// Walks back to the word's start by comparing the class before the cut (g) with the class after it
// (h). Hyphenation is tried from there, and only if it fails does a word that reaches the line
// start get its old cut back.
int32_t CLineBreakRules::BackOffWord() {
    int32_t found = 0;
    const CandidateMark saved = SaveCandidate();
    if (settings_.WordWrapMode != 0) {
        const CALineItem* start = steps_.ItemAt(table_.Candidate.ItemIndex);
        int32_t h = start != nullptr ? GetWordClass(*start) : 0;
        for (;;) {
            const int32_t index = table_.Candidate.ItemIndex;
            if (!CandidateCanStepBack()) {
                found = 1;
                break;
            }
            const CALineItem* twoBefore = index >= 2 ? steps_.ItemAt(index - 2) : nullptr;
            if (twoBefore != nullptr && (twoBefore->Flags & item_flag::kInFieldUnit) != 0) {
                break;
            }
            const CALineItem* before = ItemBefore(index);
            const int32_t g = before != nullptr ? GetWordClass(*before) : 0;
            bool goesOn = false;
            if (g == 2 || g == 3) {
                goesOn = h == g || h == 1 || (g == 3 && h == 4);
            } else if (g == 4) {
                // A comma joins only between two digits. In 1,5 the walk passes from the 5 over
                // the comma to the 1, whereas a comma after a letter ends it.
                goesOn = h == 3 && twoBefore != nullptr && GetWordClass(*twoBefore) == 3;
            }
            if (!goesOn || StepCandidateBack() == 0) {
                break;
            }
            h = g;
        }
    }
    if (TryHyphenate() != 0) {
        return 2;
    }
    if (found != 0) {
        RestoreCandidate(saved);
        return 1;
    }
    return 0;
}

// Expects the candidate at the word's start and the fill at its far end. With a minimum of 2 and a
// start at 10, the fill must be at 16 or more, and only items 12 and 13 are accepted as points. A
// word that starts inside the hyphenation zone is not divided.
int32_t CLineBreakRules::TryHyphenate() {
    if (settings_.HyphenationMode == 0) {
        return 0;
    }
    const int32_t m = settings_.WordBreakMinimum;
    const int32_t wordStart = table_.Candidate.ItemIndex;
    const int32_t overflowing = table_.Fill.ItemIndex;
    if (int64_t{overflowing} - 2 * int64_t{m} - wordStart <= 1 ||
        table_.Candidate.Pen > int64_t{table_.Limit} - settings_.HyphenationZone) {
        return 0;
    }
    const int32_t allowance = PackingAllowance();
    const CandidateMark saved = SaveCandidate();
    CandidateFromFill();
    while (CandidateCanStepBack()) {
        // The mark stands one item after the point examined next, so restoring it puts the cut
        // directly behind the hyphenation point.
        const CandidateMark kept = SaveCandidate();
        if (StepCandidateBack() == 0 || table_.Candidate.ItemIndex < wordStart + m) {
            break;
        }
        const CALineItem* point = steps_.ItemAt(table_.Candidate.ItemIndex);
        if (point != nullptr && table_.Candidate.ItemIndex <= overflowing - m - 1 &&
            (point->Flags & item_flag::kHyphenAfter) != 0) {
            const int32_t hyphen = steps_.HyphenWidthAt(point->Pos + 1);
            // The kept pen is where the hyphen would begin; with no allowance, limit 1000, pen 970
            // and a hyphen of 30 leave 0, which fits.
            if (int64_t{allowance} + table_.Limit - kept.Fill.Pen - hyphen >= -kLayoutTolerance) {
                RestoreCandidate(kept);
                return 1;
            }
        }
    }
    RestoreCandidate(saved);
    return 0;
}

// Divides in whole numbers at each step: 512 x 200 / 1024 gives 100, and a ratio of 800 makes it
// 80. The clamp turns a negative width into 0 and keeps the cast in range.
int32_t HyphenWidth(int32_t glyphRatio, int32_t pitchWord, int32_t horizontalRatio) {
    int64_t width = int64_t{glyphRatio} * pitchWord / 1024;
    if (horizontalRatio != 1000) {
        width = width * horizontalRatio / 1000;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(width, 0, INT32_MAX));
}

}  // namespace vlk
