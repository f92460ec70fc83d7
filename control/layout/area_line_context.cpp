// Line settings and segments from a text area's context (see area_line_context.h).

#include "control/layout/area_line_context.h"

#include <algorithm>

#include "control/areas/area_geometry.h"
#include "control/areas/text_area_context.h"
#include "control/layout/line_area_services.h"
#include "control/layout/line_segments.h"
#include "platform/util/saturate.h"

namespace vlk {

void CAreaLineContext::PositionAt(int32_t pos, int32_t depth) {
    if (pos < 0) return;
    // A paragraph that cannot be loaded leaves the page-level answers in force.
    (void)area_.LoadParagraph(pos);
    (void)area_.SetFieldNesting(pos, depth);
}

bool CAreaLineContext::IsParagraphHidden() {
    if (filter_ == nullptr) return false;
    // Computed afresh for each question: the filter's answer changes when the display is
    // narrowed or widened while the paragraph stays loaded.
    area_.ComputeParagraphVisibility(filter_);
    return (area_.GetVisibilityFlags() & CTextAreaContext::kParaVisibleFlag) == 0;
}

int32_t CAreaLineContext::LineLength() {
    const int32_t length = area_.GetLineLength();
    return length > 0 ? length : area_.CalcLineLength();
}

void CAreaLineContext::ReadSettings(bool paragraphStart, CALineSettings& out) {
    out = CALineSettings{};
    out.StdHeight = area_.GetCharHeight();
    out.Leading = area_.GetLineGapAbsolute();
    out.SpaceBefore = paragraphStart ? area_.GetParaTopSpaceLength() : 0;
    out.SpaceAfter = area_.GetParaBottomSpaceLength();
    // The paragraph's line spacing (types 1-9: a fraction of the pitch, an advance or per
    // mille); without one the line advances by its height and the line gap. A stored value
    // below 0 (a damaged file) would move the next line back: it counts as 0.
    const LineSpacing spacing = area_.GetLineSpacing();
    if (spacing.Type >= 1 && spacing.Type <= 9) {
        out.SpacingMode = static_cast<uint16_t>(spacing.Type);
        out.SpacingValue = std::max(spacing.Value, 0);
    }
    out.Alignment = static_cast<uint16_t>(std::clamp(area_.GetAlignment().Value, 0, 4));
    // The line-end justification: 0 none (full-width characters may stand past the end), 1 and 2
    // stretch the line to its length.
    const int32_t justify = area_.GetLineJustify().Value;
    out.StretchMode = static_cast<uint8_t>(justify >= 0 && justify <= 2 ? justify : 0);
    // The character pitch is the area's grid step (its half pitch value): the line length over
    // the characters per line, so that a row's grid of twice those positions spans the line.
    out.Pitch = area_.GetHalfPitch();
    if (IsParagraphHidden()) out.LineFlags |= line_flag::kNoHeight | line_flag::kDraftHidden;
    if (area_.CommentLineHere() != 0) out.LineFlags |= line_flag::kCommentParagraph;
    // The pitch spread: the whole characters of the line and the rest; without a grid the
    // line length and 1.
    const LineFit fit = area_.GetLineLengthAndPitch();
    if (fit.Length > 0) {
        out.PitchBase = fit.Length;
        out.PitchExtra = fit.Rest;
    } else {
        out.PitchBase = std::max(LineLength(), 1);
        out.PitchExtra = 1;
    }
}

int32_t CAreaLineContext::ComputeSegments(CALayoutLine& line, int32_t /*pass*/) {
    const int32_t length = LineLength();
    if (length <= 0) return -1;
    // A paragraph's first line starts at the head indent plus the head shift (the shift base);
    // the other lines at the head indent.
    const bool firstLine = (line.Flags & line_flag::kParagraphStart) != 0;
    CALineIndents indents;
    indents.Head = std::max(area_.GetIndentInPitch(firstLine ? IndentKind::HeadShiftBase : IndentKind::Head), 0);
    indents.End = std::max(area_.GetIndentInPitch(IndentKind::End), 0);
    indents.SpreadBase = line.PitchBase;
    indents.SpreadExtra = line.PitchExtra;
    const int32_t room = ReadStretches(line, length);
    (void)SegmentsFromStretches(line, stretches_, indents);
    // No free stretch at this height: the line moves down past the obstacles.
    return room == 0 ? -1 : 0;
}

int32_t CAreaLineContext::ReadStretches(const CALayoutLine& line, int32_t length) {
    int32_t room = 1;
    if (cursor_ != nullptr) {
        const int64_t top = int64_t{line.Y} + line.SpaceBefore;
        room = cursor_->GetLineStretches(plat::SaturateInt32(top), plat::SaturateInt32(top + line.Height), &line,
                                         stretches_);
    } else {
        stretches_.Clear();
    }
    if (stretches_.Empty()) stretches_.AddFullStretch(0, length);
    return room;
}

int32_t CAreaLineContext::LineFits(CALayoutLine& line, bool& segmentsChanged) {
    // A line measured taller than it was taken for may meet other obstacles: its segments are
    // computed again for its height.
    segmentsChanged = false;
    const int32_t length = LineLength();
    if (cursor_ != nullptr && length > 0) {
        (void)ReadStretches(line, length);
        segmentsChanged = !SegmentsMatchStretches(line, stretches_);
    }
    return 1;
}

}  // namespace vlk
