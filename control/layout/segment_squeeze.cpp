// The squeezing half of segment alignment: the three compressible classes, taken in the order
// of the packing mode.
#include <algorithm>
#include <array>

#include "control/layout/punctuation_squeeze.h"
#include "control/layout/segment_alignment.h"

namespace vlk {

namespace {

// The order after None must match the slots of Amount and Count in the totals: 0 punctuation, 1
// word spaces, 2 character spacing. None would give slot -1, so it has to be tested before
// ClassSlot is used.
enum class SqueezeClass : uint8_t { None, Punctuation, WordSpaces, CharacterSpacing };

// The classes each packing mode squeezes, in order.
std::array<SqueezeClass, 3> PackingOrder(int32_t mode) {
    using C = SqueezeClass;
    switch (mode) {
        case 1:
            return {C::Punctuation, C::WordSpaces, C::CharacterSpacing};
        case 2:
            return {C::WordSpaces, C::Punctuation, C::CharacterSpacing};
        case 3:
            return {C::Punctuation, C::WordSpaces, C::None};
        case 4:
            return {C::WordSpaces, C::Punctuation, C::None};
        case 5:
            return {C::Punctuation, C::CharacterSpacing, C::None};
        case 6:
            return {C::WordSpaces, C::CharacterSpacing, C::None};
        case 7:
            return {C::Punctuation, C::None, C::None};
        case 8:
            return {C::WordSpaces, C::None, C::None};
        case 9:
            return {C::CharacterSpacing, C::None, C::None};
        // Mode 0 and unknown modes start with None, which SqueezeByPackingMode takes as nothing to
        // squeeze.
        default:
            return {C::None, C::None, C::None};
    }
}

int32_t ClassSlot(SqueezeClass cls) { return static_cast<int32_t>(cls) - 1; }

}  // namespace

int32_t CSegmentAligner::SqueezeByPackingMode(int32_t mode, int32_t overflow, int32_t last) {
    const std::array<SqueezeClass, 3> order = PackingOrder(mode);
    // Summed in 64 bits, as up to three 32-bit amounts are added.
    int64_t available = 0;
    for (SqueezeClass cls : order) {
        if (cls != SqueezeClass::None) {
            available += totals_.Amount[ClassSlot(cls)];
        }
    }
    // The test comes before any item changes, so a hopeless segment is not left half squeezed. In
    // mode 3, amounts of 40 and 30 against an overflow of 100 return 100 unless the tolerance
    // covers the missing 30.
    if (order[0] == SqueezeClass::None || available + kLayoutTolerance < overflow) {
        return overflow;
    }
    // Each class receives what the one before left over. Once that is zero or less, the remaining
    // classes return it unchanged and keep their blanks.
    for (SqueezeClass cls : order) {
        switch (cls) {
            case SqueezeClass::Punctuation:
                overflow = SqueezePunctuation(overflow, last);
                break;
            case SqueezeClass::WordSpaces:
                overflow = SqueezeWordSpaces(overflow, last);
                break;
            case SqueezeClass::CharacterSpacing:
                overflow = SqueezeCharacterSpacing(overflow, last);
                break;
            case SqueezeClass::None:
                break;
        }
    }
    return overflow;
}

int32_t CSegmentAligner::SqueezePunctuation(int32_t overflow, int32_t last) {
    if (overflow < 1 || totals_.Count[0] <= 0 || last < First()) {
        return overflow;
    }
    int32_t c = std::min(totals_.Amount[0], overflow);
    // The part the class cannot cover is set aside and added back at the end: an overflow of 100
    // with an amount of 60 works on 60 and returns at least 40 if no more than 60 is taken.
    const int32_t beyondClass = overflow - c;
    // The treatments "squeeze first" take whole reserves before anything is shared out.
    const auto squeezeWhole = [&](int32_t index) {
        CALineItem& item = items_[index];
        if (item.SqueezeReserve > 0) {
            // The full reserve is asked for even when it exceeds c, so c and the returned overflow
            // may drop below zero. AlignSegment stretches the segment again if that goes beyond
            // the tolerance.
            c -= SqueezePartly(item, item.SqueezeReserve);
            totals_.Count[0] -= 1;
        }
    };
    // The line-start treatment applies only when this segment begins the line, not to a later
    // segment of it.
    if (First() == table_.LineStartIndex && settings_.LineStartTreatment == 3) {
        squeezeWhole(First());
    }
    if (settings_.MiddleTreatment == 3) {
        for (int32_t i = First() + 1; i < last && c >= kLayoutTolerance; ++i) {
            squeezeWhole(i);
        }
    }
    if (settings_.LineEndTreatment == 3 && c > kLayoutTolerance) {
        squeezeWhole(last);
    }
    if (c > kLayoutTolerance) {
        int32_t holders = 0;
        for (int32_t i = First(); i <= last; ++i) {
            holders += items_[i].SqueezeReserve > 0 ? 1 : 0;
        }
        // Items squeezed whole have already left Count[0], so the share is computed for the
        // others; the counted holders stand in when that count has run out. With c = 50 and a
        // count of 4, the shares are 13, 13, 12, 12.
        const int32_t count = totals_.Count[0] > 0 ? totals_.Count[0] : holders;
        if (count > 0) {
            const int32_t share = c / count;
            int32_t rest = c % count;
            for (int32_t i = First(); i <= last && c > 0; ++i) {
                CALineItem& item = items_[i];
                if (item.SqueezeReserve <= 0) {
                    continue;
                }
                const int32_t amount = share + (rest > 0 ? 1 : 0);
                rest -= rest > 0 ? 1 : 0;
                c -= SqueezePartly(item, std::min(amount, c));
            }
        }
    }
    return c + beyondClass;
}

int32_t CSegmentAligner::SqueezeWordSpaces(int32_t overflow, int32_t last) {
    if (overflow <= 0 || totals_.Count[1] <= 0) {
        return overflow;
    }
    const int32_t amount = totals_.Amount[1];
    const int32_t d = std::min(amount, overflow);
    // Taken before the loop, which lowers the total as it goes. Count[1] has to equal the unfixed
    // word spaces up to last, because the return value assumes that all of d was taken.
    const int32_t count = totals_.Count[1];
    const int32_t share = d / count;
    const int32_t rest = d % count;
    int32_t running = 0;
    for (int32_t i = last; i >= First(); --i) {
        if (!IsWordSpace(i) || IsFixed(i)) {
            continue;
        }
        // The walk runs from the end, so the rightmost spaces give the odd units: 50 over three
        // spaces takes 17, 17 and 16 from right to left.
        const int32_t given = share + (running < rest ? 1 : 0);
        items_[i].Width -= given;
        totals_.Amount[1] -= given;
        totals_.Count[1] -= 1;
        ++running;
    }
    return std::max(overflow - amount, 0);
}

int32_t CSegmentAligner::SqueezeCharacterSpacing(int32_t overflow, int32_t last) {
    if (overflow < 1 || totals_.Count[2] <= 0 || totals_.Amount[2] <= 0) {
        return overflow;
    }
    const int32_t amount = totals_.Amount[2];
    const int32_t m = std::min(amount, overflow);
    int32_t taken = 0;
    for (int32_t i = last; i >= First(); --i) {
        CALineItem& item = items_[i];
        if (IsFixed(i) || IsWordSpace(i) || item.Squeeze <= 0) {
            continue;
        }
        // Each item gives in proportion to its own Squeeze, rounded down. For an overflow of 20
        // and Squeeze values of 30, 20 and 10, the parts are 10, 6 and 3, which leaves one unit
        // for the next loop.
        const auto part = static_cast<int32_t>(static_cast<int64_t>(m) * item.Squeeze / amount);
        item.SpaceAfter -= part;
        item.Squeeze -= part;
        taken += part;
    }
    int32_t rest = m - taken;
    for (int32_t i = last; i >= First() && rest > 0; --i) {
        CALineItem& item = items_[i];
        if (IsWordSpace(i)) {
            // The rounding rest comes only from items after the last word space. What they cannot
            // give is returned as overflow.
            break;
        }
        if (!IsFixed(i) && item.Squeeze >= 1) {
            item.SpaceAfter -= 1;
            item.Squeeze -= 1;
            ++taken;
            --rest;
        }
    }
    totals_.Amount[2] -= taken;
    return rest + std::max(overflow - amount, 0);
}

}  // namespace vlk
