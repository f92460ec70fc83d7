/*
 * Prepares and writes the parts of a cell row that holds frames. Cell records are packed into
 * attribute words, frames are checked and fitted into the line's columns, and frame items and
 * special rows are formatted as bytes. SortRowFrames belongs before ReserveFrameColumns: with
 * columns in ascending order, reserving from left to right inserts only behind earlier slots, so
 * the indexes already returned stay right. The checks return 1, or a negative code for the first
 * rule broken.
 */
#include "control/recordstreams/cell_row_frames.h"

#include <algorithm>
#include <array>

#include "control/records/stored_chars.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_writer.h"
#include "control/recordstreams/cell_row_writer.h"
#include "control/recordstreams/ruled_line_object_codec.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr uint32_t kUnsetColour = 0xFFFFFFFF;
constexpr uint8_t kNoPattern = 0;
constexpr uint8_t kUnsetPattern = 255;
constexpr uint8_t kShadePatterns = 100;

constexpr int kPatternShift = 28;
constexpr int kCharColourShift = 16;
constexpr int kDecoColourShift = 19;
constexpr uint32_t kBoldBit = 0x10;
constexpr uint32_t kItalicBit = 0x40;
// The bits that a cell's word replaces: the pattern in bits 28 to 30, the two three-bit colour
// fields in bits 16 to 21, and bold. Italic is left out because ApplyCellWord only adds it.
constexpr uint32_t kTakenBits = 0x70000000 | 0x003F0000 | kBoldBit;

constexpr int32_t kFrameOutsideLine = -198;
constexpr int32_t kFramesOverlap = -162;
constexpr int32_t kFrameColumnMissing = -161;
constexpr int32_t kFrameWithoutWidth = -3;
constexpr int32_t kUnevenFrameRows = -181;
constexpr int32_t kMaxColumn = 1 << 30;

using namespace cell_row_code;
constexpr uint8_t kLineCode = 1;
constexpr uint8_t kCoveredRowValue = 3;
constexpr uint8_t kLayoutBoxRowValue = 2;
constexpr uint8_t kBoxCode = 13;

constexpr uint32_t kItemMakesFrame = 1u << 17;
constexpr uint8_t kExtendedItem = 1;
constexpr size_t kRowsValue = 2;
constexpr size_t kIndexValue = 4;
constexpr size_t kBodyLengthValue = 5;
constexpr size_t kPlaceSize = 8;

uint16_t RowFrameItemKind(uint16_t storedKind) {
    switch (storedKind) {
        case stored_frame_kind::kObjectFrame: return 32;
        case stored_frame_kind::kLayoutBox: return 35;
        case stored_frame_kind::kMergeField: return 36;
        default: return 33;
    }
}

// Exactly one of the two bits of a two-bit switch.
bool OneOf(uint32_t flags, uint32_t shift) {
    const uint32_t bits = flags >> shift & 3;
    return bits == 1 || bits == 2;
}

// The stored length covers the header itself plus the attributes, so it has to be known before the
// header is written.
void PutParagraphHeader(CStoredTextWriter& writer, std::span<const uint8_t> attributes) {
    std::array<uint8_t, kStoredParagraphHeaderSize> header{};
    FormatParagraphHeader({kStoredParagraphLead, static_cast<uint16_t>(header.size() + attributes.size())}, header);
    writer.PutBytesZeroWords(header);
    writer.PutBytesZeroWords(attributes);
}

}  // namespace

// An unset pattern or colour leaves its bits 0, and so does a pattern of 0. Pattern 103 with bold
// gives 0x30000010.
uint32_t CellAttributeWord(const CTextAttrRecord& record) {
    uint32_t word = 0;
    if (record.Pattern != kNoPattern && record.Pattern != kUnsetPattern) {
        // Values 1 to 100 all become pattern 1, and higher ones count from 100: 101 gives 1 and
        // 102 gives 2.
        const uint32_t pattern = record.Pattern <= kShadePatterns ? 1 : record.Pattern - kShadePatterns;
        word |= (pattern & 7) << kPatternShift;
    }
    if (record.CharColor != kUnsetColour) word |= uint32_t{RuledLineColourIndex(record.CharColor)} << kCharColourShift;
    if (record.DecoColor != kUnsetColour) word |= uint32_t{RuledLineColourIndex(record.DecoColor)} << kDecoColourShift;
    if (OneOf(record.Flags, CTextAttrRecord::kBoldShift)) word |= kBoldBit;
    if (OneOf(record.Flags, CTextAttrRecord::kItalicShift)) word |= kItalicBit;
    return word;
}

// A zero cell word changes nothing, so existing patterns and colours survive. Otherwise they are
// replaced even by zeros: 0x00210041 with the cell word 0x10010010 becomes 0x10010051, its italic
// bit kept.
void ApplyCellWord(std::span<uint32_t> words, uint32_t cellWord) {
    if (cellWord == 0) return;
    for (uint32_t& word : words) {
        word = (word & ~kTakenBits) | (cellWord & kTakenBits);
        word |= cellWord & kItalicBit;
    }
}

// Frames may touch: columns 2 to 5 and 5 to 8 pass, since right is the first column behind a
// frame. The range is tested before sorting, so a refusal there leaves the order as it was.
int32_t SortRowFrames(std::vector<RowFrameColumns>& frames, int32_t lineColumns) {
    for (const RowFrameColumns& frame : frames) {
        if (frame.left < 0 || frame.left >= kMaxColumn || frame.right > lineColumns) return kFrameOutsideLine;
    }
    std::stable_sort(frames.begin(), frames.end(),
                     [](const RowFrameColumns& a, const RowFrameColumns& b) { return a.left < b.left; });
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].left < frames[i - 1].right) return kFramesOverlap;
    }
    return 1;
}

// Splits the free column that contains the frame into up to three parts and returns the index of
// the frame's slot. A column with key 0, position 100 and width 10 and a frame from 3 to 7 give
// 0/100/3, the slot 3/103/4 and 7/107/3, with index 1. The slot is marked as not placed, so no
// later frame can take it.
int32_t ReserveFrameColumns(std::vector<CellRowColumn>& columns, const RowFrameColumns& frame) {
    const int32_t width = frame.right - frame.left;
    if (width < 1) return kFrameWithoutWidth;
    for (size_t i = 0; i < columns.size(); ++i) {
        // A copy, because the code below overwrites this element and inserts into the vector while
        // it still needs the old values.
        const CellRowColumn column = columns[i];
        const int32_t end = column.key + column.width;
        if (!column.placed || frame.left < column.key || frame.left >= end) continue;
        // A frame has to fit into one column; it is not spread over two neighbours.
        if (frame.right > end) return kFrameColumnMissing;
        const CellRowColumn slot{frame.left, column.position + static_cast<uint32_t>(frame.left - column.key), width,
                                 false};
        const CellRowColumn rest{frame.right, column.position + static_cast<uint32_t>(frame.right - column.key),
                                 end - frame.right, true};
        size_t at = i;
        if (frame.left > column.key) {
            columns[i].width = frame.left - column.key;
            columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(++at), slot);
        } else {
            // The frame starts where the column does, so nothing remains on the left and the slot
            // takes over index i.
            columns[i] = slot;
        }
        if (rest.width > 0) columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at + 1), rest);
        return static_cast<int32_t>(at);
    }
    return kFrameColumnMissing;
}

// An empty list counts as even; front() is then not reached, as the comparison never runs.
int32_t CheckFrameRows(std::span<const int32_t> lineLengths) {
    const bool even = std::all_of(lineLengths.begin(), lineLengths.end(),
                                  [&lineLengths](int32_t length) { return length == lineLengths.front(); });
    return even ? 1 : kUnevenFrameRows;
}

std::vector<uint8_t> FormatRowFrameItem(const StoredFrameItem& item, uint16_t columns, uint16_t rows, int32_t left,
                                        int32_t top) {
    // left and top are stored for these two kinds alone and ignored for the others.
    const bool placed = item.storedKind == stored_frame_kind::kLayoutBox || item.storedKind == stored_frame_kind::kMergeField;
    const size_t body = kStoredItemParam8Size + (placed ? kPlaceSize : 0);
    // The full size is fixed first because the item header stores it, and the three or four parts
    // are then laid down one behind the other.
    std::vector<uint8_t> bytes(kStoredItemHeaderExSize + body + kStoredResultHeaderSize);
    StoredItemHeaderEx header;
    header.header.itemByte = kExtendedItem;
    header.header.length = static_cast<uint16_t>(bytes.size());
    header.header.width = columns;
    header.header.kind = RowFrameItemKind(item.storedKind);
    header.header.flags = kItemMakesFrame;
    header.values[kRowsValue] = rows;
    header.values[kIndexValue] = item.index;
    header.values[kBodyLengthValue] = static_cast<uint16_t>(body);
    uint8_t* at = bytes.data();
    FormatItemHeaderEx(header, std::span<uint8_t, kStoredItemHeaderExSize>(at, kStoredItemHeaderExSize));
    at += kStoredItemHeaderExSize;
    const StoredItemParam8 parameter{item.placement, item.vertical, item.acrossExtent, item.alongExtent, 0};
    FormatItemParam8(parameter, std::span<uint8_t, kStoredItemParam8Size>(at, kStoredItemParam8Size));
    at += kStoredItemParam8Size;
    if (placed) {
        plat::StoreLittle<uint32_t>(at, static_cast<uint32_t>(left));
        plat::StoreLittle<uint32_t>(at + 4, static_cast<uint32_t>(top));
        at += kPlaceSize;
    }
    StoredResultHeader result;
    // The closing result header holds its own size in its first value; the other values keep their
    // defaults.
    result.values[0] = static_cast<uint16_t>(kStoredResultHeaderSize);
    FormatResultHeader(result, std::span<uint8_t, kStoredResultHeaderSize>(at, kStoredResultHeaderSize));
    return bytes;
}

// The attribute is a code, the count of bytes that follow, and the value. The row holds no cells,
// only its end code.
void WriteCoveredRow(CStoredTextWriter& writer) {
    const std::array<uint8_t, 3> attribute = {kLineCode, 1, kCoveredRowValue};
    PutParagraphHeader(writer, attribute);
    writer.PutByte(kStoredControlLead);
    writer.PutByte(kCoveredEnd);
}

uint32_t WriteLayoutBoxRow(CStoredTextWriter& writer, int32_t lineColumns, bool insideBox, uint8_t boxByte,
                           uint16_t boxWord) {
    // Two attributes in a row: three bytes for the line and five for the box, whose count of 3
    // covers boxByte and the two bytes of boxWord stored next. Outside a box only the first three
    // bytes are written.
    std::array<uint8_t, 8> attributes = {kLineCode, 1, kLayoutBoxRowValue, kBoxCode, 3, boxByte};
    plat::StoreLittle<uint16_t>(attributes.data() + 6, boxWord);
    PutParagraphHeader(writer, std::span<const uint8_t>(attributes.data(), insideBox ? 8 : 3));
    // Taken after the paragraph header, so the returned offset is that of the first space, with
    // one space for each column behind it.
    const uint32_t first = writer.Tell();
    for (int32_t c = 0; c < lineColumns; ++c) writer.PutByte(kSpace);
    writer.PutByte(kStoredControlLead);
    writer.PutByte(kNarrowEnd);
    return first;
}

}  // namespace vlk
