// Answers of the line table read from the area context at a line, and the pitch conversions
// that take a line index (see line_services.h).

#include <algorithm>
#include <limits>

#include "control/layout/line_services.h"
#include "control/layout/line_table.h"

namespace vlk {

namespace {

int32_t ClampContextValue(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A size scaled per mille; a factor of exactly 1000 leaves it unchanged.
int32_t ScalePermille(int32_t size, int32_t permille) {
    if (permille == 1000) return size;
    // Multiplies in 64 bits and drops the fraction: 105 at 950 per mille gives 99.
    return ClampContextValue(int64_t{size} * permille / 1000);
}

// Fills both sizes and also returns the height, which the callers pass on as their result. They
// return 0 without touching width or height when there is no context.
int32_t ScaledCharHeight(const CALineCharScale& scale, int32_t& width, int32_t& height) {
    width = ScalePermille(scale.Width, scale.WidthPermille);
    height = ScalePermille(scale.Height, scale.HeightPermille);
    return height;
}

}  // namespace

int32_t CALineServices::GetLinePitch(int32_t line) {
    // A laid-out line answers from its stored pitch, so the area context is neither borrowed nor
    // moved.
    if (const CALayoutLine* laidOut = LaidOutLine(line)) return laidOut->Pitch;
    ScopedLineContext scope(*this, line, ScopedLineContext::How::IfFree);
    return scope.Get() != nullptr ? scope.Get()->GetCharacterPitch() : 0;
}

int32_t CALineServices::GetContextClearance(int32_t line) {
    ScopedLineContext scope(*this, line, ScopedLineContext::How::IfFree);
    return scope.Get() != nullptr ? scope.Get()->GetClearance() : 0;
}

int32_t CALineServices::GetContextTableFlag(int32_t line) {
    ScopedLineContext scope(*this, line, ScopedLineContext::How::IfFree);
    return scope.Get() != nullptr ? scope.Get()->GetTableEditSetting() : 0;
}

// The code comes from the table's text at the position, the widths from the context. If the
// context is already borrowed, it is used where it stands, even if that is another line.
int32_t CALineServices::GetCodeWidth(int32_t line, int32_t position) {
    ScopedLineContext scope(*this, line, ScopedLineContext::How::IfFree);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return 0;
    const uint16_t code = table_.CodeAt(position);
    // These codes have fixed answers and must be sorted out before the full-width test below. A
    // tab counts 0 here; GetTabWidthAt and TabWidth work out its width from an x offset.
    switch (code) {
        case layout_code::kInlineObject: return context->GetCharSize();
        case layout_code::kStretchPoint: return context->GetParaPitchWord();
        case 5:
        case layout_code::kTab:
        case layout_code::kFieldEnd: return 0;
        default: break;
    }
    const int32_t pitchWord = context->GetParaPitchWord();
    if (layout_code::IsBreakCode(code)) return pitchWord;
    if (code == layout_code::kEndOfText || code == layout_code::kSpace) return pitchWord / 2;
    // A full-width code takes the whole pitch word and others half, rounded down: a pitch word of
    // 211 gives 211 or 105.
    return context->IsFullWidthCode(code) ? pitchWord : pitchWord / 2;
}

int CALineServices::ResetLineState(int32_t line) {
    ScopedLineContext scope(*this, line, ScopedLineContext::How::IfFree);
    if (scope.Get() == nullptr) return 0;
    scope.Get()->ResetLineState();
    return 1;
}

int32_t CALineServices::GetTabWidthAt(int32_t line, int32_t x) {
    PitchGrid grid;
    if (GridAtLine(line, grid) == 0) return 0;
    // Opened after GridAtLine, which may open a scope of its own. Inside this one it would find
    // the context borrowed and would read it without placing it at the line's paragraph.
    ScopedLineContext scope(*this, line, ScopedLineContext::How::IfFree);
    if (scope.Get() == nullptr) return 0;
    const int32_t stop = scope.Get()->NextTabStop(x);
    return ClampContextValue(int64_t{StretchOffset(grid, stop)} - x);
}

// Positions nothing: the caller must already hold the context, otherwise the width is 0. The grid
// takes its spread from the table's current values and not from a stored line.
int32_t CALineServices::TabWidth(int32_t x) {
    ILineAreaContext* context = Context();
    if (context == nullptr) return 0;
    const int32_t stop = context->NextTabStop(x);
    PitchGrid grid;
    grid.SpreadBase = table_.PitchBase;
    grid.SpreadExtra = table_.PitchExtra;
    const int32_t stretched = StretchOffset(grid, stop);
    // Keeps how far the spread moved the stop, apart from the width returned. For x 300, a stop at
    // 400 and a stretched stop at 410, the accumulator becomes 10 and the width 110.
    table_.SpreadAccumulator = ClampContextValue(int64_t{stretched} - stop);
    return ClampContextValue(int64_t{stretched} - x);
}

int32_t CALineServices::GetLineCharSize(int32_t line, int32_t& width, int32_t& height) {
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    if (scope.Get() == nullptr) return 0;
    return ScaledCharHeight(scope.Get()->GetBaseCharScale(), width, height);
}

int32_t CALineServices::GetCharSizeAt(int32_t line, int32_t& width, int32_t& height) {
    // Unlike GetLineCharSize, this moves the context even when it is already borrowed, because the
    // current scale is wanted at the start of this line. An outer holder finds the context at this
    // line afterwards.
    ScopedLineContext scope(*this, line, ScopedLineContext::How::AlwaysAtLine);
    if (scope.Get() == nullptr) return 0;
    return ScaledCharHeight(scope.Get()->GetCurrentCharScale(), width, height);
}

int32_t CALineServices::GetSpaceAboveLine(int32_t line) {
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    return scope.Get() != nullptr ? scope.Get()->GetSpaceAboveLines() : 0;
}

int32_t CALineServices::GetLineAdvanceAt(int32_t line) {
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    return scope.Get() != nullptr ? scope.Get()->GetLineAdvance() : 0;
}

int32_t CALineServices::GetDraftLineHeight(int32_t line) {
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return 0;
    // Added in 64 bits and clamped, so large heights stay at the integer limit instead of
    // wrapping.
    return ClampContextValue(int64_t{context->GetStdTextHeight()} + context->GetClearance());
}

int CALineServices::GetObjectLineInfo(int32_t line, int32_t& subKind, int32_t& value) {
    const CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr) return 0;
    ScopedLineContext scope(*this, line, ScopedLineContext::How::IfFree);
    if (scope.Get() == nullptr) return 0;
    // Read into locals first, so the caller's values change only when the object item was read.
    int32_t kind = 0;
    int32_t number = 0;
    if (scope.Get()->ReadObjectItem(laidOut->StartPos(), kind, number) == 0) return 0;
    subKind = kind;
    value = number;
    return 1;
}

int CALineServices::ObjectLineStopsLayout(int32_t position) {
    const int32_t line = FindLineOfPosition(0, position, false);
    // Both out-of-range answers of the line search are rejected here; the maximum value would also
    // overflow in line + 1 below.
    if (line < 0 || line == std::numeric_limits<int32_t>::max()) return 0;
    const CALayoutLine* next = LaidOutLine(line + 1);
    if (next == nullptr || (next->Flags & line_flag::kObjectLine) == 0) return 0;
    int32_t subKind = 0;
    int32_t value = 0;
    if (GetObjectLineInfo(line + 1, subKind, value) == 0) return 0;
    // Subkind 16 stops the layout only with value 0, subkind 81 with any value.
    return (subKind == 16 && value == 0) || subKind == 81 ? 1 : 0;
}

// ---- pitch conversions on a line ----

int CALineServices::GridAtLine(int32_t line, PitchGrid& grid) {
    // A laid-out line supplies its own grid. For other lines the grid is built from the context at
    // the paragraph, so the conversions below also work ahead of the layout.
    if (const CALayoutLine* laidOut = LaidOutLine(line)) {
        grid = PitchGridOfLine(*laidOut);
        return 1;
    }
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return 0;
    grid = PitchGrid{};
    grid.Pitch = context->GetCharacterPitch();
    context->GetPitchSpread(grid.SpreadBase, grid.SpreadExtra);
    int32_t right = 0;
    // Only the left edge is wanted; right just receives the other output. Without a cursor or box
    // the frame starts at 0.
    if (cursor_ == nullptr || cursor_->CurrentBoxEdges(grid.FrameLeft, right) == 0) grid.FrameLeft = 0;
    return 1;
}

int32_t CALineServices::HalfPitchToOffset(int32_t line, int32_t halfSteps) {
    PitchGrid grid;
    // The vlk:: prefix is needed: inside the class the plain name finds this member and not the
    // free function that takes a grid.
    return GridAtLine(line, grid) != 0 ? vlk::HalfPitchToOffset(grid, halfSteps) : 0;
}

double CALineServices::OffsetToHalfPitch(int32_t line, int32_t offset) {
    PitchGrid grid;
    // The fraction is kept for the caller; FindCellBelow truncates it to a column itself.
    return GridAtLine(line, grid) != 0 ? vlk::OffsetToHalfPitch(grid, offset) : 0.0;
}

int32_t CALineServices::PitchCountToOffset(int32_t line, int32_t steps) {
    PitchGrid grid;
    return GridAtLine(line, grid) != 0 ? vlk::PitchCountToOffset(grid, steps) : 0;
}

int32_t CALineServices::OffsetToPitchCount(int32_t line, int32_t offset) {
    PitchGrid grid;
    return GridAtLine(line, grid) != 0 ? vlk::OffsetToPitchCount(grid, offset) : 0;
}

int32_t CALineServices::GetDoublePitch(int32_t line) {
    PitchGrid grid;
    return GridAtLine(line, grid) != 0 ? vlk::GetDoublePitch(grid) : 0;
}

int CALineServices::SamePitchAsNext(int32_t line) {
    // The upper bound keeps line + 1 from overflowing.
    if (line < 0 || line == std::numeric_limits<int32_t>::max()) return 0;
    // A line without a grid has double pitch 0, so two such lines compare as equal.
    return GetDoublePitch(line) == GetDoublePitch(line + 1) ? 1 : 0;
}

}  // namespace vlk
