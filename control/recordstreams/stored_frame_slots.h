#pragma once
// The side frames of the stored line layout. Stored text has no frames beside the text: a frame
// takes columns from a run of lines as a left, right or centre block. While the body's lines are
// laid out, two slots (0: left and centre frames, 1: right frames) hold the frames of the line;
// the slots narrow the lines, count the lines down, and on load create the document's frames
// from the frame table's entries, noting each frame's lines for the extent that the real line
// heights give at the end of the text. On save the same placements come from the export's item
// entries and complete the frame table.
//
// Widths are in stored units, heights in stored units per line; "columns" count half-width
// cells of the line.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "control/records/object_table_entries.h"
#include "control/records/stored_item_headers.h"
#include "control/recordstreams/stored_line_state.h"
#include "control/recordstreams/stored_paragraph_tables.h"

namespace vlk {

// A line's width split into columns (document units: stored × 5 / 2).
struct FrameLineWidths {
    int32_t columnWidth = 0;
    int32_t remainder = 0;
    int32_t allColumns = 0;
    int32_t lineWidth = 0;  // the whole line
};

// (w × 5 / 2) / c per column, the rest, and c columns' worth; a count below 1 counts as 1.
FrameLineWidths SplitIntoColumns(int32_t width, int32_t columns);

// What the slots reach. Every service may be empty where a pass has none: the slots then
// refuse that step (no frame is made; the line keeps its columns).
struct FrameSlotServices {
    // Load: the frame table's entries, sorted by line (the sort key).
    std::function<uint16_t()> frameEntryCount;
    std::function<bool(int32_t index, FrameTableEntry& out)> getFrameEntry;
    // Makes the document's frame of a stored frame item on the line: its number, or -1.
    std::function<int32_t(const StoredFrameItem& item, const FrameLineWidths& widths)> createFrame;
    // Save: the export's item entries, and the completion of a frame entry (the frame table's
    // own index set when it was entered): false when the frame is refused.
    std::function<int32_t()> itemCount;
    std::function<bool(int32_t index, StoredItemEntry& out)> getItem;
    std::function<bool(FrameTableEntry& entry, int32_t columnWidth, int32_t lineWidth, int32_t frame)> storeFrame;
    std::function<bool(int32_t entryIndex, uint16_t extent)> setEntryAnchor;
};

// A frame whose extent follows the heights of its lines once the text is read.
struct FrameExtentRecord {
    int32_t frame = -1;
    uint16_t startLine = 0;
    uint16_t lineCount = 0;
    uint32_t which = 0;       // the text's line direction: 1 the width, 0 the height
    uint32_t onlyShrink = 0;  // the extent may only become smaller
};

// The line being laid out.
struct SideFrameLine {
    uint16_t number = 0;
    int32_t width = 0;    // stored units
    int32_t columns = 0;
    int32_t pitch = 0;    // the line pitch
    uint32_t start = 0;   // stored position of the line (save)
    bool hasParagraphObject = false;
    uint8_t lineDirection = 0;
    FrameLineWidths widths;
    std::vector<int32_t>* frames = nullptr;  // the line's frame list
};

class CStoredFrameSlots {
public:
    enum class Direction { kLoad, kSave };

    static constexpr uint16_t kEmpty = 0;
    static constexpr uint16_t kSide = 1;
    static constexpr uint16_t kCentre = 2;
    static constexpr uint16_t kNoLine = 0xFFFF;

    // The slots live with the line layout, which narrows its lines by them.
    CStoredFrameSlots(std::array<StoredFrameSlot, 2>& slots, FrameSlotServices services)
        : services_(std::move(services)), slots_(slots) {}

    // Empties the slots, the indexes and the frame records.
    void Reset();

    // Fills the slots with the frames that begin on the line and sizes the slots in use: 1.
    int32_t PlaceSideFrames(Direction direction, const SideFrameLine& line);
    // Load: takes the frame entries of the line (a paragraph object moves them to the next
    // line): 1, or 0 when an entry cannot be read (the slots keep what they hold).
    int32_t TakeFrameEntries(uint16_t count, const SideFrameLine& line);
    // Save: takes the item entries of the line into the frame table: 1.
    int32_t TakeItemFrames(int32_t count, const SideFrameLine& line);
    // Sets the columns that slot s takes from the line (an empty or later slot: emptied); on
    // its first line on load the frame is made. 1.
    int32_t SizeFrameSlot(Direction direction, int32_t s, const SideFrameLine& line);
    // Counts the slots down by the line's height (stored units).
    void AdvanceFrameSlots(Direction direction, int32_t lineHeight, uint8_t lineDirection);
    void AdvanceFrameSlot(Direction direction, int32_t s, int32_t lineHeight, uint8_t lineDirection);
    // Load: an item inside the line, by its extended header, at column `column` of the line.
    // An item whose fourth extra value is 0 and whose flags have bit 17 makes a frame in the
    // line (placement 3) spanning the third extra value's lines. A parameter block of placement
    // 3 with both extents (stored units) gives the frame its exact size instead of the cells and
    // line heights.
    void InlineFrameItem(const StoredItemHeaderEx& header, const std::optional<StoredItemParam8>& parameter,
                         uint16_t column, const SideFrameLine& line);
    // The end of the text: each recorded frame's extent from the heights of its lines
    // (heightOf(i) in document units, 0 for a line that does not count; lineCount lines).
    void FinishFrameExtents(uint32_t lineCount, const std::function<int32_t(uint32_t line)>& heightOf,
                            const std::function<void(const FrameExtentRecord&, int32_t extent)>& setExtent);

    const StoredFrameSlot& SlotAt(int32_t s) const { return slots_[s]; }
    const std::vector<FrameExtentRecord>& Records() const { return records_; }

private:
    void FillSlot(const FrameTableEntry& entry, uint16_t startLine);
    void MakeFrame(int32_t s, const SideFrameLine& line);

    FrameSlotServices services_;
    std::array<StoredFrameSlot, 2>& slots_;
    std::array<bool, 2> made_{};  // the slot's frame was made (or refused) on its first line
    uint16_t nextIndex_ = 0;
    uint16_t nextLine_ = kNoLine;
    std::vector<FrameExtentRecord> records_;
};

}  // namespace vlk
