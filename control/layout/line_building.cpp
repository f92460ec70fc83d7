// Building one line of an area: the settings the line takes from its area context, the
// attempts with their segments, the segments filled in order and what the line records about
// its content and its end. The fill loop of one segment is in line_fill.cpp.

#include <algorithm>

#include "control/areas/area_geometry.h"
#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// An attempt that finds no room moves the line down and tries again; a line that finds no room
// after this many moves is given up (not finished) instead of being moved without end.
constexpr int32_t kMaxMovesDown = 256;

// Content summary pair -> the line flag it gives when seen.
constexpr uint32_t kPairFlags[CALineContentSummary::kPairCount] = {
    line_flag::kBaseFormatOnly, line_flag::kNoLocalAttrs, line_flag::kHasMetrics, line_flag::kHasSecondValue,
    line_flag::kHasRuby,        line_flag::kHasPageRef,   line_flag::kHasShownText, line_flag::kHasPair7,
    line_flag::kHasPair8,       line_flag::kHasItems};

// Needs kParagraphStart to be set in line.Flags beforehand, since that flag decides whether the
// space before and the paragraph value are taken. A height of 0 falls back to the standard height.
void RecordSettings(CALayoutLine& line, const CALineSettings& s) {
    line.Height = s.Height != 0 ? s.Height : s.StdHeight;
    line.Leading = s.Leading;
    line.SpaceBefore = (line.Flags & line_flag::kParagraphStart) ? s.SpaceBefore : 0;
    line.StdHeight = s.StdHeight;
    line.BaselineMode = s.BaselineMode;
    line.SpacingMode = s.SpacingMode;
    line.SpacingValue = s.SpacingValue;
    line.StretchMode = s.StretchMode;
    line.ContextSetting2 = s.ContextSetting2;
    line.ContextSetting3 = s.ContextSetting3;
    line.PitchBase = s.PitchBase;
    line.PitchExtra = s.PitchExtra;
    line.Pitch = s.Pitch;
    // The mask lets only these four flags through, and they are added to the flags the line
    // already has; nothing is cleared here.
    line.Flags |= s.LineFlags & (line_flag::kNoHeight | line_flag::kKeepWithNext | line_flag::kDraftHidden |
                                 line_flag::kCommentParagraph);
    if (line.Flags & line_flag::kParagraphStart) {
        line.ParagraphValue = s.ParagraphValue;
        line.Flags |= line_flag::kParagraphProperty;
    }
}

bool EndsParagraph(const CALayoutLine& line) {
    for (const CALineSegment& segment : line.Segments)
        if (segment.Flags & segment_flag::kEndsParagraph) return true;
    return false;
}

}  // namespace

// The end is exclusive: a pair first met at the cut position belongs to what follows the line.
// Seen is only ever set here, so calling this once per segment adds up.
void CALineTable::MarkSummarySeen(int32_t end) {
    for (auto& pair : ContentSummary.Pairs)
        if (pair.FirstPos < end) pair.Seen = 1;
}

// For pairs 0 and 1 the test is reversed: with pair 0 unseen, false differs from true and
// kBaseFormatOnly is set; with pair 4 seen, true differs from false and kHasRuby is set.
uint32_t CALineTable::SummaryFlags() const {
    uint32_t flags = 0;
    for (int32_t i = 0; i < CALineContentSummary::kPairCount; ++i) {
        const bool seen = ContentSummary.Pairs[i].Seen != 0;
        // Pairs 0 and 1 give their flags when their content was not seen.
        if (seen != (i <= 1)) flags |= kPairFlags[i];
    }
    return flags;
}

// Steps down by leading plus standard height, read wherever the context now stands. The sum is
// formed in 64 bits and clamped, so extreme values cannot wrap Y around.
void CALineTable::MoveLineDown(CALayoutLine& line) {
    CALineSettings settings;
    context_->ReadSettings(false, settings);
    // The settings come from the document's values, which a damaged file may set to anything.
    line.Y = plat::SaturateInt32(int64_t{line.Y} + settings.Leading + settings.StdHeight);
}

// The walk is made for its side effect: LastStepKind tells how the step onto the line's first
// position was made, and the position itself is dropped.
void CALineTable::ScanLineStart(CALayoutLine& line) {
    const int32_t start = line.StartPos();
    (void)Walk(start - 1, 0);
    LineStartType = LastStepKind;
}

// Returns the start of the next line, -1 when the line is given up, or -2 before touching the line
// when it or a needed service is absent. Except in the -2 case, the result is also stored in
// NextStart.
int32_t CALineTable::BuildLine(int32_t lineIndex) {
    ++lineBuilds_;
    CALayoutLine* line = GetLine(lineIndex);
    if (line == nullptr || !ItemArray || context_ == nullptr || measure_ == nullptr || rules_ == nullptr) return -2;
    // Lines of a paragraph are mostly of one length: the line before tells how far this one reads.
    const CALayoutLine* before = lineIndex > 0 ? GetLine(lineIndex - 1) : nullptr;
    const ScopedTextWindow window(*this, before != nullptr ? before->TextUnits() : -1);
    line->Version = CALayoutLine::NewVersion();
    line->ResetMetrics();
    line->RepaintState = 2;
    CellLine = -1;
    RowAction = 0;
    CheckTableRow(lineIndex);
    const int32_t start = line->StartPos();
    LineDepth = line->Depth;

    // Settings are read at the context's current position, so this must come before ReadSettings.
    context_->PositionAt(start, line->Depth);
    CALineSettings settings;
    context_->ReadSettings((line->Flags & line_flag::kParagraphStart) != 0, settings);
    RecordSettings(*line, settings);

    if (PendingAnchors) PendingAnchors->Collecting = 1;
    if (PendingMarks) PendingMarks->Collecting = 1;
    ScanLineStart(*line);

    int32_t result = start;
    int32_t pass = 1;
    // Status 1 accepts the line, 0 asks for the second pass, -1 moves the line down, and anything
    // else gives up. A move keeps the current pass, so a line already in pass 2 stays there. The
    // 256th move is still tried; a further -1 ends the loop.
    for (int32_t moves = 0;;) {
        int32_t status = 0;
        result = TryBuildLine(lineIndex, pass, status);
        if (status == 1) break;
        if (status == 0) {
            if (pass == 2) break;
            pass = 2;
            continue;
        }
        if (status == -1 && ++moves <= kMaxMovesDown) {
            MoveLineDown(*line);
            continue;
        }
        result = -1;
        break;
    }
    if (result >= 0 && line->SpacingMode == 7) line->Y -= line->Height;

    // FillSegments takes a non-negative CellLine as the sign of a table line, so it must not
    // outlast this build.
    CellLine = -1;
    FlowStates.clear();
    BuiltLineAnchors.clear();
    // Swapping hands over the collected entries without copying. After a failure the built list
    // stays empty, and the pending entries are dropped either way.
    if (PendingAnchors && result >= 0) BuiltLineAnchors.swap(PendingAnchors->Entries);
    ClearPendingAnchors();
    BuiltLineMarks.clear();
    if (PendingMarks && result >= 0) BuiltLineMarks.swap(PendingMarks->Entries);
    ClearPendingMarks();
    if (PendingAnchors) PendingAnchors->Collecting = 0;
    if (PendingMarks) PendingMarks->Collecting = 0;
    ModeFlags.Hidden = 0;
    line->NextStart = result;
    return result;
}

// Makes one attempt at the line's present Y. The returned position counts only with status 1;
// otherwise it is the line's own start, so a failed attempt takes no text.
int32_t CALineTable::TryBuildLine(int32_t lineIndex, int32_t pass, int32_t& status) {
    CALayoutLine& line = *GetLine(lineIndex);
    const int32_t start = line.StartPos();
    context_->PositionAt(start, line.Depth);
    // Remembered now because SpacingMode may be replaced below, when the line turns out to end a
    // paragraph, before finish tests it.
    const bool lowered = line.SpacingMode == 7;
    if (lowered) line.Y -= line.Height;
    auto finish = [&](int32_t result) {
        if (lowered) line.Y += line.Height;
        return status == 1 ? result : start;
    };

    int32_t r = context_->ComputeSegments(line, pass);
    // A line taller than the standard height gets a second chance at that height before it is
    // moved down.
    if (r == -1 && pass == 1 && line.StdHeight < line.Height) {
        line.Height = line.StdHeight;
        r = context_->ComputeSegments(line, pass);
    }
    if (r < -1) {
        if (!(line.Flags & line_flag::kBoxStart)) {
            status = -2;
            return finish(start);
        }
        // A box's first line goes on even when its segments could not be computed. The test is
        // also true for an empty segment list, so a line without cells then gets one segment to
        // fill.
        const bool allSkipped = std::all_of(line.Segments.begin(), line.Segments.end(), [](const CALineSegment& s) {
            return s.IsSkipped();
        });
        if (allSkipped && !line.Cells) (void)line.SetSegmentCount(1);
    } else if (r == -1) {
        status = -1;
        return finish(start);
    }

    const bool tableLine = RowRules() != nullptr && line.Cells && !line.Cells->Cells.empty();
    if (tableLine) {
        SegmentsFromCells(line);
        // This also sets CellLine, which makes FillSegments fill by cells, so it has to run before
        // the fill.
        if (!PrepareCells(lineIndex)) {
            status = -2;
            return finish(start);
        }
    }
    ItemArray->Clear();
    int32_t result = FillSegments(line, start, pass);
    // Cells may have taken text from the row lines below; settling moves it into this line and
    // gives the final end position.
    if (tableLine) result = SettleRowLine(result);

    CALineSettings settings;
    context_->ReadSettings(false, settings);
    // Only after the fill is it known whether the paragraph ends here, so these values cannot be
    // recorded with the others at the start.
    if (EndsParagraph(line)) {
        line.SpaceAfter = settings.SpaceAfter;
        line.SpacingMode = settings.SpacingMode;
        line.SpacingValue = settings.SpacingValue;
    }
    // Pass 2 keeps the heights found in pass 1 and only refills the text into the segments that
    // those heights gave.
    if (pass == 1) measure_->ComputeLineMetrics(*this, line);
    bool segmentsChanged = false;
    if (!context_->LineFits(line, segmentsChanged)) {
        // A box's first line is accepted even where it does not fit; for other lines this ends the
        // build.
        status = (line.Flags & line_flag::kBoxStart) ? 1 : -2;
    } else if (pass == 1 && segmentsChanged) {
        // The measured height changed the segments. If they can be computed again, status 0 has
        // the text filled anew in pass 2; no room moves the line down.
        const int32_t again = context_->ComputeSegments(line, pass);
        status = again < -1 ? -2 : again == -1 ? -1 : 0;
    } else {
        status = 1;
    }
    return finish(result);
}

// Fills the segments from left to right, each starting where the one before ended, and returns the
// position after the last text taken. Fill state and content summary start afresh, so nothing from
// an earlier attempt remains.
int32_t CALineTable::FillSegments(CALayoutLine& line, int32_t start, int32_t pass) {
    PitchBase = line.PitchBase;
    PitchExtra = line.PitchExtra;
    ContentSummary.Clear();
    Fill = CALineFillState{};
    FieldUnitStart = FieldUnitEnd = -1;
    Fill.Pos = start;
    Fill.Item = CurrentItem();
    if (Fill.Item) *Fill.Item = CALineItem{};
    FillLine = &line;

    if (pass == 1) {
        const int32_t h = line.StdHeight;
        line.Height = line.NativeHeight = line.DraftHeight = h;
        // With a standard height of 100 the ascent starts at 100 for baseline mode 0, at 50 for
        // mode 1 and at 0 for the others.
        line.Ascent = line.DraftAscent = line.BaselineMode == 0 ? h : line.BaselineMode == 1 ? h / 2 : 0;
    }

    int32_t pos = start;
    bool lineEnded = false;
    const bool tableLine = CellLine >= 0;
    for (int32_t j = 0; j < line.SegmentCount(); ++j) {
        line.Segments[static_cast<size_t>(j)].StartPos = pos;
        pos = tableLine ? FillCellSegment(line, j) : FillLineSegment(line, j, pos, lineEnded);
    }
    // A line always advances: when nothing was taken, the first item goes in anyway.
    if (!tableLine && pos <= start && start <= TextEnd()) {
        const int32_t first = Walk(start - 1, 0);
        // With start 40, a first item at 40 and the next at 43, the line ends at 43; if the walk
        // does not get past 40, it ends at 41. At the end of the text the result is one past it.
        pos = first >= TextEnd() ? TextEnd() + 1 : std::max(Walk(first, 0), start + 1);
    }
    line.Flags |= SummaryFlags();
    line.UsedWidth = std::max(line.UsedWidth, Fill.Pen);
    const CALineItem* last = Fill.ItemIndex > 0 && ItemArray ? ItemArray->RecordOfItem(Fill.ItemIndex - 1) : nullptr;
    // Walking alters DepthChange along the way, so it is set back to the sum held by the last item
    // of the line.
    if (last != nullptr) DepthChange = last->RunSum;
    FillLine = nullptr;
    FillSegment = nullptr;
    return pos;
}

void CALineTable::PlaceAtOnce(CALayoutLine& line, CALineSegment& segment, int32_t firstItem) {
    const int32_t last = Fill.ItemIndex;
    const int32_t lineEnd = LineEndIndex;
    LineStartIndex = firstItem;
    LineEndIndex = last;
    PlaceSegmentText(line, segment, Fill.Pen - segment.Left);
    LineEndIndex = lineEnd;
    if (!(segment.Flags & segment_flag::kHasCode2)) return;
    // Inline objects stand where the aligned text puts them.
    int32_t x = segment.TextLeft;
    // Full advances add up from the aligned left edge: with TextLeft 100, a first item advancing
    // 20 and an object with 5 before it, the object's X is 125.
    for (int32_t i = firstItem; i < last; ++i) {
        CALineItem* item = ItemArray->RecordOfItem(i);
        if (item == nullptr) break;
        if (item->Code == layout_code::kInlineObject) {
            item->X = x + item->SpaceBefore;
            item->Top = 0;
        }
        x += item->FullAdvance();
    }
}

// Returns the position after the segment's text, or pos unchanged when the segment is skipped or
// the line has already ended.
int32_t CALineTable::FillLineSegment(CALayoutLine& line, int32_t segmentIndex, int32_t pos, bool& lineEnded) {
    CALineSegment& segment = line.Segments[static_cast<size_t>(segmentIndex)];
    if (segment.IsSkipped()) return pos;
    // Reset for each segment, so that the flags set after the fill reflect only what this segment
    // met.
    FirstCode2Pos = FirstMarkPos = kNoPosition;
    CALineSettings settings;
    context_->ReadSettings(false, settings);
    segment.Align = settings.Alignment;

    // The first item of the segment: the walker's first position from pos on. The depth change
    // of that step counts only when the segment starts the line's items.
    const int32_t depthBefore = DepthChange;
    const int32_t first = Walk(pos - 1, 0);
    if (Fill.ItemIndex == 0) {
        Fill.Depth = DepthChange;
    } else {
        DepthChange = depthBefore;
    }
    // Decided before the lineEnded return, so segments left empty after a paragraph end still get
    // the flag. A skipped segment to the right keeps this end closed.
    const bool last = segmentIndex + 1 == line.SegmentCount();
    if (last || !line.Segments[static_cast<size_t>(segmentIndex) + 1].IsSkipped())
        segment.Flags |= segment_flag::kOpenEnd;
    if (lineEnded) return pos;

    // With four segments of which the last two are skipped, this stops at index 1. That segment is
    // filled even without width, so the text is not left without a place.
    int32_t lastUsable = line.SegmentCount() - 1;
    while (lastUsable > 0 && line.Segments[static_cast<size_t>(lastUsable)].IsSkipped())
        --lastUsable;
    int32_t end = pos;
    const int32_t firstItem = Fill.ItemIndex;
    if (segment.Right - segment.Left > 0 || segmentIndex == lastUsable) {
        Fill.Pos = first;
        FillSegment = &segment;
        FillSegmentIndex = segmentIndex;
        end = FillRun(line, segment, segmentIndex, settings);
        // The segments after a paragraph end or line break stay empty.
        if (segment.Flags & (segment_flag::kEndsParagraph | segment_flag::kEndsAtLineBreak)) lineEnded = true;
    }
    // The fill may have met such a position and then been cut before it, so only one ahead of the
    // end counts.
    if (FirstCode2Pos < end) segment.Flags |= segment_flag::kHasCode2;
    if (FirstMarkPos < end) segment.Flags |= segment_flag::kHasMark;
    if (segment.Flags & (segment_flag::kHasCode2 | segment_flag::kHasMark)) PlaceAtOnce(line, segment, firstItem);
    MarkSummarySeen(end);
    return end;
}

}  // namespace vlk
