// A stored paragraph, or the stored text of a ruled-line cell, measured as one run without
// line breaking: its width in columns and bytes, and the characters with a width it holds.
#include <algorithm>

#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/stored_paragraph_reader.h"

#include "platform/util/scoped_value.h"
namespace vlk {
namespace {

constexpr uint32_t kRunWindow = 512;  // bytes read at a time
// The walk stops short of the window's end so that a character starting near the limit still has
// its bytes inside: one starting at byte 499 has 13 bytes left in the window. The next window
// begins where the last walked character ended.
constexpr uint32_t kRunWalk = 500;    // of a full window, the bytes whose characters are walked
constexpr uint16_t kRunMaxColumns = 511;
constexpr uint8_t kLineEndLimit = 80;

// The line code a measured character carries: the second byte of 0xFD, or of 0xFE below 80.
uint8_t LineCodeOf(const StoredCharState& c) {
    // For example, FD 60 gives 0x60 and FE 20 gives 0x20, but FE 50 gives 0, since 0x50 is 80.
    if (c.charBytes != 2) return 0;
    if (c.bytes[0] == 0xFD || (c.bytes[0] == 0xFE && c.bytes[1] < kLineEndLimit)) return c.bytes[1];
    return 0;
}

// A character without a size of its own takes its width ratio in columns.
uint16_t ColumnsWithRatio(const StoredCharState& c) {
    if (c.ownSize != 0 || c.widthRatio == 0) return c.columns;
    // Ratio 1 halves the columns but keeps at least one: 2 becomes 1, and 1 stays 1. Larger ratios
    // multiply, so 2 columns at ratio 3 take 6.
    if (c.widthRatio == 1) return c.columns > 1 ? static_cast<uint16_t>(c.columns / 2) : c.columns;
    return static_cast<uint16_t>(std::min<int32_t>(c.columns * c.widthRatio, 0xFFFF));
}

}  // namespace

// The results are zeroed first, so an index out of range leaves an empty measurement behind. A run
// that stops at the column limit still succeeds with what was measured; only a damaged one returns
// 0.
int32_t CStoredParagraphReader::MeasureParagraphAt(int32_t index) {
    measured_.clear();
    runBytes_ = 0;
    runColumns_ = 0;
    runEndState_ = kLineRunning;
    if (index < 0 || index >= ParagraphCount()) return 0;
    const int32_t previous = CurrentParagraph();
    SelectParagraph(index);
    StoredAttrState attrs;
    // The measurement borrows the reader's working state. attrs_ points to the local state and is
    // restored before that goes out of scope; the two values below are set to themselves, only to
    // bring them back after the calls that change them.
    const plat::ScopedValue<StoredAttrState*> header(attrs_, &attrs);
    const plat::ScopedValue<StoredParagraphValues> paragraph(paragraphValues_, paragraphValues_);
    const plat::ScopedValue<uint32_t> direction(lineDirection_, lineDirection_);
    uint32_t headerLength = 0;
    const int32_t columns = ParagraphColumns(headerLength);
    const StoredParagraphEntry& entry = Entry(index);
    ParagraphValues(nullptr, entry.pageStyle, static_cast<uint32_t>(std::max(entry.start, 0)), 0, 1);
    RunValues values;
    values.paragraphStart = static_cast<uint32_t>(std::max(entry.start, 0));
    // The walk begins behind the header, while the length counts from the paragraph's start: with
    // 6 header bytes in a paragraph of 40, offsets 6 to 39 are walked.
    values.start = headerLength;
    values.length = entry.length;
    values.columns = columns;
    StoredLineState run;
    const int32_t end = MeasureRun(values, run);
    SelectParagraph(previous);
    return end == kLineDamaged ? 0 : 1;
}

int32_t CStoredParagraphReader::ParagraphColumns(uint32_t& headerLength) {
    // The header entries are read into *attrs_ before the columns are asked for, so a state must
    // be attached by then.
    const StoredParagraphEntry& entry = Entry(CurrentParagraph());
    headerLength = ReadHeaderEntries(static_cast<uint32_t>(std::max(entry.start, 0)), entry.pageStyle, *attrs_);
    return ColumnsForMode(entry.pageStyle, 0);
}

int32_t CStoredParagraphReader::MeasureCellText(int32_t cellColumns, const CellTextRun& cell) {
    measured_.clear();
    runBytes_ = 0;
    runColumns_ = 0;
    runEndState_ = kLineRunning;
    if (cell.text == nullptr) return 0;
    StoredAttrState attrs;
    const plat::ScopedValue<StoredAttrState*> header(attrs_, &attrs);
    const plat::ScopedValue<StoredParagraphValues> paragraph(paragraphValues_, paragraphValues_);
    const plat::ScopedValue<uint32_t> direction(lineDirection_, lineDirection_);
    // The cell's text stands in for the reading's own text until return. The whole scope is
    // restored, including the cells flag that CellColumns changes.
    StoredReadingScope cellScope = scope_;
    cellScope.cellText = cell.text;
    cellScope.textLength = cell.text->length;
    const plat::ScopedValue<StoredReadingScope> scope(scope_, cellScope);
    uint32_t headerLength = 0;
    const int32_t columns = CellColumns(cell, headerLength);
    ParagraphValues(nullptr, cell.pageStyle, 0, cell.columnMode, 1);
    // Paragraph start and run start stay 0, because the cell's header is read from its own
    // position and not from the front of this text.
    RunValues values;
    values.length = cell.text->length;
    values.columns = columns;
    values.cellColumns = cellColumns;
    StoredLineState run;
    return MeasureRun(values, run) == kLineDamaged ? 0 : 1;
}

int32_t CStoredParagraphReader::CellColumns(const CellTextRun& cell, uint32_t& headerLength) {
    const uint16_t pageStyle = scope_.areaKind == 3 ? static_cast<uint16_t>(cell.pageStyle | kPageStyleFrame) : cell.pageStyle;
    // The header is read with the cells flag off, and the flag is on for the text that follows.
    // This works on the scope that MeasureCellText restores.
    scope_.cells = 0;
    headerLength = ReadHeaderEntries(cell.headerPosition, pageStyle, *attrs_);
    scope_.cells = 1;
    return ColumnsForMode(pageStyle, cell.columnMode);
}

// ParagraphValues must have run before this, since the pitches, flags and line length come from
// paragraphValues_.
int32_t CStoredParagraphReader::MeasureRun(const RunValues& values, StoredLineState& run) {
    run = StoredLineState{};
    // At least one column, because the pitch is found by dividing by it.
    const int32_t columns = std::max(values.columns, 1);
    run.paragraphStart = values.paragraphStart;
    run.position = values.start;
    run.lineStart = values.start;
    run.maxColumns = kRunMaxColumns;
    run.startColumn = values.startColumn;
    run.columns = values.startColumn;
    run.columnPitch = std::max(paragraphValues_.lineLength / columns, 1);
    run.halfPitch = paragraphValues_.linePitch / 2;
    run.linePitch = paragraphValues_.linePitch;
    // A run is measured in whole columns (a cell's text that fits its columns fits its cell):
    // no spacing between width classes.
    run.paragraphFlags = paragraphValues_.paragraphFlags & ~kParagraphWidthSpacing;
    // A line length of 800 over 40 columns gives a pitch of 20, so a cell of 10 columns may be 200
    // wide. The product is taken in 64 bits and clamped, and a negative column count gives 0.
    const int64_t cells = values.cellColumns != 0 ? values.cellColumns : columns - values.rightColumns;
    run.lineLength = static_cast<int32_t>(std::clamp<int64_t>(cells * run.columnPitch, 0, INT32_MAX));
    // A character may not reach past the run or the text: the classification reads within
    // both.
    run.paragraphLength = static_cast<int32_t>(std::min<uint32_t>(values.length, INT32_MAX));
    const uint32_t length = std::min(values.length, ParagraphEnd(run) - run.paragraphStart);
    MeasureRunChunks(run, length, values.cellColumns != 0);
    // Reaching the end of the text before the paragraph's stored length means damage. A cell is
    // exempt, as is a run that had already wrapped.
    if (values.cellColumns == 0 && run.endState == kLineRunning && run.position < values.length) {
        run.endState = kLineDamaged;  // the run's bytes lie past the text
    }
    // Both results are differences from the start, so header bytes and a start column are not
    // counted.
    runBytes_ = run.position - values.start;
    runColumns_ = run.columns - values.startColumn;
    runEndState_ = run.endState;
    return run.endState;
}

void CStoredParagraphReader::MeasureRunChunks(StoredLineState& run, uint32_t length, bool cell) {
    std::array<uint8_t, kRunWindow> window{};
    while (run.position < length && run.endState == kLineRunning) {
        const uint32_t count = std::min(kRunWindow, length - run.position);
        // A short read ends the run as damaged before any character of this window is walked.
        if (ReadStoredBytes(run.paragraphStart + run.position, std::span(window.data(), count)) != count) {
            run.endState = kLineDamaged;
            return;
        }
        const uint32_t walkEnd = run.position + (count == kRunWindow ? kRunWalk : count);
        if (!MeasureRunBytes(run, walkEnd, length, cell)) return;
    }
}

// False means that endState says why the run stopped; true lets the caller go on with the next
// window.
bool CStoredParagraphReader::MeasureRunBytes(StoredLineState& run, uint32_t walkEnd, uint32_t length, bool cell) {
    while (run.position < walkEnd) {
        if (!ClassifyStoredChar(run)) {
            run.endState = kLineDamaged;
            return false;
        }
        StoredCharState& c = run.current;
        // A character of no bytes would keep the loop in place forever, and one longer than the
        // remainder would carry the position past the length.
        if (c.byteCount == 0 || c.byteCount > length - run.position) {
            run.endState = kLineDamaged;
            return false;
        }
        // The ratio is applied before CharAdvance, which is handed the run with the adjusted
        // columns. Spacing is zeroed too, so none is carried over from the character before.
        c.columns = ColumnsWithRatio(c);
        run.pendingSpacing = 0;
        const int32_t advance = CharAdvance(run);
        if (advance < 0) {
            run.endState = kLineDamaged;
            return false;
        }
        const uint32_t at = run.paragraphStart + run.position;
        std::array<uint32_t, 1> word{};
        if (ReadStoredWords(at + c.prefixBytes, word) != word.size()) {
            run.endState = kLineDamaged;
            return false;
        }
        // Characters without columns are neither tested against the limits nor recorded, but their
        // bytes and advance still count below.
        if (c.columns != 0) {
            // At 510 columns a character of two would make 512, past the limit of 511. The run
            // then ends in front of it, with position and width unchanged.
            const bool full = run.columns + c.columns > run.maxColumns;
            // A full cell takes nothing more: a tab there advances by nothing but still has columns.
            const bool pastCell = cell && (run.width >= run.lineLength ||
                                           int64_t{run.width} + run.pendingSpacing + advance > run.lineLength);
            if (full || pastCell) {
                run.endState = kLineWrapped;
                return false;
            }
            // Spacing is added before the column is taken, so a line code gets the column where it
            // starts: width 100 at pitch 20 is column 5.
            run.width += run.pendingSpacing;
            const uint8_t code = LineCodeOf(c);
            const int32_t column = code != 0 ? run.width / std::max(run.columnPitch, 1) : -1;
            AddMeasuredChar(StoredMeasuredChar{at, code, word[0], static_cast<int16_t>(column)});
        }
        run.position += c.byteCount;
        run.columns = static_cast<uint16_t>(run.columns + c.columns);
        run.width += advance;
    }
    return true;
}

}  // namespace vlk
