/*
 * Gives side frames their share of each text line and, on load, creates the frames and settles
 * their extents at the end. For each line PlaceSideFrames takes the entries that begin there and
 * sizes the occupied slots; AdvanceFrameSlots must follow, because it consumes the line count or
 * height that the first sizing sets. Load reads sorted frame entries and save reads item entries,
 * both through the same running index. FinishFrameExtents runs after the last line, and Reset has
 * to come before another text, or the old index and slots would carry over.
 */
#include "control/recordstreams/stored_frame_slots.h"

#include <algorithm>
#include <limits>

#include "control/recordstreams/stored_frame_units.h"

namespace vlk {
namespace {

constexpr uint8_t kPlacementLeft = 0;
constexpr uint8_t kPlacementRight = 1;
constexpr uint8_t kPlacementCentre = 2;
constexpr uint8_t kPlacementInline = 3;
constexpr uint8_t kPlacementAround = 4;
constexpr uint8_t kPlacementAroundOther = 5;

template <class T>
T Narrow(int64_t value) {
    return static_cast<T>(std::clamp<int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

bool IsAreaKind(uint16_t storedKind) {
    return storedKind == stored_frame_kind::kLayoutBox || storedKind == stored_frame_kind::kMergeField;
}

// Columns and pitch of damaged lines count as 1, so that nothing divides by 0.
int32_t AtLeastOne(int32_t value) { return std::max(value, 1); }
int32_t ColumnWidthOf(const SideFrameLine& line) { return AtLeastOne(line.width / AtLeastOne(line.columns)); }
// The cells a width takes: (width - 1) / o + 1.
int32_t CellsOf(int32_t width, int32_t o) { return (width - 1) / o + 1; }

// The stored kind of an inline frame item by its item kind; 0 for any other kind.
uint16_t InlineFrameKind(uint16_t itemKind) {
    switch (itemKind) {
        case 16:
        case 32: return stored_frame_kind::kObjectFrame;
        case 33: return stored_frame_kind::kLinkedObjectFrame;
        case 35: return stored_frame_kind::kLayoutBox;
        case 29:
        case 36: return stored_frame_kind::kMergeField;
        default: return stored_frame_kind::kSimpleBox;
    }
}

constexpr uint32_t kItemMakesFrame = 1u << 17;

}  // namespace

// 100 stored units in 3 columns are 250 document units: 83 per column, 249 in all columns and 1
// left over.
FrameLineWidths SplitIntoColumns(int32_t width, int32_t columns) {
    const int64_t c = AtLeastOne(columns);
    const int64_t line = StoredToInternalLength(width);
    const int64_t column = line / c;
    return FrameLineWidths{Narrow<int32_t>(column), Narrow<int32_t>(line - c * column), Narrow<int32_t>(c * column),
                           Narrow<int32_t>(line)};
}

void CStoredFrameSlots::Reset() {
    slots_ = {};
    made_ = {};
    nextIndex_ = 0;
    nextLine_ = kNoLine;
    records_.clear();
}

int32_t CStoredFrameSlots::PlaceSideFrames(Direction direction, const SideFrameLine& line) {
    const bool save = direction == Direction::kSave;
    int32_t count = 0;
    if (save && services_.itemCount) count = services_.itemCount();
    if (!save && services_.frameEntryCount) count = services_.frameEntryCount();
    if (count <= 0) return 1;
    // Only the taking stops once the entries run out; the slots are still sized below, since a
    // frame spans lines after its entry is consumed.
    if (nextIndex_ < count) {
        if (save) {
            TakeItemFrames(count, line);
        } else {
            (void)TakeFrameEntries(static_cast<uint16_t>(count), line);  // a failed entry leaves the slots
        }
    }
    for (int32_t s = 0; s < 2; ++s) {
        if (slots_[s].state != kEmpty) SizeFrameSlot(direction, s, line);
    }
    return 1;
}

int32_t CStoredFrameSlots::TakeFrameEntries(uint16_t count, const SideFrameLine& line) {
    if (!services_.getFrameEntry) return 0;
    FrameTableEntry entry;
    // nextLine_ caches the line at which the entry at nextIndex_ is due. Without one, entries
    // whose key is 0xFFFF are passed over until a real line is found.
    if (nextLine_ == kNoLine) {
        for (; nextIndex_ < count; ++nextIndex_) {
            if (!services_.getFrameEntry(nextIndex_, entry)) return 0;
            if (entry.sortKey != kNoLine) break;
        }
        if (nextIndex_ >= count) return 1;
        nextLine_ = entry.sortKey;
    }
    if (nextLine_ == line.number && line.hasParagraphObject) {
        nextLine_ = static_cast<uint16_t>(line.number + 1);
        return 1;
    }
    if (nextLine_ != line.number) return 1;
    if (!services_.getFrameEntry(nextIndex_, entry)) return 0;
    // The entries noted for this line (a paragraph object may have moved them here).
    const uint16_t noted = entry.sortKey;
    while (true) {
        FillSlot(entry, line.number);
        if (++nextIndex_ >= count) {
            nextLine_ = kNoLine;
            return 1;
        }
        if (!services_.getFrameEntry(nextIndex_, entry)) return 0;
        if (entry.sortKey != noted) {
            nextLine_ = entry.sortKey;
            return 1;
        }
    }
}

void CStoredFrameSlots::FillSlot(const FrameTableEntry& entry, uint16_t startLine) {
    const uint8_t placement = entry.item.placement;
    if (placement != kPlacementLeft && placement != kPlacementRight && placement != kPlacementCentre) return;
    const int32_t s = placement == kPlacementRight ? 1 : 0;
    StoredFrameSlot& slot = slots_[s];
    // Two frames for one slot on the same line do not share it: the later replaces the earlier.
    // startLine is the line being laid out, which can lie after the entry's sort key.
    slot = StoredFrameSlot{};
    slot.state = placement == kPlacementCentre ? kCentre : kSide;
    slot.entry = entry;
    slot.startLine = startLine;
    slot.areaFlag = slot.state == kSide && IsAreaKind(entry.item.storedKind) ? 1 : 0;
    made_[s] = false;
}

int32_t CStoredFrameSlots::TakeItemFrames(int32_t count, const SideFrameLine& line) {
    if (!services_.getItem) return 1;
    // A break leaves nextIndex_ on the item so that the next line sees it again, while continue
    // moves past it for good. Items must therefore come in order of position.
    for (; nextIndex_ < count; ++nextIndex_) {
        StoredItemEntry item;
        if (!services_.getItem(nextIndex_, item)) break;
        if (item.placement == kPlacementAround || item.placement == kPlacementAroundOther) continue;
        if (item.position > line.start) break;  // it belongs to a later line
        FrameTableEntry entry;
        entry.sortKey = line.number;
        entry.item.placement = item.placement;
        entry.item.alongExtent = item.width;
        entry.item.margins = {item.leftGap, item.rightGap};
        // A frame that cannot be stored is not entered: it takes no columns and no anchor.
        if (!services_.storeFrame || !services_.storeFrame(entry, ColumnWidthOf(line), line.width, static_cast<int32_t>(item.frame))) {
            continue;
        }
        // This replaces the extent storeFrame may have set, so that SizeFrameSlot gets the line
        // count back: 3 lines at pitch 240 give 720, and 719 / 240 + 1 is 3.
        entry.item.acrossExtent = Narrow<uint16_t>(int64_t{item.lineCount} * line.pitch);
        FillSlot(entry, line.number);
        // Only entries of placements 0-2 are in the frame table, so only they take an anchor.
        const bool entered = item.placement <= kPlacementCentre;
        // Side frames of an area kind wait: AdvanceFrameSlot sets their anchor from the summed
        // line heights.
        if (entered && !IsAreaKind(entry.item.storedKind) && services_.setEntryAnchor) {
            (void)services_.setEntryAnchor(entry.item.entryNumber, entry.item.acrossExtent);  // best effort, as stored
        }
    }
    return 1;
}

int32_t CStoredFrameSlots::SizeFrameSlot(Direction direction, int32_t s, const SideFrameLine& line) {
    StoredFrameSlot& slot = slots_[s];
    StoredFrameItem& item = slot.entry.item;
    if (slot.state == kEmpty) return 1;
    if (slot.startLine > line.number) {
        slot.state = kEmpty;
        return 1;
    }
    const bool save = direction == Direction::kSave;
    const bool first = line.number == slot.startLine;
    const int32_t c = AtLeastOne(line.columns);
    const int32_t o = ColumnWidthOf(line);
    if (first) {
        slot.lines = 0;
        slot.height = 0;
        // An area frame on load runs down a height, because its extent is measured against real
        // line heights; the other cases run down a number of pitch-sized lines.
        if (slot.areaFlag == 0 || save) {
            slot.lines = Narrow<uint16_t>(CellsOf(item.acrossExtent, AtLeastOne(line.pitch)));
        } else {
            slot.height = item.acrossExtent;
        }
    }
    int32_t width = item.alongExtent;
    uint8_t& leftGap = item.margins[0];
    uint8_t& rightGap = item.margins[1];
    if (slot.state == kCentre) {
        // The centre block claims the whole line. For line width 100, 10 columns and frame width
        // 35, the frame takes 4 cells, 60 units remain, and each gap gets 3 cells.
        slot.columns = Narrow<uint16_t>(c);
        const int32_t t = CellsOf(width, o);
        const int32_t u = line.width - o * t;
        leftGap = u < 1 ? 0 : Narrow<uint8_t>((u / 2) / o);
        rightGap = u < 1 ? 0 : Narrow<uint8_t>(c - leftGap - t);
    } else {
        const int32_t h = CellsOf(width, o);
        int32_t columns = leftGap + rightGap + h;
        // a is the limit for an area frame and leaves two columns for text where the line has
        // three or more.
        const int32_t a = c < 3 ? 1 : c - 2;
        if (slot.areaFlag != 0 && columns > a) {
            if (first) {
                uint8_t& ownGap = s == 0 ? leftGap : rightGap;
                // With 20 columns of 10 and the other gap 0, 15 cells and an own gap of 6 exceed
                // 18, so the gap shrinks to 3. A frame of 25 cells loses its gap and is cut to
                // width 180, kept in the item for later lines.
                if (h > a) {
                    ownGap = 0;
                    width = a * o;
                    item.alongExtent = Narrow<uint16_t>(width);
                } else {
                    ownGap = Narrow<uint8_t>(a - h);
                }
            }
            columns = CellsOf(width, o) + leftGap + rightGap;
        }
        slot.columns = Narrow<uint16_t>(columns);
    }
    // This comes after the sizing so that a frame cut above is created at its reduced width. made_
    // keeps a second pass over the first line from creating it again.
    if (first && !save && !made_[s]) MakeFrame(s, line);
    return 1;
}

void CStoredFrameSlots::MakeFrame(int32_t s, const SideFrameLine& line) {
    StoredFrameSlot& slot = slots_[s];
    made_[s] = true;
    // The frame is made from a copy in cells; the slot keeps the width it narrows its lines by.
    StoredFrameItem item = slot.entry.item;
    item.vertical = line.lineDirection;
    item.alongExtent = Narrow<uint16_t>(CellsOf(item.alongExtent, ColumnWidthOf(line)));
    slot.frameNumber = services_.createFrame ? services_.createFrame(item, line.widths) : -1;
    if (slot.frameNumber == -1) return;
    if (line.frames != nullptr) line.frames->push_back(slot.frameNumber);
    // An area frame's line count is still unknown here, so its record is added when
    // AdvanceFrameSlot empties the slot.
    if (slot.areaFlag == 0) records_.push_back({slot.frameNumber, line.number, slot.lines, line.lineDirection, 0});
}

void CStoredFrameSlots::AdvanceFrameSlots(Direction direction, int32_t lineHeight, uint8_t lineDirection) {
    AdvanceFrameSlot(direction, 0, lineHeight, lineDirection);
    AdvanceFrameSlot(direction, 1, lineHeight, lineDirection);
}

void CStoredFrameSlots::AdvanceFrameSlot(Direction direction, int32_t s, int32_t lineHeight, uint8_t lineDirection) {
    StoredFrameSlot& slot = slots_[s];
    if (slot.state == kEmpty) return;
    const bool save = direction == Direction::kSave;
    if (slot.areaFlag == 0 || save) {
        if (slot.lines > 0) --slot.lines;
        slot.height = Narrow<int32_t>(int64_t{slot.height} + lineHeight);
        if (slot.lines != 0) return;
        slot.state = kEmpty;
        if (save && slot.areaFlag != 0 && services_.setEntryAnchor) {
            (void)services_.setEntryAnchor(slot.entry.item.entryNumber, Narrow<uint16_t>(slot.height));  // best effort
        }
        return;
    }
    // lines now counts up while height runs out: extent 500 with lines of 200 leaves 300, 100,
    // then -100, so the record spans 3 lines and is marked as only able to shrink.
    slot.lines = Narrow<uint16_t>(int32_t{slot.lines} + 1);
    slot.height = Narrow<int32_t>(int64_t{slot.height} - lineHeight);
    if (slot.height > 0) return;
    slot.state = kEmpty;
    if (slot.frameNumber != -1) records_.push_back({slot.frameNumber, slot.startLine, slot.lines, lineDirection, 1});
}

void CStoredFrameSlots::InlineFrameItem(const StoredItemHeaderEx& header, const std::optional<StoredItemParam8>& parameter,
                                        uint16_t column, const SideFrameLine& line) {
    if (header.values[3] != 0 || (header.header.flags & kItemMakesFrame) == 0) return;
    const uint16_t kind = InlineFrameKind(header.header.kind);
    if (kind == stored_frame_kind::kSimpleBox || !services_.createFrame) return;
    StoredFrameItem item;
    item.storedKind = kind;
    item.index = header.values[4];
    item.placement = kPlacementInline;
    item.vertical = line.lineDirection;
    item.alongExtent = header.header.width;
    item.margins[0] = Narrow<uint8_t>(column);
    // Placement, direction, extent across and along: the exact size the save kept.
    const bool exact = parameter && parameter->byte1 == kPlacementInline && parameter->value1 != 0 && parameter->value2 != 0;
    if (exact) {
        item.acrossExtent = parameter->value1;
        item.exactAlong = parameter->value2;
    }
    const int32_t frame = services_.createFrame(item, line.widths);
    if (frame == -1) return;
    if (line.frames != nullptr) line.frames->push_back(frame);
    // An exact size must not get a record, or FinishFrameExtents would report an extent from line
    // heights for it.
    if (!exact) records_.push_back({frame, line.number, header.values[2], line.lineDirection, 0});
}

void CStoredFrameSlots::FinishFrameExtents(uint32_t lineCount, const std::function<int32_t(uint32_t line)>& heightOf,
                                           const std::function<void(const FrameExtentRecord&, int32_t)>& setExtent) {
    // Sums over the lines once, so that each record costs the same whatever its span.
    std::vector<int64_t> sums(size_t{lineCount} + 1, 0);
    for (uint32_t i = 0; i < lineCount; ++i) sums[i + 1] = sums[i] + heightOf(i);
    for (const FrameExtentRecord& record : records_) {
        // No line of the table gives a height to a frame that starts past its end: it keeps its
        // extent.
        if (record.startLine >= lineCount) continue;
        // Added in 32 bits, since two 16-bit values can pass 65535. With heights 10, 10, 20, 20,
        // 30, start 3 and 4 lines, wanted is 7 and end 5: 50 plus 2 times 30 gives 110.
        const uint32_t wanted = uint32_t{record.startLine} + record.lineCount;
        const uint32_t end = std::min(wanted, lineCount);
        int64_t sum = sums[end] - sums[record.startLine];
        // Lines past the table's end count as the last line summed.
        if (end > record.startLine) sum += int64_t{wanted - end} * (sums[end] - sums[end - 1]);
        setExtent(record, Narrow<int32_t>(sum));
    }
    records_.clear();
}

}  // namespace vlk
