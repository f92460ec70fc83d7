/*
 * Decides, item by item as a line is measured, how much of a punctuation mark's blank half is
 * removed at once and how much stays in reserve for later compression. Classification sets side,
 * state and reserve, then applies the treatment for the item's place and the adjacency mode, and
 * last enters any remaining reserve in the shared totals. Squeezing the previous item takes its
 * reserve back out of those totals and is reported as a negative amount. Items must be classified
 * in line order, since the tracker links each one only to the item directly before it.
 */
#include "control/layout/punctuation_squeeze.h"

#include <algorithm>

#include "control/layout/line_break_chars.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// A character turned by roughly a quarter turn (tenths of a degree) keeps its full cell.
bool IsQuarterTurned(int32_t rotation) {
    // The double remainder brings negative angles into 0 to 3599: -900 becomes 2700, which counts
    // as a quarter turn.
    const int32_t turn = (rotation % 3600 + 3600) % 3600;
    return (turn >= 450 && turn <= 1350) || (turn >= 2250 && turn <= 3150);
}

// Takes amount from the side of the item's blank: before, after, or half from each.
void TakeFromBlankSide(CALineItem& item, int32_t amount) {
    switch (item.SqueezeSide) {
        case 1:
            item.SpaceBefore -= amount;
            break;
        case 2:
            item.SpaceAfter -= amount;
            break;
        case 3:
            item.SpaceBefore -= amount / 2;
            // The after side takes the odd unit, so the two parts add up to the amount: 5 is split
            // into 2 and 3.
            item.SpaceAfter -= amount - amount / 2;
            break;
        default:
            break;
    }
}

int32_t TreatmentOf(PunctuationPlace place, const LineBreakSettings& settings) {
    switch (place) {
        case PunctuationPlace::LineStart:
            return settings.LineStartTreatment;
        case PunctuationPlace::LineEnd:
            return settings.LineEndTreatment;
        default:
            return settings.MiddleTreatment;
    }
}

// Squeezes the previous item fully and takes it out of the punctuation class; returns the
// (negative) amount.
int32_t SqueezePreviousFully(CALineItem* previous, CACompressTotals& totals) {
    // An item without reserve was not counted in the totals, so leaving here keeps them from being
    // reduced for it.
    if (previous == nullptr || previous->SqueezeReserve <= 0) {
        return 0;
    }
    const int32_t amount = SqueezeFully(*previous);
    totals.Count[0] -= 1;
    // The amount is negative, so adding it lowers the total.
    totals.Amount[0] += amount;
    return amount;
}

}  // namespace

int32_t SqueezeFully(CALineItem& item) {
    const int32_t amount = item.SqueezeReserve;
    if (amount <= 0) {
        return 0;
    }
    TakeFromBlankSide(item, amount);
    item.SqueezeState = 3;
    // Clearing the reserve makes a second full squeeze do nothing, which lets the treatment and
    // the adjacency mode both ask for one.
    item.SqueezeReserve = 0;
    return -amount;
}

int32_t SqueezePartly(CALineItem& item, int32_t amount) {
    // Requests below 0 or above the reserve are cut to that range, so callers should use the
    // returned amount. The line's totals are left for the caller to keep in step.
    const int32_t taken = std::clamp(amount, 0, std::max(item.SqueezeReserve, 0));
    TakeFromBlankSide(item, taken);
    item.SqueezeState = 2;
    item.SqueezeReserve -= taken;
    return taken;
}

int32_t ClassifyPunctuation(CALineItem& item, PunctuationNeighbour previous, PunctuationPlace place, bool noSqueeze,
                            const LineBreakSettings& settings, CACompressTotals& totals, int32_t& punctuationClass) {
    punctuationClass = 0;
    if (noSqueeze || IsQuarterTurned(item.Rotation)) {
        return 0;
    }
    const char16_t code = static_cast<char16_t>(item.Code);
    const int32_t adjacency = settings.AdjacencyMode;
    const int32_t cls = PunctuationClassOfCode(code, settings.MiddleDotSwitch != 0);
    if (cls == 0) {
        // A middle dot that is not squeezable on its own still loses a quarter on each side
        // when neighbours are squeezed.
        if (code == u'\u30FB' && settings.MiddleDotSwitch == 0 && (adjacency == 1 || adjacency == 2)) {
            const int32_t quarter = item.Width / 4;
            // The space before may already be negative, so it is stopped at minus half the width:
            // width 1000 takes 250 from each side but never brings the space before under -500.
            item.SpaceBefore = std::max(item.SpaceBefore - quarter, -(item.Width / 2));
            item.SpaceAfter -= quarter;
        }
        return 0;
    }
    punctuationClass = cls;
    item.SqueezeSide = static_cast<uint8_t>(SqueezeSideOfClass(cls));
    item.SqueezeState = 1;
    // The half is rounded up, so a width of 1001 gives a reserve of 501.
    item.SqueezeReserve = (item.Width + 1) / 2;

    // Modes 2 and 3 settle the squeeze themselves below, so the treatment by place does not apply
    // to them.
    if (adjacency != 2 && adjacency != 3) {
        const int32_t treatment = TreatmentOf(place, settings);
        if (treatment == 1) {
            SqueezeFully(item);
        } else if (treatment == 2) {
            // Without a reserve, the full squeezes further down have no effect, so this treatment
            // keeps the item's cell whole in every mode that reaches it.
            item.SqueezeReserve = 0;
        }
    }

    const int32_t p = previous.Class;
    int32_t previousSqueezed = 0;
    switch (adjacency) {
        case 0:
            // Class 2 after class 2 or 4 gives up its own blank; otherwise a previous item of
            // class 1 or 3 gives up its blank, whatever class follows.
            if ((p == 4 && cls == 2) || (p == 2 && cls == 2)) {
                SqueezeFully(item);
            } else if (p == 1 || p == 3) {
                previousSqueezed = SqueezePreviousFully(previous.Item, totals);
            }
            break;
        case 1:
            if (cls >= 2) {
                // For class 1 followed by class 3 both items are squeezed; any other item of class
                // 2 or above loses only its own blank, and class 1 keeps its reserve.
                if (p == 1 && cls == 3) {
                    previousSqueezed = SqueezePreviousFully(previous.Item, totals);
                }
                SqueezeFully(item);
            }
            break;
        case 2:
            SqueezeFully(item);
            break;
        case 3:
            if (!IsWideHangingStyleKind(settings.StyleKind)) {
                item.SqueezeReserve = 0;
            } else if (p == 1 && cls == 3 && previous.Item != nullptr) {
                // The previous item's space after is halved, rounding up, before its reserve is
                // taken, because the full squeeze may change that same space.
                const int32_t half = (previous.Item->SpaceAfter + 1) / 2;
                previous.Item->SpaceAfter -= half;
                if (previous.Item->SqueezeReserve > 0) {
                    totals.Amount[0] -= half;
                }
                // The result covers both reductions, so the caller can move the line position by
                // one number: a space after of 100 and a reserve of 500 give -500 - 50 = -550.
                previousSqueezed = SqueezePreviousFully(previous.Item, totals) - half;
                item.SpaceAfter -= (item.SpaceAfter + 1) / 2;
                SqueezeFully(item);
            }
            break;
        default:
            break;
    }

    // Class 4 and fixed items may have been squeezed above, but whatever they have left is not
    // offered for compression and stays out of the totals.
    if (cls == 4 || (item.Flags & item_flag::kFixed) != 0) {
        item.SqueezeReserve = 0;
    } else if (item.SqueezeReserve > 0) {
        totals.Count[0] += 1;
        // A line of many wide items of a damaged document may hold more than 32 bits of reserve.
        totals.Amount[0] = plat::SaturateInt32(int64_t{totals.Amount[0]} + item.SqueezeReserve);
    }
    return previousSqueezed;
}

int32_t ClassifyFillItemPunctuation(CALineTableFields& table, CALineItem& item, int32_t index, int32_t where,
                                    bool noSqueeze, const LineBreakSettings& settings, PunctuationTracker& tracker,
                                    int32_t& punctuationClass) {
    PunctuationNeighbour previous;
    // A gap in the indexes means the item before was not classified: with the tracker at 7 and
    // index 9 there is no neighbour. The line start has none either, so the end of the previous
    // line is never squeezed from here.
    if (index > table.LineStartIndex && tracker.Index == index - 1 && table.ItemArray != nullptr) {
        previous = {table.ItemArray->RecordOfItem(index - 1), tracker.Class};
    }
    const PunctuationPlace place = where == 1   ? PunctuationPlace::LineStart
                                   : where == 2 ? PunctuationPlace::LineEnd
                                                : PunctuationPlace::Middle;
    const int32_t squeezed =
        ClassifyPunctuation(item, previous, place, noSqueeze, settings, table.CompressTotals, punctuationClass);
    // The tracker moves on even when the class is 0, so the next item sees an unclassed neighbour
    // and not an older mark.
    tracker = {index, punctuationClass};
    return squeezed;
}

}  // namespace vlk
