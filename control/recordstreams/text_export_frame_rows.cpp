// Frames in stored rows: where lines cannot give the frames of a layout, rows of spaces carry
// an item for each frame at its columns. The items are placeholders until the frames' entries
// are complete, then they take the stored items that the load makes the frames from.
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_paragraph_entries.h"
#include "control/recordstreams/text_export_context.h"
#include "platform/base/exceptions.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// Writes rows of columns, cuts a placeholder item into them for each frame, and then swaps the
// placeholders for finished items. WriteFrameRows spreads the boxes over rows and PlaceRowFrames
// works through each row, while PutFramePlaceholder notes every position in a group of
// pendingFrames_ under the frame's number. StoreRowFrames reads those groups once all rows are
// written and replaces from the last position back. The noted positions stay valid only because
// placeholders are put in ascending order and nothing is inserted before them until then.
constexpr int32_t kFrameWithoutWidth = -3;
constexpr uint8_t kPlacementInRow = 3;
constexpr int32_t kMaxRows = std::numeric_limits<uint16_t>::max();

// Stored units are two fifths of layout units.
int32_t ToStored(int32_t layout) { return static_cast<int32_t>(int64_t{layout} * 2 / 5); }

// Clamps instead of wrapping: -5 becomes 0 and 70000 becomes 65535.
uint16_t ToU16(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, kMaxRows)); }

// Even a frame without height takes one row.
int32_t RowsOfFrame(const FrameLineBox& box, int32_t pitch) {
    return std::clamp(LinesOfHeight(box.height, pitch), 1, kMaxRows);
}

}  // namespace

// Returns 1 with the rectangle on the current page, or 0 when a table is missing, the frame is of
// another kind or the layout has no rectangle for it. A caller must not use rect after a 0.
int32_t CTextExportContext::GetFrameRect(int32_t frame, CALayoutRect& rect) const {
    if (pass_.frames == nullptr || pass_.layout == nullptr) return 0;
    const uint16_t kind = pass_.frames->GetFrameKind(frame);
    if (kind != CDocFrame::kEmbeddedObject && kind != CDocFrame::kLayoutBox && kind != CDocFrame::kMergeField) return 0;
    return pass_.layout->GetFrameRectOnPage(currentPage_, frame, rect) != 0 ? 1 : 0;
}

// The number of bytes to delete comes from the header found at the position, so the header is
// checked before anything is changed. A stale position that does not start an item throws and
// leaves the text as it was.
void CTextExportContext::ReplaceFrameItem(uint32_t position, std::span<const uint8_t> bytes) {
    std::array<uint8_t, kStoredItemHeaderSize> head{};
    StoredItemHeader placeholder;
    if (writer_.ReadBytesAt(position, head) != head.size() || ParseItemHeader(head, placeholder) == 0 ||
        placeholder.lead != kStoredItemLead) {
        throw plat::CMemoryException();
    }
    writer_.DeleteAt(position, placeholder.length);
    writer_.InsertAt(position, bytes, std::vector<uint32_t>(bytes.size(), 0));
}

void CTextExportContext::WriteFrameItem(uint32_t position, int32_t frame, const FrameTableEntry& entry,
                                        uint16_t columns, uint16_t rows) {
    CALayoutRect rect;
    // A frame without a rectangle is still written, with both offsets 0; the reset drops anything
    // the failed call left in rect.
    if (GetFrameRect(frame, rect) == 0) rect = CALayoutRect{};
    ReplaceFrameItem(position, FormatRowFrameItem(entry.item, columns, rows, ToStored(rect.Left), ToStored(rect.Top)));
}

void CTextExportContext::PlaceRowFrames(uint32_t rowStart, std::vector<RowFrameColumns>& frames,
                                        int32_t lineColumns) {
    if (const int32_t code = SortRowFrames(frames, lineColumns); code != 1) Raise(code);
    // Left to right: each placeholder moves the columns after it by what it adds.
    int64_t shift = 0;
    // If a placeholder took 24 bytes, a frame at columns 4 to 10 would remove 6 and add 24, a
    // shift of 18, and a frame at column 20 would then go in at rowStart + 38.
    for (const RowFrameColumns& frame : frames) {
        const int32_t width = frame.right - frame.left;
        if (width < 1) Raise(kFrameWithoutWidth);
        shift += PutFramePlaceholder(static_cast<uint32_t>(int64_t{rowStart} + frame.left + shift), frame.frame, width);
    }
}

// Swaps width bytes of the row, one for each column, for a placeholder and returns the change in
// length, which is negative when the frame has more columns than the placeholder has bytes.
int64_t CTextExportContext::PutFramePlaceholder(uint32_t at, int32_t frame, int32_t width) {
    const std::vector<uint8_t> placeholder = FormatRowFrameItem(StoredFrameItem{}, ToU16(width), 1, 0, 0);
    writer_.DeleteAt(at, static_cast<uint32_t>(width));
    writer_.InsertAt(at, placeholder, std::vector<uint32_t>(placeholder.size(), 0));
    // The position is kept under the frame's number, since StoreRowFrames has no other way to find
    // the placeholder again.
    const int32_t group = pendingFrames_.FindOrAddGroup(frame);
    if (group < 0 || !pendingFrames_.AddToGroup(group, static_cast<int32_t>(at))) throw plat::CMemoryException();
    return static_cast<int64_t>(placeholder.size()) - width;
}

// Alignment decides which edge the offset counts from. In 80 columns, a frame of 20 cells with
// offset 5 takes columns 55 to 75 for hAlign 2, 30 to 50 for hAlign 1, where the offset is not
// used, and 5 to 25 otherwise.
RowFrameColumns CTextExportContext::ColumnsOfFrame(const FrameLineBox& box, const FrameRowMetrics& metrics) {
    RowFrameColumns columns;
    columns.frame = box.frame;
    if (metrics.cellPitch <= 0) return columns;
    const int64_t cells = box.width / metrics.cellPitch;
    const int64_t offset = box.hOffset / metrics.cellPitch;
    int64_t left = offset;
    if (box.hAlign == 2) {
        left = int64_t{metrics.columns} - cells - offset;
    } else if (box.hAlign == 1) {
        left = (int64_t{metrics.columns} - cells) / 2;
    }
    columns.left = plat::SaturateInt32(left);
    columns.right = plat::SaturateInt32(left + cells);
    return columns;
}

void CTextExportContext::WriteFrameRows(std::span<const FrameLineBox> boxes, int32_t rows,
                                        const FrameRowMetrics& metrics) {
    if (boxes.empty()) return;
    // Rows in a layout box's text carry the box's line: its length in columns and its
    // character size (two grid steps) as the pitch word of code 13.
    const bool insideBox = areaKind_ == kAreaFrame;
    uint16_t boxWord = 0;
    if (insideBox) {
        // Checked before the first row is written, so a pitch that has no stored word raises with
        // no partial rows in the text.
        const std::optional<uint16_t> word = StoredPitchWordOf(plat::SaturateInt32(int64_t{metrics.cellPitch} * 2));
        if (!word) Raise(engine_result::kLinePitchRange);
        boxWord = *word;
    }
    const auto boxByte = static_cast<uint8_t>(std::clamp(metrics.columns, 0, 0xFF));
    rows = std::clamp(rows, 1, kMaxRows);
    int32_t highestTop = boxes.front().top;
    for (const FrameLineBox& box : boxes) highestTop = std::min(highestTop, box.top);
    std::vector<std::vector<RowFrameColumns>> rowFrames(static_cast<size_t>(rows));
    for (const FrameLineBox& box : boxes) {
        // Rows count from the highest top: with pitch 240 and highest top 1000, a top of 1500
        // falls in row 2. The clamp below puts it in the last row when there are fewer, so no
        // frame is lost and the index stays in range.
        const int64_t row = metrics.pitch > 0 ? (int64_t{box.top} - highestTop) / metrics.pitch : 0;
        rowFrames[static_cast<size_t>(std::clamp<int64_t>(row, 0, rows - 1))].push_back(ColumnsOfFrame(box, metrics));
    }
    for (std::vector<RowFrameColumns>& frames : rowFrames) {
        if (frames.empty()) {
            WriteCoveredRow(writer_);
            continue;
        }
        const uint32_t rowStart = WriteLayoutBoxRow(writer_, metrics.columns, insideBox, boxByte, boxWord);
        PlaceRowFrames(rowStart, frames, metrics.columns);
    }
    // Must wait for the last row, because a finished item can differ in length from its
    // placeholder and would move positions noted after it.
    StoreRowFrames(boxes, metrics);
}

void CTextExportContext::StoreRowFrames(std::span<const FrameLineBox> boxes, const FrameRowMetrics& metrics) {
    struct Placed {
        uint32_t position = 0;
        const FrameLineBox* box = nullptr;
    };
    std::vector<Placed> placed;
    for (const FrameLineBox& box : boxes) {
        const int32_t group = pendingFrames_.FindGroup(box.frame);
        if (group < 0) continue;
        for (int32_t j = 0; j < pendingFrames_.GroupCountAt(group); ++j) {
            placed.push_back({static_cast<uint32_t>(pendingFrames_.GroupValueAt(group, j)), &box});
        }
        // The positions are copied out by now; a group left behind would offer them again if the
        // same frame were placed later.
        pendingFrames_.RemoveGroupAt(group);
    }
    // From the last placeholder back, so that an item of another length moves none still to come.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.position > b.position; });
    const int32_t lineWidth = ToStored(metrics.width);
    const int32_t columnWidth = lineWidth / std::max(metrics.columns, 1);
    for (const Placed& frame : placed) {
        const FrameLineBox& box = *frame.box;
        const RowFrameColumns columns = ColumnsOfFrame(box, metrics);
        const uint16_t width = ToU16(int64_t{columns.right} - columns.left);
        FrameTableEntry entry;
        entry.sortKey = ToU16(currentLine_);
        entry.item.placement = kPlacementInRow;
        entry.item.alongExtent = width;
        entry.item.acrossExtent = ToU16(ToStored(box.height));
        // The callback may be unset, which counts as a frame that was not stored.
        if (pass_.storeFrame && pass_.storeFrame(entry, columnWidth, lineWidth, box.frame)) {
            WriteFrameItem(frame.position, box.frame, entry, width, ToU16(RowsOfFrame(box, metrics.pitch)));
            continue;
        }
        // A frame the pass cannot store gives its columns back to the row.
        ReplaceFrameItem(frame.position, std::vector<uint8_t>(width, cell_row_code::kSpace));
        ++droppedFrames_;
    }
}

}  // namespace vlk
