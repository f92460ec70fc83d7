#pragma once
// Brings a finished segment to its width: a tab or a hanging punctuation mark at its end
// absorbs the difference first; an overflowing segment is squeezed class by class in the order
// of the packing mode (punctuation, word spaces, character spacing); a short one is stretched
// at its stretch points, distributed (alignments 3 and 4) or stretched by classes as the
// line's StretchMode asks; AlignmentShift tells how far centre and right alignment move what
// is left.
//
// A dry run (the item loader's measuring run) computes the same amounts on a copy and changes
// no item and no total.

#include <cstdint>
#include <span>
#include <vector>

#include "control/layout/line_break_settings.h"
#include "control/layout/line_records.h"

namespace vlk {

// How far the caller moves a segment's text toward its end edge after AlignSegment: when the
// result is below 1, half the room left for centre alignment (1) and all of it for right
// alignment (2); otherwise 0. An overlong segment is never moved before its start.
int32_t AlignmentShift(uint16_t align, int32_t result, int32_t overflow);

class CSegmentAligner {
public:
    // items holds the line's items from item 0; the table gives the compressible totals, the
    // word-space amount saved before the last item, the line-start, stretch-start and line-end
    // indices and the stretch-point switch.
    CSegmentAligner(CALineTableFields& table, std::span<CALineItem> items, const LineBreakSettings& settings,
                    bool dryRun);

    // overflow: the width the segment's items use minus the segment's width (negative: room
    // left); written back as minus the room still left. extra grows by the width of a mark
    // that hangs whole. 1 done, 0 not stretched, -1 nothing could be done.
    int32_t AlignSegment(const CALayoutLine& line, const CALineSegment& segment, int32_t& overflow, int32_t& extra);

    // Squeezes the classes of the packing mode in its order; returns the overflow left. A mode
    // whose classes cannot cover the overflow (plus the tolerance) squeezes nothing.
    int32_t SqueezeByPackingMode(int32_t mode, int32_t overflow, int32_t last);
    int32_t SqueezePunctuation(int32_t overflow, int32_t last);
    int32_t SqueezeWordSpaces(int32_t overflow, int32_t last);
    int32_t SqueezeCharacterSpacing(int32_t overflow, int32_t last);

    // Shares room over word spaces, space items, character gaps and letter gaps, each up to its
    // limit, then evenly; 1 done, 0 word spaces present but not allowed, -1 room left.
    int32_t StretchByClasses(int32_t& room, int32_t last, bool wordSpacesAllowed);
    // Alignments 3 and 4: shares the whole room over the gaps between items (4: half a share
    // before the first and after the last item too). False when no item can take a share.
    bool DistributeSegment(int32_t align, int32_t room, int32_t last);
    // Gives the room to the stretch points; the room left (all of it when there is none).
    int32_t StretchAtStretchPoints(int32_t room, int32_t last);
    // A punctuation mark at an open segment end: hangs whole, or gives up part of its blank.
    void HangLastPunctuation(int32_t& overflow, int32_t& extra, CALineItem& item);

private:
    // One item that takes a share of room: its index and the field that grows.
    struct StretchTarget {
        int32_t Index;
        bool Before;  // SpaceBefore, else SpaceAfter
    };
    // Shares room over the targets from the first, each share at most cap (negative: no cap),
    // the first (room mod count) one more when the share was not capped; SpaceBefore never
    // grows beyond ceilingBefore. Returns the room left.
    int32_t ShareOut(const std::vector<StretchTarget>& targets, int32_t room, int32_t cap, int32_t ceilingBefore);
    // The last item that counts: the one before the line-end index, skipping break codes.
    int32_t LastItemIndex() const;
    bool IsFixed(int32_t index) const { return (items_[index].Flags & item_flag::kFixed) != 0; }
    bool IsWordSpace(int32_t index) const { return (items_[index].Flags & item_flag::kWordSpace) != 0; }
    int32_t First() const { return table_.StretchFromIndex; }

    CALineTableFields& table_;
    std::vector<CALineItem> scratchItems_;  // dry run: the copy that is changed
    CACompressTotals scratchTotals_;
    std::span<CALineItem> items_;
    CACompressTotals& totals_;
    const LineBreakSettings& settings_;
};

}  // namespace vlk
