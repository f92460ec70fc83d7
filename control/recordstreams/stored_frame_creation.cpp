#include "control/recordstreams/stored_frame_creation.h"

#include <algorithm>
#include <array>
#include <memory>

#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/core/shell/undo_journal.h"
#include "control/records/packed_frame_records.h"
#include "control/recordstreams/frame_decoration_blocks.h"
#include "control/recordstreams/frame_object_tables.h"
#include "control/recordstreams/frame_record_bodies.h"
#include "control/recordstreams/frame_record_codecs.h"
#include "control/recordstreams/stored_frame_units.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The number the load's numbering gives the item; -1 for a kind without one.
int32_t NumberOf(CFrameRecordBodies& bodies, const StoredFrameItem& item) {
    switch (item.storedKind) {
        case stored_frame_kind::kSimpleBox: return bodies.NextSimpleBoxNumber();
        case stored_frame_kind::kLayoutBox: return bodies.BoxIndexToFrameNumber(item.index);
        case stored_frame_kind::kMergeField: return bodies.MergeFieldNumber(item.index);
        case stored_frame_kind::kObjectFrame:
        case stored_frame_kind::kLinkedObjectFrame: return bodies.ObjectFrameNumber(item.index);
        default: return -1;
    }
}

void ApplyPlacement(CDocFrame& frame, uint8_t placement) {
    const PlacementProperties properties = PlacementPropertiesOf(placement);
    if (properties.frameType) frame.SetType(static_cast<int16_t>(*properties.frameType));
    if (properties.horizontalAlignment) frame.SetHAlign(static_cast<int16_t>(*properties.horizontalAlignment));
    if (properties.textAlignment) frame.SetTextAlign(static_cast<int16_t>(*properties.textAlignment));
}

// Along the line: the exact stored extent where the text kept one, else the stored cell count as
// a position, kept inside the line box; across it: the stored size. Vertical writing swaps width
// and height.
void ApplySize(CDocFrame& frame, const StoredFrameItem& item, const FrameLineWidths& line) {
    const int64_t along = item.exactAlong != 0
                              ? StoredToInternalLength(item.exactAlong)
                              : CellsToPosition(item.alongExtent, line.columnWidth, line.remainder, line.allColumns);
    const int32_t alongExtent = CapToLineBox(static_cast<int32_t>(std::min<int64_t>(along, INT32_MAX)), line.lineWidth);
    const int32_t acrossExtent = StoredToInternalLength(item.acrossExtent);
    if (item.vertical != 0) {
        frame.SetSize(acrossExtent, alongExtent);
    } else {
        frame.SetSize(alongExtent, acrossExtent);
    }
}

// A frame that sits in its own lines stands at the column its item was met in: its left gap, in
// cells along the line. Frames side by side in one row keep their columns apart.
void ApplyRowColumn(CDocFrame& frame, const StoredFrameItem& item, const FrameLineWidths& line) {
    const int64_t gap = CellsToPosition(item.margins[0], line.columnWidth, line.remainder, line.allColumns);
    const int32_t offset = CapToLineBox(static_cast<int32_t>(std::min<int64_t>(gap, INT32_MAX)), line.lineWidth);
    if (item.vertical != 0) {
        frame.SetVOffset(offset);
    } else {
        frame.SetHOffset(offset);
    }
}

// A chain link of a working record as a frame number: -1 for none.
int32_t LinkOf(std::span<const uint8_t> record, uint32_t offset, int32_t base) {
    const uint16_t link = plat::LoadLittle<uint16_t>(record.data() + offset);
    return link == kNoFrameLink || base < 0 ? -1 : base + link;
}

// The frame's chain links from its working record, whose links count from base.
void ApplyChainLinks(CDocFrame& frame, std::span<const uint8_t> record, int32_t base) {
    frame.SetPrevLink(LinkOf(record, frame_working::kPrevious, base));
    frame.SetNextLink(LinkOf(record, frame_working::kNext, base));
}

void ApplyDecoration(CDocFrame& frame, ConstFrameBlockView block) {
    if (CFrameDecoration* decoration = frame.GetDecoration()) DecorationFromFrameBlock(block, *decoration);
}

constexpr size_t kShownWidthWord = ObjectTableEntry::kShownWidthWord;
constexpr size_t kShownHeightWord = ObjectTableEntry::kShownHeightWord;

int32_t ScaledExtent(int32_t value, int32_t numerator, int32_t divisor) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} * numerator / divisor, 0, INT32_MAX));
}

// An object frame takes the shown size its entry stores: exact, where the cells and line heights
// of the text only round it. Along the line it stays inside the line box, the extent across
// following by the shown ratio. Without a shown size the frame keeps the item's extents. The
// entry then takes the frame's size.
void SizeObjectFrame(CDocFrame& frame, const StoredFrameItem& item, const FrameLineWidths& line, ObjectTableEntry& entry) {
    const int32_t shownWidth = static_cast<int16_t>(entry.words[kShownWidthWord]);
    const int32_t shownHeight = static_cast<int16_t>(entry.words[kShownHeightWord]);
    if (shownWidth > 0 && shownHeight > 0) {
        const bool vertical = item.vertical != 0;
        int32_t along = StoredToInternalLength(vertical ? shownHeight : shownWidth);
        int32_t across = StoredToInternalLength(vertical ? shownWidth : shownHeight);
        const int32_t inside = line.lineWidth > 2 ? CapToLineBox(along, line.lineWidth) : along;
        if (inside != along) {
            across = ScaledExtent(across, inside, along);
            along = inside;
        }
        if (vertical) {
            frame.SetSize(across, along);
        } else {
            frame.SetSize(along, across);
        }
    }
    entry.words[kShownWidthWord] = ShownLengthToStored(frame.GetWidth());
    entry.words[kShownHeightWord] = ShownLengthToStored(frame.GetHeight());
}

bool FillLayoutBox(CLayoutBoxDocFrame& frame, CFrameRecordBodies& bodies, uint16_t k) {
    if (bodies.LoadLayoutBox(k, UnpackFrameRecord<frame_image::kLayoutBoxSize, &ReadLayoutBoxRecord>) != 1) {
        return false;
    }
    std::array<uint8_t, kLayoutBoxWorkingSize> record{};
    if (bodies.GetLayoutBoxRecord(k, record) != 1) return false;
    ApplyChainLinks(frame, record, bodies.BoxIndexToFrameNumber(0));
    ApplyDecoration(frame, std::span(record).subspan<frame_image::kLayoutBoxFrameBlock, frame_image::kFrameBlockSize>());
    return true;
}

bool FillMergeField(CMergeFieldDocFrame& frame, CFrameRecordBodies& bodies, uint16_t k) {
    if (bodies.LoadMergeField(k, UnpackFrameRecord<frame_image::kMergeFieldSize, &ReadMergeFieldRecord>) != 1) {
        return false;
    }
    std::array<uint8_t, kMergeFieldWorkingSize> record{};
    if (bodies.GetMergeFieldRecord(k, record) != 1) return false;
    ApplyChainLinks(frame, record, bodies.MergeFieldNumber(0));
    frame.SetMergeItem(plat::LoadLittle<uint16_t>(record.data() + frame_working::kText));
    ApplyDecoration(frame,
                    std::span(record).subspan<frame_image::kMergeFieldFrameBlock, frame_image::kFrameBlockSize>());
    return true;
}

}  // namespace

int32_t CreateStoredFrame(CDocFrameTable& frames, CFrameRecordBodies& bodies, const StoredFrameItem& item,
                          const FrameLineWidths& line, const StoredObjectSource& objects) {
    const std::optional<uint16_t> kind = FrameKindOfStoredKind(item.storedKind);
    if (!kind) return -1;
    const int32_t number = NumberOf(bodies, item);
    if (number < 0 || number > kMaxStoredFrameNumber) return -1;
    if (frames.GetFrame(number) != nullptr) return number;
    const bool object = *kind == CDocFrame::kEmbeddedObject;
    ObjectTableEntry entry;
    ObjectDescription description;
    if (object && (objects.tables == nullptr || !objects.attach || objects.tables->GetObjectEntry(item.index, entry) != 1 ||
                   objects.tables->GetObjectDescription(item.index, description) != 1)) {
        return -1;
    }

    CUndoSuspension suspension(frames.GetJournal());
    std::unique_ptr<CDocFrame> frame = frames.CreateFrame(*kind);
    if (frame == nullptr) return -1;
    ApplyPlacement(*frame, item.placement);
    ApplySize(*frame, item, line);
    if (item.placement == kPlacementInOwnLines && item.margins[0] != 0) ApplyRowColumn(*frame, item, line);
    if (object) SizeObjectFrame(*frame, item, line, entry);
    bool filled = true;
    if (item.storedKind == stored_frame_kind::kLayoutBox) {
        filled = FillLayoutBox(static_cast<CLayoutBoxDocFrame&>(*frame), bodies, item.index);
    } else if (item.storedKind == stored_frame_kind::kMergeField) {
        filled = FillMergeField(static_cast<CMergeFieldDocFrame&>(*frame), bodies, item.index);
    }
    if (!filled) return -1;
    CDocFrame* placed = frame.get();
    if (frames.PlaceLoadedFrame(number, std::move(frame)) != number) return -1;
    // An object frame takes its object; a box that begins its chain has a text of its own (the
    // others show the head's).
    const bool completed =
        object ? objects.attach(static_cast<CEmbedDocFrame&>(*placed), number, entry, description) == 1
               : *kind != CDocFrame::kLayoutBox || placed->GetPrevLink() != -1 ||
                     static_cast<CLayoutBoxDocFrame*>(placed)->CreateTextStore() == 1;
    if (!completed) {
        static_cast<void>(frames.TakeFrame(number));
        return -1;
    }
    return number;
}

}  // namespace vlk
