// The columns of a stored line and what its frames and indents take from them.
#include <algorithm>
#include <cstdint>

#include "control/records/doc_serializer.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_paragraph_reader.h"

namespace vlk {
namespace {

// The style-flags block: its first 16-bit value, and the indent table from byte 16.
constexpr size_t kIndentTableAt = 16;

// Takes up to want columns from left so that keep columns stay.
int32_t TakeColumns(int32_t& left, int32_t want, int32_t keep) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With left 10, want 9 and keep 4, six columns are taken.
    const int32_t taken = std::clamp(want, 0, std::max(left - keep, 0));
    left -= taken;
    return taken;
}

}  // namespace

int32_t CStoredParagraphReader::LineColumns(const StoredLineRecord& record, const StoredAttrState& attrs) {
    // A count set by the paragraph's style or entries wins; 0 falls back to the page style's
    // columns for the line's mode.
    if (attrs.charsPerLine != 0) return attrs.charsPerLine;
    const auto mode = static_cast<uint8_t>((record.layoutFlags & kLayoutColumnMode) >> kLayoutColumnModeShift);
    return ColumnsForMode(record.pageStyle, mode);
}

// Shares out the line's columns in a fixed order: frames, settings indent, then the paragraph's
// indents, each from what the earlier ones left. Returns the full column count, not the remainder.
int32_t CStoredParagraphReader::ComputeIndents(StoredIndents& indents, int32_t columns, StoredLineRecord& record,
                                               const StoredAttrState& attrs) {
    if (columns == 0) columns = LineColumns(record, attrs);
    indents = StoredIndents{};
    // 255 stands for no object. With an object number, all frame and indent shares stay 0.
    if (attrs.objectNumber != 255) {
        indents.object = attrs.objectNumber;
        return columns;
    }
    if (attrs.tableState == 1 || attrs.tableState == 2) return columns;
    const StoredFrameSlot& leftSlot = frameSlots_[0];
    const StoredFrameSlot& rightSlot = frameSlots_[1];
    // In state 2 the left frame takes the whole line, so the right frame and the indents get
    // nothing.
    if (leftSlot.state == 2) {
        indents.leftFrame = columns;
        return columns;
    }
    int32_t left = columns;
    if (columns > 1) {
        if (leftSlot.state == 1) indents.leftFrame = TakeColumns(left, leftSlot.columns, 2);
        if (rightSlot.state == 1) indents.rightFrame = TakeColumns(left, rightSlot.columns, 2);
        // Checks the widths the frames asked for, not those granted. In 40 columns, frames of 25
        // and 20 get 25 and 13, and the record is marked as overlapping.
        if (leftSlot.state != 0 && rightSlot.state != 0 && columns - leftSlot.columns - rightSlot.columns < 0) {
            record.flags |= kRecordFramesOverlap;
        }
    }
    // The indents must leave four columns, so a line with three or fewer has none to give.
    if (left > 3) {
        int32_t settingsIndent = 0;
        if (pass_.serializer != nullptr) {
            const auto block = pass_.serializer->Settings().GetRecord(SettingsRecordKind::kStyleFlags);
            const size_t at = kIndentTableAt + attrs.code7;
            // The table counts only when the block's first 16-bit value is 0. It is indexed by
            // code7, so 5 reads byte 21, and a short block gives no indent.
            if (block.size() >= 2 && block[0] == 0 && block[1] == 0 && at < block.size()) settingsIndent = block[at];
        }
        indents.settingsIndent = TakeColumns(left, settingsIndent, 4);
        if (left > 4) {
            const bool firstLine = record.lineInParagraph == 0;
            // The left indent is served first: with 10 columns left, indents of 5 and 3 get 5 and
            // 1.
            indents.leftIndent = TakeColumns(left, firstLine ? attrs.leftFirst : attrs.leftOther, 4);
            indents.rightIndent = TakeColumns(left, firstLine ? attrs.rightFirst : attrs.rightOther, 4);
        }
    }
    return columns;
}

// Reduces the shares to one total for each side, and keeps the first line's offsets in the line
// record. state may be null when only the columns are wanted.
int32_t CStoredParagraphReader::LineIndents(std::array<int32_t, 2>& leftRight, int32_t columns,
                                            StoredLineState* state) {
    StoredIndents indents;
    StoredLineRecord& record = lineRecord_;
    const StoredAttrState& attrs = *attrs_;
    columns = ComputeIndents(indents, columns, record, attrs);
    leftRight[0] = indents.leftFrame + indents.settingsIndent + indents.leftIndent;
    leftRight[1] = indents.rightIndent + indents.rightFrame;
    if (record.lineInParagraph == 0) {
        // What the side takes beyond the paragraph's own first-line indent: a frame of 12 with the
        // indent granted in full gives 12. The value turns negative when the indent was cut or
        // dropped, and the settings indent is not counted.
        record.leftIndentOffset = static_cast<int16_t>(indents.leftFrame + indents.leftIndent - attrs.leftFirst);
        record.rightIndentOffset = static_cast<int16_t>(indents.rightFrame + indents.rightIndent - attrs.rightFirst);
    } else {
        record.leftIndentOffset = 0;
        record.rightIndentOffset = 0;
    }
    const StoredFrameSlot& rightSlot = frameSlots_[1];
    // The check on columns also guards the division below.
    if (state != nullptr && rightSlot.state == 1 && rightSlot.areaFlag != 0 && indents.rightFrame != 0 &&
        columns > 0) {
        state->flags |= kLineRightFrameArea;
        // The cell width is truncated before it is multiplied: a line width of 1010 in 40 columns
        // gives 25, so a right indent of 3 adds 75. The sum is formed in 64 bits and then clamped,
        // so it cannot overflow.
        const int64_t offset = int64_t{state->startOffset} + int64_t{record.lineWidth / columns} * indents.rightIndent;
        state->startOffset = static_cast<int32_t>(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
    }
    return columns;
}

}  // namespace vlk
