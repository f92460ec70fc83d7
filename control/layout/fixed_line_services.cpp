// Line-building services over fixed metrics (see fixed_line_services.h).

#include "control/layout/fixed_line_services.h"

#include <algorithm>

#include "control/layout/line_table.h"

namespace vlk {

namespace {

// The ranges leave 0x7F to 0x9F out, so WidthRatio gives those codes full width.
bool IsHalfWidthCode(uint16_t code) {
    return (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code < 0x2000) || (code >= 0xFF61 && code <= 0xFF9F);
}

// Codes that stand for no glyph: control codes, in-text item units and the end of the text.
bool TakesNoWidth(uint16_t code) { return code < 0x20 || code == layout_code::kEndOfText; }

}  // namespace

// Fills a copy of the shared settings, so dropping SpaceBefore for a line inside a paragraph
// leaves it in place for the next paragraph's first line.
void CFixedLineContext::ReadSettings(bool paragraphStart, CALineSettings& out) {
    out = settings_;
    out.StdHeight = charSize_;
    // A Pitch set through Settings() is kept; zero stands for "use the character size".
    if (out.Pitch == 0) out.Pitch = charSize_;
    if (!paragraphStart) out.SpaceBefore = 0;
}

int32_t CFixedLineContext::ComputeSegments(CALayoutLine& line, int32_t /*pass*/) {
    // Without a positive length the line is left untouched and -1 is returned.
    if (lineLength_ <= 0) return -1;
    (void)line.SetSegmentCount(1);  // a fresh segment: nothing of an earlier layout stays
    CALineSegment& segment = line.Segments.front();
    segment.FrameLeft = segment.Left = segment.TextLeft = 0;
    segment.FrameWidth = segment.Right = segment.TextRight = lineLength_;
    return 0;
}

int32_t CFixedLineContext::LineFits(CALayoutLine& /*line*/, bool& segmentsChanged) {
    segmentsChanged = false;
    return 1;
}

int32_t CFixedLineMeasure::WidthRatio(uint16_t code) {
    if (TakesNoWidth(code)) return 0;
    return IsHalfWidthCode(code) ? kHalfWidth : kFullWidth;
}

int32_t CFixedLineMeasure::MeasureFillItem(CALineTable& table, int32_t pen) {
    CALineItem* item = table.CurrentItem();
    if (item == nullptr) return 0;
    // The soft hyphen shows as a hyphen where a line is broken at it.
    if (item->Code == layout_code::kSoftHyphen) item->Code = layout_code::kHyphen;
    const uint16_t code = item->Code;
    item->Height = charSize_;
    if (code == layout_code::kTab) {
        const int32_t stop = charSize_ * kTabStopChars;
        // The double remainder copes with a negative pen: with a stop of 40, pen 50 gives 40 - 10
        // = 30 and pen -10 gives 40 - 30 = 10. A pen exactly on a stop moves on by a whole stop. A
        // stop of zero gives width 0 instead of a division by zero.
        item->Width = stop > 0 ? stop - (pen % stop + stop) % stop : 0;
        item->Flags |= item_flag::kHalfWidth | item_flag::kFixed;
        return 0;
    }
    // With OtherDirection set, the text being measured is itself the inside of a group, so a group
    // code is not measured again and takes no width below.
    if (code == layout_code::kInlineGroup && !table.ModeFlags.OtherDirection) {
        const InlineExtent group = table.MeasureGroup(item->Pos);
        item->Width = group.Width;
        item->Height = group.Height;
        item->Flags |= item_flag::kStdHeight | item_flag::kHalfWidth;
        if (table.ItemArray != nullptr) ++table.ItemArray->InlineObjects;
        return 0;
    }
    const int32_t ratio = WidthRatio(code);
    const int32_t size = table.ModeFlags.HalfSize ? charSize_ / 2 : charSize_;
    item->Height = size;
    // The product is formed in 64 bits; size 100 at ratio 512 gives 100 x 512 / 1024 = 50.
    item->Width = static_cast<int32_t>(static_cast<int64_t>(size) * ratio / kFullWidth);
    if (ratio == kFullWidth) {
        item->Flags |= item_flag::kFullWidth;
    } else {
        item->Flags |= item_flag::kHalfWidth;
        if (ratio == 0) item->Flags |= item_flag::kFixed;
    }
    if (code == layout_code::kSpace) item->Flags |= item_flag::kWordSpace;
    if (code == layout_code::kFieldEnd) item->Flags |= item_flag::kJoinedToPrevious;
    return 0;
}

void CFixedLineMeasure::ComputeLineMetrics(CALineTable& table, CALayoutLine& line) {
    int32_t height = line.StdHeight;
    // Without an item array the bound is at most 0, so the loop does not run and the line keeps
    // its standard height.
    const int32_t end = std::min(table.LineEndIndex, table.ItemArray ? table.ItemArray->Capacity() - 1 : 0);
    for (int32_t i = 0; i < end; ++i) {
        const CALineItem* item = table.ItemArray->RecordOfItem(i);
        if (item != nullptr) height = std::max(height, item->Height);
    }
    line.Height = line.NativeHeight = line.DraftHeight = height;
    // BaselineMode 0 puts the whole height above the baseline, 1 half of it, and other values
    // none.
    line.Ascent = line.DraftAscent = line.BaselineMode == 0 ? height : line.BaselineMode == 1 ? height / 2 : 0;
}

int32_t CCutAtLimitRules::ClassifyBreak(CALineTable& table) {
    const CALineItem* item = table.CurrentItem();
    // The word space flag is set during measurement, so the current item must be measured before
    // it is classified.
    return item != nullptr && (item->Flags & item_flag::kWordSpace) ? 4 : 0;
}

void CCutAtLimitRules::StepCandidateBack(CALineTable& table) {
    CALineFillState& c = table.Candidate;
    if (c.ItemIndex <= table.LineStartIndex || !table.ItemArray) return;
    const CALineItem* item = table.ItemArray->RecordOfItem(c.ItemIndex - 1);
    if (item == nullptr) return;
    // The candidate takes over the position, pen and depth recorded in the item it steps back
    // onto, so all its fields describe the same place.
    c.ItemIndex -= 1;
    c.Pos = item->Pos;
    c.Pen = item->X;
    c.Depth = item->RunSum;
    c.Item = table.ItemArray->RecordOfItem(c.ItemIndex);
}

}  // namespace vlk
