/*
 * Turns the signed overflow of a segment into changed item widths and spaces, and reports what
 * could not be placed so that AlignmentShift can move the text instead. AlignSegment first settles
 * the item at the line end, then squeezes a positive overflow, then stretches into a negative one;
 * each stage sees only the overflow and the last index the stage before left. The steps reach
 * items and compressible totals through items_ and totals_, which the constructor points either at
 * the caller's data or at private copies. The squeezing steps rely on those totals matching the
 * items up to last, so both are adjusted together.
 */
#include "control/layout/segment_alignment.h"

#include <algorithm>
#include <climits>

#include "control/layout/line_break_chars.h"

namespace vlk {

namespace {

// Past this line-end index a short segment is left as it is.
constexpr int32_t kAlignIndexLimit = 510;
// The line-end index never passes the last item the item array can hold.
constexpr int32_t kLineEndIndexCap = CALineItemArray::kMaxCapacity - 1;

}  // namespace

int32_t AlignmentShift(uint16_t align, int32_t result, int32_t overflow) {
    if (result >= 1 || overflow >= 0) {
        return 0;
    }
    // INT32_MIN has no positive counterpart in int32_t, so it is taken as INT32_MAX. An overflow
    // of -101 gives a room of 101: centre moves by 50, right by 101.
    const int32_t room = overflow == INT32_MIN ? INT32_MAX : -overflow;
    switch (align) {
        case 1:
            return room / 2;
        case 2:
            return room;
        default:
            return 0;
    }
}

CSegmentAligner::CSegmentAligner(CALineTableFields& table, std::span<CALineItem> items,
                                 const LineBreakSettings& settings, bool dryRun)
    : table_(table),
      scratchTotals_(table.CompressTotals),
      items_(items),
      totals_(dryRun ? scratchTotals_ : table.CompressTotals),
      settings_(settings) {
    // The copy is complete before items_ is pointed at it, and scratchItems_ must not be resized
    // afterwards, or the span would dangle.
    if (dryRun) {
        scratchItems_.assign(items.begin(), items.end());
        items_ = scratchItems_;
    }
}

// The result is First() - 1 when the segment has nothing but break codes, so callers must test
// last >= First() before using it as an index.
int32_t CSegmentAligner::LastItemIndex() const {
    int32_t last = std::min<int64_t>(table_.LineEndIndex, static_cast<int64_t>(items_.size())) - 1;
    while (last >= First() && layout_code::EndsLine(items_[last].Code)) {
        --last;
    }
    return last;
}

int32_t CSegmentAligner::AlignSegment(const CALayoutLine& line, const CALineSegment& segment, int32_t& overflow,
                                      int32_t& extra) {
    if (table_.LineEndIndex > kAlignIndexLimit && overflow < 0) {
        return -1;
    }
    int32_t last = LastItemIndex();
    if (last >= First()) {
        CALineItem& item = items_[last];
        if (item.Code == layout_code::kTab && overflow > kLayoutTolerance) {
            // The tab gives up the whole overflow or nothing, and must keep at least one Pitch.
            // With a width of 200 and a Pitch of 60, an overflow of 120 leaves a tab of 80, while
            // 150 would leave 50 and fails with the item unchanged.
            if (item.Width - overflow < line.Pitch) {
                return -1;
            }
            item.Width -= overflow;
            overflow = 0;
            return 1;
        }
        if (IsWordSpace(last)) {
            // A word space at the end needs no room, so its advance leaves the overflow. The
            // word-space total returns to what it was before this item, and last steps back so
            // that the space takes no share later.
            overflow -= item.FullAdvance();
            totals_.Amount[1] = table_.SavedCompress;
            totals_.Count[1] -= 1;
            --last;
        }
    }
    const bool wideList = IsWideHangingStyleKind(settings_.StyleKind);
    if (last >= First() && (segment.Flags & segment_flag::kOpenEnd) != 0 && settings_.HangingMode != 0 &&
        MayHangAtLineEnd(static_cast<char16_t>(items_[last].Code), wideList)) {
        if (overflow > 0) {
            HangLastPunctuation(overflow, extra, items_[last]);
        }
        // The mark leaves the later steps even if nothing overflowed. With slot 0 cleared,
        // punctuation adds nothing to what SqueezeByPackingMode counts as available, and
        // SqueezePunctuation returns at once.
        totals_.Count[0] = 0;
        totals_.Amount[0] = 0;
        --last;
    }
    if (overflow >= -kLayoutTolerance && overflow <= kLayoutTolerance) {
        return 1;
    }
    table_.LineEndIndex = std::min(table_.LineEndIndex, kLineEndIndexCap);
    last = std::min(last, kLineEndIndexCap - 1);

    if (overflow > kLayoutTolerance) {
        if (settings_.PackingMode == 0) {
            if (wideList && last >= First() && MayHangAtLineEnd(static_cast<char16_t>(items_[last].Code), true)) {
                overflow -= items_[last].FullAdvance();
                if (last > First()) {
                    overflow -= items_[last - 1].SpaceAfter;
                    items_[last - 1].SpaceAfter = 0;
                }
            }
            // With packing mode 0 nothing is squeezed, and the segment counts as done even if
            // overflow remains.
            return 1;
        }
        overflow = SqueezeByPackingMode(settings_.PackingMode, overflow, last);
        // Too much left means failure. A squeeze that took more than was needed, beyond the
        // tolerance, goes on to the stretching below.
        if (overflow > kLayoutTolerance) {
            return -1;
        }
        if (overflow >= -kLayoutTolerance) {
            return 1;
        }
    }

    int32_t room = -overflow;
    int32_t result = 0;
    // Stretch points come before the alignment and the line's StretchMode. The result is 1 even
    // when there are no points, so AlignmentShift then moves nothing.
    if (table_.TabSeen != 0) {
        room = StretchAtStretchPoints(room, last);
        result = 1;
    } else if (segment.Align == 3 || segment.Align == 4) {
        if (DistributeSegment(segment.Align, room, last)) {
            room = 0;
            result = 1;
        }
    } else if (line.StretchMode != 0) {
        result = StretchByClasses(room, last, line.StretchMode == 1);
    } else {
        result = room < kLayoutTolerance + 1 ? 1 : 0;
    }
    overflow = -room;
    return result;
}

void CSegmentAligner::HangLastPunctuation(int32_t& overflow, int32_t& extra, CALineItem& item) {
    // With an overflow of 30 and a reserve of 40 the mark only shrinks: SpaceAfter loses 30 and 10
    // stays in reserve. A reserve short by no more than the tolerance meets neither branch and
    // changes nothing.
    if (overflow - item.SqueezeReserve > kLayoutTolerance) {
        // The whole advance leaves the used width, the half a comma or full stop loses first
        // included.
        overflow -= item.FullAdvance();
        if (IsIdeographicCommaOrStop(static_cast<char16_t>(item.Code))) {
            item.SpaceAfter -= item.Width / 2;
        }
        extra += item.Width;
    } else if (item.SqueezeReserve >= overflow) {
        item.SpaceAfter -= overflow;
        item.SqueezeReserve -= overflow;
        item.SqueezeState = 2;
        overflow = 0;
    }
}

bool CSegmentAligner::DistributeSegment(int32_t align, int32_t room, int32_t last) {
    std::vector<int32_t> takers;
    // The last item is left out because no gap follows it inside the segment.
    for (int32_t i = First(); i < last; ++i) {
        if (!IsFixed(i)) {
            takers.push_back(i);
        }
    }
    if (takers.empty() || room <= 0) {
        return false;
    }
    const int32_t count = static_cast<int32_t>(takers.size());
    // For alignment 4 the two ends together count as one more share. A room of 103 over three
    // takers gives 103 / 4 = 25, rest 3: the takers get 26 each, the start 12 and the end 13. The
    // rest is at most count, so no unit is lost.
    const int32_t shares = align == 4 ? count + 1 : count;
    const int32_t share = room / shares;
    const int32_t rest = room % shares;
    for (int32_t k = 0; k < count; ++k) {
        items_[takers[k]].SpaceAfter += share + (k < rest ? 1 : 0);
    }
    if (align == 4) {
        items_[First()].SpaceBefore += share / 2;
        items_[last].SpaceAfter += share - share / 2;
    }
    return true;
}

int32_t CSegmentAligner::StretchAtStretchPoints(int32_t room, int32_t last) {
    std::vector<int32_t> points;
    for (int32_t i = First(); i <= last; ++i) {
        if ((items_[i].Flags & item_flag::kStretchPoint) != 0) {
            points.push_back(i);
        }
    }
    if (points.empty() || room <= 0) {
        return room;
    }
    const int32_t count = static_cast<int32_t>(points.size());
    for (int32_t k = 0; k < count; ++k) {
        items_[points[k]].Width += room / count + (k < room % count ? 1 : 0);
    }
    return 0;
}

int32_t CSegmentAligner::ShareOut(const std::vector<StretchTarget>& targets, int32_t room, int32_t cap,
                                  int32_t ceilingBefore) {
    if (targets.empty() || room <= 0) {
        return room;
    }
    const int32_t count = static_cast<int32_t>(targets.size());
    int32_t share = room / count;
    int32_t rest = room % count;
    // A capped share drops the rest, which would lift some targets over the cap. A room of 100
    // over three targets gives 34, 33, 33 without a cap; with a cap of 20 each gets 20 and 40 is
    // returned.
    if (cap >= 0 && share > cap) {
        share = cap;
        rest = 0;
    }
    for (int32_t k = 0; k < count; ++k) {
        CALineItem& item = items_[targets[k].Index];
        const int32_t amount = share + (k < rest ? 1 : 0);
        int32_t& space = targets[k].Before ? item.SpaceBefore : item.SpaceAfter;
        int32_t given = amount;
        if (targets[k].Before && ceilingBefore >= 0) {
            // A SpaceBefore of 15 under a ceiling of 20 takes 5 of an offered 10; one already
            // above the ceiling takes 0 instead of shrinking. What is refused stays in room for
            // the next class.
            given = std::clamp(ceilingBefore - space, 0, amount);
        }
        space += given;
        room -= given;
    }
    return room;
}

}  // namespace vlk
