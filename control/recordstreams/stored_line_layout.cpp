// The reading of a stored text line by line: the loop over paragraphs and lines, the layout of
// one line with its paragraph values, and the line gap.
#include <algorithm>
#include <array>
#include <cstdint>

#include "control/records/doc_serializer.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_line_gap.h"
#include "control/recordstreams/stored_paragraph_reader.h"

namespace vlk {
namespace {

// A paragraph of unknown length is measured at most this far.
constexpr uint32_t kMostParagraphBytes = 32779;
// A table row that still wraps at its own column count is measured again as if the line had this
// many columns.
constexpr int32_t kWideColumns = 512;
// The reading fails on reaching this number, before a line is laid out for it, so the 16-bit line
// counter cannot run over to 0.
constexpr uint16_t kLastLineNumber = 0xFFFF;
// Default line pitches of the pitch modes of code 13 (normal, small, large).
constexpr std::array<int32_t, 3> kDefaultPitches = {135, 101, 169};
// The tab-columns block: 32 columns, their count, the interval.
constexpr size_t kTabIntervalAt = 33;
// The line record's setting bytes.
constexpr size_t kWidthSpacingAt = 44;
constexpr size_t kWordWrapAt = 46;
constexpr uint8_t kUnsetSettingByte = 0xFF;

// Widths of damaged settings may pass the 32-bit range; they stop at its ends.
int32_t InRange(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

// Success is judged by kHeaderFailed alone. The line end that the loop returns is dropped, because
// a reading that stops at the end of the text or at a full frame has also succeeded.
int32_t CStoredParagraphReader::ReadParagraphs(uint32_t start) {
    headerState_ = StoredHeaderState{};
    headerState_.position = start;
    // This has to be copied before StartReading, which looks at the flag to decide whether the
    // height of the frame is taken up.
    if ((attrs_->flags & kAttrNoFrameFill) != 0) headerState_.flags |= kHeaderNoFrameFill;
    StartReading(0);
    if ((headerState_.flags & kHeaderFailed) == 0) (void)ReadNextParagraphs();
    return (headerState_.flags & kHeaderFailed) == 0 ? 1 : 0;
}

// The defaults are set first and stay in force without a serializer: tabs of 8, no break lists and
// no paragraph flags from the settings.
void CStoredParagraphReader::LoadLineSettings() {
    glyphWidths_.Reset();
    tabWidth_ = 8;
    breakLists_ = StoredLineBreakLists{};
    settingsParagraphFlags_ = 0;
    if (pass_.serializer == nullptr) return;
    const CDocSerializer& settings = pass_.serializer->Settings();
    breakLists_.Load(settings);
    // The line record's setting bytes: the spacing between full- and half-width characters and
    // the word wrap (the line-break flag); 0 and the unset byte are off.
    const auto line = settings.GetRecord(SettingsRecordKind::kLine);
    // The size test makes a record too short to hold the byte read as off; byte 44 needs a record
    // of at least 45 bytes.
    const auto on = [&line](size_t at) { return line.size() > at && line[at] != 0 && line[at] != kUnsetSettingByte; };
    if (on(kWidthSpacingAt)) settingsParagraphFlags_ |= kParagraphWidthSpacing;
    if (on(kWordWrapAt)) settingsParagraphFlags_ |= kParagraphWordWrap;
    const auto tabs = settings.GetRecord(SettingsRecordKind::kTabColumns);
    // An interval of 0 leaves the default of 8 in place.
    if (tabs.size() > kTabIntervalAt && tabs[kTabIntervalAt] != 0) tabWidth_ = tabs[kTabIntervalAt];
}

// The end is a position in the whole text and never lies before the paragraph's start, even if
// that start is past the text, so callers may subtract the start without wrapping. With 100 bytes
// of text, a start of 90 and a stored length of 30, the rest is 10 and the end is 100.
uint32_t CStoredParagraphReader::ParagraphEnd(const StoredLineState& state) const {
    const uint32_t textEnd = std::max(scope_.textLength, state.paragraphStart);
    const uint32_t rest = textEnd - state.paragraphStart;
    const uint32_t length = state.paragraphLength >= 0 ? std::min<uint32_t>(state.paragraphLength, rest)
                                                       : std::min(rest, kMostParagraphBytes);
    return state.paragraphStart + length;
}

// Clears the failed flag before the first layout header is read, since that flag is what the
// callers test afterwards. The frame page style is set before it as well.
void CStoredParagraphReader::StartReading(uint16_t firstLine) {
    headerState_.lineNumber = firstLine;
    headerState_.pending = -1;
    headerState_.flags &= ~kHeaderFailed;
    if (scope_.areaKind == 3) headerState_.pageStyle |= kPageStyleFrame;
    LoadLineSettings();
    (void)ReadLayoutHeader();
    // The used height starts at 0 here and FrameTextFull then adds each line that fits. If no
    // placement is found, the usable height keeps its former value.
    if (scope_.areaKind == 3 && (headerState_.flags & kHeaderNoFrameFill) == 0) {
        lineRecord_.frameHeightUsed = 0;
        std::array<uint16_t, 16> placement{};
        if (GetFramePlacement(placement) != 0) {
            lineRecord_.frameHeightUsable = static_cast<uint16_t>(placement[2] - placement[6] - placement[7]);
        }
    }
    // Only a body reading empties this list; footnote and frame readings leave its entries as they
    // are.
    if (scope_.areaKind == 0) footnotePageStyles_.clear();
}

// Goes from paragraph to paragraph for as long as lines end as wrapped or at an end code. The end
// of the text, a full frame and damage all leave the loop through the same return.
int32_t CStoredParagraphReader::ReadNextParagraphs() {
    for (;;) {
        const int32_t end = ReadParagraphLines();
        // The count within the paragraph starts again here, while lineNumber runs on through the
        // whole reading.
        headerState_.lineInParagraph = 0;
        if ((end != kLineWrapped && end != kLineEndCode) || (headerState_.flags & kHeaderFailed) != 0) return end;
        (void)ReadLayoutHeader();
        if ((headerState_.flags & kHeaderFailed) != 0) return kLineDamaged;
    }
}

// Lays out lines until one of them closes the paragraph. A plain wrapped line has kind 0 and the
// loop goes on; a line closed by an end code has kind 1 and is returned.
int32_t CStoredParagraphReader::ReadParagraphLines() {
    for (;;) {
        if (headerState_.lineNumber == kLastLineNumber) {
            headerState_.flags |= kHeaderFailed;
            return kLineDamaged;
        }
        const int32_t end = ReadLine();
        if (end == kLineDamaged) return end;
        const uint32_t kind = lineRecord_.layoutFlags & kLayoutLineKind;
        // This comes after ReadLine, so the line that no longer fits has already filled its entry
        // and moved the position, but lineNumber does not count it. Kind 0 means that the
        // paragraph was cut in the middle, which kAttrHeaderRead records.
        if (scope_.areaKind == 3 && (headerState_.flags & kHeaderNoFrameFill) == 0 && FrameTextFull() != 0) {
            if (kind == 0) attrs_->flags |= kAttrHeaderRead;
            else attrs_->flags &= ~kAttrHeaderRead;
            return kLineTextEnd;
        }
        ++headerState_.lineNumber;
        ++headerState_.lineInParagraph;
        if (kind != 0 || end == kLineTextEnd) return end;
    }
}

// Clears the record, measures, stores the entry and only then moves on. If the layout fails, no
// entry is filled and the position stays at the start of the damaged line.
int32_t CStoredParagraphReader::ReadLine() {
    PrepareLineHeader();
    StoredLineState state;
    // While this is set, NoteInlineFrame collects the frames met in the text, so it must cover the
    // layout and nothing else.
    layingOutLine_ = true;
    const int32_t laidOut = LayOutLine(state);
    layingOutLine_ = false;
    if (laidOut == 0) {
        headerState_.flags |= kHeaderFailed;
        return kLineDamaged;
    }
    FillParagraphEntry(headerState_.lineNumber, lineRecord_);
    return AdvanceLine(state);
}

// Resets what belongs to a single line. The frame heights are left alone because they add up over
// the lines, and clearing the flags also gives each line its own kRecordLastRemeasure.
void CStoredParagraphReader::PrepareLineHeader() {
    StoredLineRecord& r = lineRecord_;
    r.position = headerState_.position;
    r.flags = 0;
    r.usableColumns = 0;
    r.lengthBytes = 0;
    r.objectNumber = 0;
    // Column mode 2, for example, is stored as 0x2000.
    r.layoutFlags = static_cast<uint32_t>(headerState_.columnMode & 3) << kLayoutColumnModeShift;
    r.frames.clear();
    r.indexEntries.clear();
    r.lineInParagraph = headerState_.lineInParagraph;
    r.pageStyle = headerState_.pageStyle;
}

int32_t CStoredParagraphReader::AdvanceLine(const StoredLineState& state) {
    headerState_.position += state.lineBytes;
    return state.endState;
}

// Objects 1 to 4 change the header state, so their effect lasts for the lines that follow and not
// just this one. An object value of 5 for object 1 is cut to column mode 2. Frame texts ignore
// paragraph objects.
void CStoredParagraphReader::ApplyParagraphObject() {
    const StoredAttrState& a = *attrs_;
    if (a.objectNumber == 255 || scope_.areaKind == 3) return;
    lineRecord_.objectNumber = a.objectNumber;
    switch (a.objectNumber) {
    case 1: headerState_.columnMode = static_cast<uint8_t>(std::min<uint8_t>(a.objectValue, 2)); break;
    case 2: headerState_.pageStyle = a.objectValue; break;
    case 3:
    case 4: headerState_.columnMode = 0; break;
    default: break;
    }
}

// The outer loop works out widths and indents for one column mode, and the inner loop measures the
// line with them, more than once for a table row that wraps. Returns 0 only for damaged text.
int32_t CStoredParagraphReader::LayOutLine(StoredLineState& state) {
    StoredLineRecord& r = lineRecord_;
    const StoredAttrState& a = *attrs_;
    r.flags = (r.flags & ~kRecordTableState) | (a.tableState & kRecordTableState);
    // Runs once, ahead of the loop: the loop reads the page style and column mode set here, and a
    // later reset of the mode to 0 must not be undone by applying the object again.
    ApplyParagraphObject();
    r.flags &= ~(kRecordStyle | kRecordCharsPerLine | (3u << kRecordCode12Shift));
    if (a.charsPerLine != 0) r.flags |= kRecordCharsPerLine;
    if (a.styleNumber != 0 && a.styleNumber != 255) r.flags |= kRecordStyle;
    r.flags |= static_cast<uint32_t>(a.code12 & 3) << kRecordCode12Shift;
    r.layoutFlags &= ~((7u << kLayoutCode7Shift) | kLayoutCode8);
    r.layoutFlags |= static_cast<uint32_t>(a.code7 & 7) << kLayoutCode7Shift;
    if ((a.flags & kAttrCode8) != 0) r.layoutFlags |= kLayoutCode8;
    const bool tableRow = (r.flags & kRecordTableState) != 0;
    // Table rows and lines with a paragraph object are measured without the line-break rules.
    const int32_t flag = tableRow || a.objectNumber != 255 ? 1 : 0;

    for (;;) {
        r.pageStyle = headerState_.pageStyle;
        r.layoutFlags = (r.layoutFlags & ~kLayoutColumnMode) |
                        (static_cast<uint32_t>(headerState_.columnMode & 3) << kLayoutColumnModeShift);
        ParagraphValues(nullptr, r.pageStyle, r.position, headerState_.columnMode, flag);
        // At least one column, because the line width is divided by this below.
        const int32_t columns = std::max(LineColumns(r, a), 1);
        const int32_t lineWidth = paragraphValues_.lineLength;
        r.lineWidth = lineWidth;
        r.pitch = paragraphValues_.linePitch;
        SplitLineWidth(lineWidth, columns);
        if (scope_.areaKind == 0) (void)PlaceSideFrames(headerState_.lineNumber, lineWidth, columns, r.pitch);
        std::array<int32_t, 2> indents{};
        (void)LineIndents(indents, columns, nullptr);
        const int32_t left = indents[0];
        const int32_t right = indents[1];
        r.paragraphColumns = static_cast<uint8_t>(std::clamp(columns - left - right, 0, 255));
        const int32_t pitch = std::max(lineWidth / columns, 1);

        int32_t m = columns;
        bool wide = false;
        bool relayout = false;
        for (;;) {
            // Each pass starts from a fresh state and an empty frame list; otherwise a second pass
            // would list the same frames twice.
            state = StoredLineState{};
            inlineFrames_.clear();
            (void)LineIndents(indents, columns, &state);
            if (wide) state.flags |= kLineWide;
            r.usableColumns = static_cast<uint8_t>(std::clamp(m - left - right, 0, 255));
            state.paragraphStart = r.position;
            state.columnPitch = pitch;
            state.halfPitch = paragraphValues_.linePitch / 2;
            state.linePitch = paragraphValues_.linePitch;
            state.paragraphFlags = paragraphValues_.paragraphFlags;
            state.overhang = paragraphValues_.overhang;
            state.startColumn = static_cast<uint16_t>(left);
            state.columns = static_cast<uint16_t>(left);
            state.rightColumns = static_cast<uint16_t>(right);
            state.maxColumns = static_cast<uint16_t>(std::max(m - right, left));
            state.width = InRange(int64_t{left} * pitch + state.startOffset);
            // The first pass uses the exact line width, so the remainder of the division by
            // columns is not lost. With a width of 1000, 30 columns and a right indent of 2, the
            // pitch is 33 and the length 1000 - 66 = 934; the wide pass gets 512 * 33 - 66 =
            // 16830.
            state.lineLength =
                InRange((m == columns ? int64_t{lineWidth} : int64_t{m} * pitch) - int64_t{right} * pitch);
            MeasureParagraphLine(state);
            if (state.endState == kLineDamaged) return 0;
            if (!tableRow || state.endState != kLineWrapped) break;
            // The first remedy for a wrapping row is to give up the page columns. That changes the
            // line width, so the outer loop has to work out everything again.
            if ((r.layoutFlags & kLayoutColumnMode) != 0) {
                headerState_.columnMode = 0;
                r.layoutFlags &= ~kLayoutColumnMode;
                relayout = true;
                break;
            }
            if (m < kWideColumns && (state.flags & kLineNoRemeasure) == 0) {
                wide = true;
                m = kWideColumns;
            } else if ((r.flags & kRecordLastRemeasure) == 0) {
                // Allows one more pass and then ends the loop, so a row that never fits cannot be
                // measured forever.
                r.flags |= kRecordLastRemeasure;
            } else {
                break;
            }
        }
        if (!relayout) break;
    }

    for (StoredLineState& item : inlineFrames_) {
        // Frames are handled only now because the break rules may have moved the line's end back.
        // If the end went from 120 to 100, a frame noted at 110 belongs to the next line and is
        // met again there.
        if (item.position < state.position) (void)InlineFrameItem(item);
    }
    inlineFrames_.clear();
    r.lengthBytes = static_cast<uint16_t>(state.lineBytes);
    r.layoutFlags = (r.layoutFlags & ~kLayoutLineKind) | (state.lineKind & kLayoutLineKind);
    // The end state decides, not the line kind. The code must be in the record before ApplyLineGap
    // reads it.
    r.gapCode = state.endState == kLineWrapped ? a.gapWrapped : a.gapLast;
    ApplyLineGap(state);
    r.heightLessExtra = r.lineHeight - state.extraHeight;
    AdvanceFrameSlots(r.lineHeight);
    return 1;
}

// Starts from pitch plus extra height and lets the gap code change it. A pitch of 135 with 50 of
// ruby gives 185, or 462 document units.
void CStoredParagraphReader::ApplyLineGap(const StoredLineState& state) {
    StoredLineRecord& r = lineRecord_;
    const int32_t d = state.linePitch + state.extraHeight;
    r.gapValue = static_cast<uint16_t>(std::clamp(d, 0, 0xFFFF));
    StoredLineHeight height{d, DocUnits(d), state.charHeight};
    height = ApplyGapCode(r.gapCode, r.gapValue, height);
    r.lineHeight = height.height;
    r.lineHeightDoc = height.documentHeight;
    r.charHeight = height.charHeight;
}

// The paragraph's stored length is the line state's (ParagraphEnd); the position is not needed.
void CStoredParagraphReader::ParagraphValues(StoredLineState* state, uint16_t pageStyle, uint32_t /*position*/,
                                             uint8_t columnMode, int32_t flag) {
    StoredParagraphValues& values = paragraphValues_;
    const StoredAttrState& a = *attrs_;
    StoredPageLayout page;
    (void)GetPageLayout(pageStyle, page);
    lineDirection_ = page.lineDirection;

    // One margin of the paragraph's own is enough to replace all four, so the others then stay at
    // -1.
    const bool ownMargins = std::any_of(a.margins.begin(), a.margins.end(), [](int16_t m) { return m != -1; });
    values.margins.values = ownMargins ? a.margins : page.margins.values;
    // The linked values are the line's font numbers, not lengths: the line is the page's text
    // width, the same extent the line settings' characters per line divide when they are written.
    int64_t length = page.textWidth;
    if (scope_.areaKind != 3) {
        // Both divisions can apply in turn. A text width of 5000 with a gap of 200 gives 2400, and
        // column mode 1 with a gutter of 100 then leaves 1150.
        if (page.twoColumnSet != 0 && page.twoColumnOff == 0) length = (length - page.twoColumnGap) / 2;
        if (columnMode == 1) length = (length - page.gutter) / 2;
        else if (columnMode == 2) length = (length - 2 * int64_t{page.gutter}) / 3;
    }
    values.lineLength = std::max(InRange(length), 0);

    // The line pitch: the paragraph's own point size, else the default of its pitch mode.
    const CDocSerializer* settings = pass_.serializer != nullptr ? &pass_.serializer->Settings() : nullptr;
    int32_t pitch = kDefaultPitches[0];
    if (a.hasPitch != 0 && a.pitch.pointForm != 0 && a.pitch.value != 0) {
        pitch = a.pitch.value;
    } else {
        // Without a point size, the low two bits choose the pitch mode, and 3 counts as normal.
        // Mode 1 gives 101 unless the settings hold a base size of at least 1 for it.
        const uint16_t mode = a.hasPitch != 0 ? static_cast<uint16_t>(a.pitch.value & 3) : 0;
        const size_t index = mode == 3 ? 0 : mode;
        pitch = kDefaultPitches[index];
        if (settings != nullptr && settings->HasBaseSizes() && settings->BaseSizes()[index] >= 1) {
            pitch = settings->BaseSizes()[index];
        }
    }
    values.linePitch = pitch;

    uint32_t flags = 0;
    if (std::any_of(values.margins.values.begin(), values.margins.values.end(), [](int16_t m) { return m != 8; })) {
        flags |= kParagraphMargins;
    }
    flags |= settingsParagraphFlags_;
    values.overhang = 0;
    if (scope_.areaKind == 3) {
        // A frame's text may hang characters only into its text margin at the line's end.
        flags |= kParagraphFrameText | kParagraphLimitOverhang;
        values.overhang = std::max<int32_t>(page.lineEndMargin, 0);
    }
    if (flag != 0) flags |= kParagraphNoBreakRules;
    values.paragraphFlags = flags;
    // LayOutLine passes null and copies the values into each fresh state itself.
    if (state != nullptr) {
        state->lineLength = values.lineLength;
        state->linePitch = values.linePitch;
        state->halfPitch = values.linePitch / 2;
        state->paragraphFlags = values.paragraphFlags;
        state->overhang = values.overhang;
    }
}

// A line fits by the taller of its two heights but uses up only its line height. With 400 usable
// and 270 used, a line height of 120 and a character height of 135 need 405, so the frame is full
// and nothing is added.
int32_t CStoredParagraphReader::FrameTextFull() {
    StoredLineRecord& r = lineRecord_;
    if ((r.layoutFlags & kLayoutLineKind) == 2) return 1;
    const int32_t used = r.frameHeightUsed;
    if (r.frameHeightUsable < used + std::max(r.lineHeight, r.charHeight)) return 1;
    r.frameHeightUsed = static_cast<uint16_t>(std::clamp(used + r.lineHeight, 0, 0xFFFF));
    return 0;
}

}  // namespace vlk
