// The side frames of the body's stored lines, as the line layout calls them: the slots reach
// the frame table, the export's item entries and the document's frames through the pass.
#include <algorithm>
#include <optional>

#include "control/records/stored_item_headers.h"
#include "control/recordstreams/frame_entry_anchor.h"
#include "control/recordstreams/frame_object_tables.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/text_import_context.h"

namespace vlk {
namespace {

// An entry whose line does not count towards a frame's extent: the paragraph's code-10 flag.
constexpr uint32_t kEntryNoHeight = kAttrCode10;
// The extended header's value that counts the bytes of the item's body.
constexpr size_t kItemBodyLengthValue = 5;

}  // namespace

// The frame slots and the run counters are cleared together, because PlaceSideFrames and
// AdvanceFrameSlots keep working on the same sideFrames_ from line to line and would carry old
// slots into the next layout.
void CStoredParagraphReader::ResetLayoutState() {
    sideFrames_.Reset();
    runBytes_ = 0;
    runColumns_ = 0;
}

// Only direction 1 saves; every other value is taken as a load. InlineFrameItem is stricter and
// acts on 0 alone.
CStoredFrameSlots::Direction CStoredParagraphReader::FrameDirection() const {
    return scope_.direction == 1 ? CStoredFrameSlots::Direction::kSave : CStoredFrameSlots::Direction::kLoad;
}

// Each callback captures this and looks into pass_ when it is called, so the reader must outlive
// the services and stay at its address. A table or function that the pass lacks is answered with a
// neutral value: count 0, frame -1 or false.
FrameSlotServices CStoredParagraphReader::SideFrameServices() {
    FrameSlotServices services;
    services.frameEntryCount = [this]() -> uint16_t {
        return pass_.frameObjects != nullptr ? pass_.frameObjects->FrameEntryCount() : 0;
    };
    services.getFrameEntry = [this](int32_t index, FrameTableEntry& out) {
        return pass_.frameObjects != nullptr && pass_.frameObjects->GetFrameEntry(index, out) == 1;
    };
    services.createFrame = [this](const StoredFrameItem& item, const FrameLineWidths& widths) -> int32_t {
        return pass_.createStoredFrame ? pass_.createStoredFrame(item, widths) : -1;
    };
    services.itemCount = [this] { return ItemCount(); };
    services.getItem = [this](int32_t index, StoredItemEntry& out) { return GetItemEntry(index, out); };
    services.storeFrame = [this](FrameTableEntry& entry, int32_t columnWidth, int32_t lineWidth, int32_t frame) {
        return pass_.storeFrame && pass_.storeFrame(entry, columnWidth, lineWidth, frame);
    };
    services.setEntryAnchor = [this](int32_t index, uint16_t extent) {
        // The anchor needs both the frame table and the serializer's frame bodies; with either one
        // absent the entry is reported as not set.
        if (pass_.frameObjects == nullptr || pass_.serializer == nullptr) return false;
        return SetFrameEntryAnchor(*pass_.frameObjects, pass_.serializer->FrameBodies(), index, extent) == 1;
    };
    return services;
}

// Joins the caller's figures with the state of the current line. The column widths come from
// lineRecord_, so SplitLineWidth must have run for this line before, and attrs_ must be set, since
// it is read unchecked.
SideFrameLine CStoredParagraphReader::SideFrameLineOf(uint16_t lineNumber, int32_t lineWidth, int32_t columns,
                                                      int32_t pitch) {
    SideFrameLine line;
    line.number = lineNumber;
    line.width = lineWidth;
    line.columns = columns;
    line.pitch = pitch;
    line.start = lineRecord_.position;
    // Object number 255 stands for a paragraph without an object.
    line.hasParagraphObject = attrs_->objectNumber != 255;
    line.lineDirection = static_cast<uint8_t>(lineDirection_);
    line.widths = {lineRecord_.columnWidth, lineRecord_.widthRemainder, lineRecord_.allColumnsWidth,
                   DocUnits(lineWidth)};
    // A pointer, not a copy: the slots work on the frame list of lineRecord_ itself, so the line
    // must not be used after that record is gone.
    line.frames = &lineRecord_.frames;
    return line;
}

int32_t CStoredParagraphReader::PlaceSideFrames(uint16_t lineNumber, int32_t lineWidth, int32_t columns,
                                                int32_t pitch) {
    return sideFrames_.PlaceSideFrames(FrameDirection(), SideFrameLineOf(lineNumber, lineWidth, columns, pitch));
}

void CStoredParagraphReader::AdvanceFrameSlots(int32_t lineHeight) {
    sideFrames_.AdvanceFrameSlots(FrameDirection(), lineHeight, static_cast<uint8_t>(lineDirection_));
}

// Leaves the split in lineRecord_, where SideFrameLineOf picks it up for the frames of the line.
void CStoredParagraphReader::SplitLineWidth(int32_t lineWidth, int32_t columns) {
    const FrameLineWidths widths = SplitIntoColumns(lineWidth, columns);
    lineRecord_.columnWidth = widths.columnWidth;
    lineRecord_.widthRemainder = widths.remainder;
    lineRecord_.allColumnsWidth = widths.allColumns;
}

// Returns 1 on every path, so an item that is too short, unreadable or not parsed is passed over
// without stopping the load.
int32_t CStoredParagraphReader::InlineFrameItem(StoredLineState& state) {
    if (scope_.direction != 0) return 1;
    // Only an item long enough for the extended header carries one.
    if (state.current.byteCount < state.current.prefixBytes + kStoredItemHeaderExSize) return 1;
    // The extended header starts behind the item's prefix bytes, counted from the paragraph's
    // start in the stored text.
    const uint32_t at = state.paragraphStart + state.position + state.current.prefixBytes;
    std::array<uint8_t, kStoredItemHeaderExSize> bytes{};
    StoredItemHeaderEx header;
    if (ReadStoredBytes(at, bytes) != bytes.size() || ParseItemHeaderEx(bytes, header) == 0) return 1;
    // The parameter block after the header, where the item holds one inside its length.
    std::optional<StoredItemParam8> parameter;
    std::array<uint8_t, kStoredItemParam8Size> block{};
    StoredItemParam8 parsed;
    // The item's own length, the body length in the header, the read and the parse must all agree.
    // If one fails, parameter stays empty and the frame is still handed on without it.
    if (state.current.byteCount >= state.current.prefixBytes + kStoredItemHeaderExSize + block.size() &&
        header.values[kItemBodyLengthValue] >= block.size() &&
        ReadStoredBytes(at + kStoredItemHeaderExSize, block) == block.size() && ParseItemParam8(block, parsed) != 0) {
        parameter = parsed;
    }
    // At least 1, as the next line divides by it.
    const int32_t pitch = std::max(state.columnPitch, 1);
    // Rounds up to whole columns: width 25 at pitch 10 gives (25 + 9) / 10 = 3, and width 20 gives
    // 2. The clamp keeps the result within the 16 bits of the cast.
    const auto column = static_cast<uint16_t>(std::clamp((state.width + pitch - 1) / pitch, 0, 0xFFFF));
    const int32_t width = lineRecord_.lineWidth;
    sideFrames_.InlineFrameItem(header, parameter, column, SideFrameLineOf(headerState_.lineNumber, width, 0, 0));
    return 1;
}

// Supplies the line count, a height lookup and a setter; the slots then call these back to settle
// the extents.
void CStoredParagraphReader::FinishFrameExtents() {
    CTextImportContext* context = importContext_;
    const auto heightOf = [this](uint32_t line) {
        const StoredParagraphEntry& entry = Entry(static_cast<int32_t>(line));
        return (entry.attrFlags & kEntryNoHeight) != 0 ? 0 : DocUnits(entry.lineHeight);
    };
    // Without an import context the extents are still worked out, but they are set nowhere.
    const auto setExtent = [context](const FrameExtentRecord& record, int32_t extent) {
        if (context != nullptr) {
            context->SetFrameExtent(record.frame, extent, static_cast<int32_t>(record.which),
                                    static_cast<int32_t>(record.onlyShrink));
        }
    };
    sideFrames_.FinishFrameExtents(static_cast<uint32_t>(ParagraphCount()), heightOf, setExtent);
}

}  // namespace vlk
