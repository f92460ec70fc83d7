#include "control/html/html_frame_placement.h"

#include <algorithm>
#include <climits>

#include "control/html/html_export_objects.h"
#include "control/html/html_export_site.h"
#include "platform/modules/html/html_model_records.h"

namespace vlk {

namespace {

constexpr uint16_t kNoFieldKind = 0xFFFF;
// Items inside these fields count as outside any field.
constexpr uint16_t kPlacementOpenFieldA = 65;
constexpr uint16_t kPlacementOpenFieldB = 72;
constexpr int32_t kTextAboveAndBelow = 5;

// The level below which a line is the frame's line: an ordinary line's foot, or the middle of
// a ruled line's band (its depth not beyond the line's advance less half its rule).
int64_t LowerLevel(const HtmlLaidLine& line) {
    const int64_t foot = int64_t{line.Height} + line.Spacing;
    if (!line.Ruled) return line.Top + foot;
    int64_t depth = line.BandDepth;
    if (line.RuleWidth > 0) depth = std::min<int64_t>(depth, int64_t{line.FullAdvance} - line.RuleWidth / 2);
    return line.Top + (foot + depth) / 2;
}

// The position in a ruled line: the cell segment that overlaps the frame, else the next one
// after it, else the line's end.
int32_t PlaceInCells(const HtmlLaidLine& line, const HtmlAreaRect& frame) {
    const HtmlCellSegment* after = nullptr;
    for (const HtmlCellSegment& segment : line.Segments) {
        if (segment.Left < frame.Right && segment.Right > frame.Left) return segment.Position;
        if (after == nullptr && segment.Left >= frame.Right) after = &segment;
    }
    return after != nullptr ? after->Position : line.End;
}

// The position before the first item at or right of the frame's left edge that is not inside
// a field; the line's end when none is.
int32_t PlaceInLine(const HtmlLaidLine& line, const HtmlAreaRect& frame) {
    for (const HtmlLaidItem& item : line.Items) {
        if (item.Position < 0 || (item.Flags & HtmlLaidItem::kSkipped) != 0) continue;
        if (item.Left < frame.Left) continue;
        if (item.AfterParamEnd) return item.Position;
        if (item.FieldKind == kNoFieldKind || item.FieldKind == kPlacementOpenFieldA ||
            item.FieldKind == kPlacementOpenFieldB) {
            return item.Position;
        }
    }
    return line.End;
}

// A picture aligned to the left or right of the text stays where it is anchored.
bool StaysAtAnchor(const HtmlObjectFrame& frame, const HtmlFrameArea& area) {
    if (frame.type != 1 || area.AnchorLineRuled || HtmlControlKindOf(frame.progId) == html_control_kind::kMarquee) {
        return false;
    }
    const int32_t solid = SolidAlign(frame.type, frame.textAlign, frame.hAlign, frame.oleState).Solid;
    return solid == plat::html::kAlignLeft || solid == plat::html::kAlignRight;
}

}  // namespace

HtmlFramePlace PlaceFrame(const HtmlObjectFrame& object, const HtmlFrameArea* area, int32_t anchor) {
    if (area == nullptr || object.type == 0) return {anchor, 0};
    const HtmlAreaRect& frame = area->Frame;
    const HtmlFramePlace atAnchor{anchor, frame.Left};
    if (StaysAtAnchor(object, *area)) return atAnchor;
    const std::vector<HtmlLaidLine>& lines = area->Lines;
    if (lines.empty()) return atAnchor;
    int64_t previous = INT64_MIN;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (previous >= frame.Bottom) {
            // The lines above already reach the frame's foot.
            const int32_t position = i == 1 ? lines[0].Start : lines[i - 1].End;
            return {position, frame.Left};
        }
        const HtmlLaidLine& line = lines[i];
        const int64_t lower = LowerLevel(line);
        if (lower > frame.Top) {
            if (line.Ruled) return {PlaceInCells(line, frame), frame.Left};
            if (object.textAlign == kTextAboveAndBelow) return {line.Start, frame.Left};
            return {PlaceInLine(line, frame), frame.Left};
        }
        previous = lower;
    }
    return {lines.back().End, frame.Left};
}

}  // namespace vlk
