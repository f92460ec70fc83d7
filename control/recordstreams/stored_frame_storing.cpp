#include "control/recordstreams/stored_frame_storing.h"

#include <algorithm>
#include <array>
#include <optional>

#include "control/core/shell/engine_result_codes.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/recordstreams/frame_object_tables.h"
#include "control/recordstreams/frame_record_bodies.h"
#include "control/recordstreams/frame_save_check.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_frame_form.h"
#include "control/recordstreams/stored_frame_units.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The placement of a frame that sits in its own lines rather than beside the text.
constexpr uint8_t kPlacementInLines = 3;
// The working records' words after the state word: a constant 1 and whether the frame sits in
// its own lines (a layout box has a word each, a merge field a byte each).
constexpr uint32_t kBoxOne = 14;
constexpr uint32_t kBoxInLines = 16;
constexpr uint32_t kMergeOne = 14;
constexpr uint32_t kMergeInLines = 15;

uint16_t Clamp16(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 0xFFFF)); }

// The extents in stored units: along the line kept inside it, across the line as it is.
void SetExtents(StoredFrameItem& item, const CDocFrame& frame, int32_t lineWidth) {
    const bool vertical = item.vertical != 0;
    const int32_t along = InternalToStoredLength(std::max(vertical ? frame.GetHeight() : frame.GetWidth(), 0));
    const int32_t across = InternalToStoredLength(std::max(vertical ? frame.GetWidth() : frame.GetHeight(), 0));
    item.alongExtent = Clamp16(lineWidth > 2 ? CapToLineBox(along, lineWidth) : along);
    item.acrossExtent = Clamp16(across);
}

void PutWord(std::span<uint8_t> record, uint32_t offset, uint16_t value) {
    plat::StoreLittle<uint16_t>(record.data() + offset, value);
}

uint16_t LinkWord(int32_t link) { return link < 0 || link > 0xFFFF ? kNoFrameLink : static_cast<uint16_t>(link); }

// The words every working record begins with; chain links hold frame numbers until the box
// references are fixed.
void PutCommonWords(std::span<uint8_t> record, const StoredFrameItem& item, const CDocFrame& frame) {
    PutWord(record, frame_working::kAlongExtent, item.alongExtent);
    PutWord(record, frame_working::kAcrossExtent, item.acrossExtent);
    PutWord(record, frame_working::kPrevious, LinkWord(frame.GetPrevLink()));
    PutWord(record, frame_working::kNext, LinkWord(frame.GetNextLink()));
    PutWord(record, frame_working::kState, 0);
}

int32_t AddLayoutBox(CFrameRecordBodies& bodies, const StoredFrameItem& item, const CDocFrame& frame) {
    std::array<uint8_t, kLayoutBoxWorkingSize> record{};
    // The box's text is stored by the file code, which sets its number; no picture is drawn.
    PutWord(record, frame_working::kText, kNoFrameLink);
    PutWord(record, frame_working::kPicture, kNoFrameLink);
    PutCommonWords(record, item, frame);
    PutWord(record, kBoxOne, 1);
    PutWord(record, kBoxInLines, item.placement == kPlacementInLines ? 1 : 0);
    return bodies.AddLayoutBoxRecord(record);
}

int32_t AddMergeField(CFrameRecordBodies& bodies, const StoredFrameItem& item, const CMergeFieldDocFrame& frame) {
    std::array<uint8_t, kMergeFieldWorkingSize> record{};
    PutWord(record, frame_working::kText, LinkWord(frame.GetMergeItem()));
    PutWord(record, frame_working::kPicture, kNoFrameLink);
    PutCommonWords(record, item, frame);
    record[kMergeOne] = 1;
    record[kMergeInLines] = item.placement == kPlacementInLines ? 1 : 0;
    return bodies.AddMergeFieldRecord(record);
}

// Keeps the frame's working record and makes its index the frame's state: false when either
// cannot be done.
bool KeepRecord(CRecordSerializer& serializer, StoredFrameItem& item, const CDocFrame& frame, int32_t number) {
    CFrameRecordBodies& bodies = serializer.FrameBodies();
    const int32_t index = frame.GetKind() == CDocFrame::kLayoutBox
                              ? AddLayoutBox(bodies, item, frame)
                              : AddMergeField(bodies, item, static_cast<const CMergeFieldDocFrame&>(frame));
    if (index < 0 || index > INT16_MAX) return false;
    item.index = static_cast<uint16_t>(index);
    return serializer.SetFrameState(number, static_cast<int16_t>(index));
}

// The embedded object of an object frame saved as the older format's object storage beside the
// record streams, its placement and description entered in the object tables; its index goes
// into the item. False when there is no item, or it or the tables refuse it: the save then
// fails with -207.
bool StoreObject(CRecordSerializer& serializer, CFrameObjectTables& tables, const CEmbedDocFrame& frame,
                 StoredFrameItem& item) {
    CVadFrameInfo* object = frame.GetOleItem(false);
    const int32_t index = static_cast<int32_t>(tables.ObjectCount());
    std::array<uint8_t, kStoredObjectEntrySize> placement{};
    ObjectDescription description;
    plat::StoreLittle<uint16_t>(placement.data(), 1);  // the writer sets the shown size
    // The earlier format keeps objects in the first OLE's layout, the later one flat.
    const int32_t layout = serializer.Pass().formatCode == 3 || serializer.Pass().formatCode == 8 ? 2 : 1;
    bool stored = object != nullptr && index <= 0xFFFF && serializer.Storage() != nullptr &&
                  object->SaveToOldFormat(serializer.Storage(), static_cast<uint16_t>(index), description.bytes,
                                          placement, layout) == 1;
    // The shown size is the frame's, which the load gives the frame again.
    ObjectTableEntry entry = ReadStoredObjectEntry(placement);
    entry.words[ObjectTableEntry::kShownWidthWord] = ShownLengthToStored(frame.GetWidth());
    entry.words[ObjectTableEntry::kShownHeightWord] = ShownLengthToStored(frame.GetHeight());
    stored = stored && tables.AppendObject(entry, description) == index;
    if (!stored) {
        serializer.SetOverallResult(engine_result::kUnkeptFeature207);
        return false;
    }
    item.index = static_cast<uint16_t>(index);
    return true;
}

}  // namespace

bool StoreFrame(CRecordSerializer& serializer, CFrameObjectTables& tables, const CDocFrameTable& frames,
                FrameTableEntry& entry, int32_t /*columnWidth*/, int32_t lineWidth, int32_t frame) {
    const CDocFrame* live = frames.GetFrame(frame);
    if (live == nullptr || serializer.GetFrameState(frame) == frame_state::kLeftOut) return false;
    const uint16_t kind = live->GetKind();
    const auto* embedded = kind == CDocFrame::kEmbeddedObject ? static_cast<const CEmbedDocFrame*>(live) : nullptr;
    if (kind != CDocFrame::kLayoutBox && kind != CDocFrame::kMergeField && embedded == nullptr) return false;
    const CVadFrameInfo* object = embedded != nullptr ? embedded->GetOleItem(false) : nullptr;
    const bool linked = object != nullptr && object->GetItemType() == CVlClientItem::kLinkType;
    const std::optional<StoredFrameForm> form = StoredFrameFormOf(serializer.Pass().formatCode, kind, linked);
    if (!form) return false;

    StoredFrameItem& item = entry.item;
    // A row item names its frame by kind, and no row kind names a simple box: the load would take
    // it for a linked object of the object tables. Such a frame is not stored.
    if (form->storedKind == stored_frame_kind::kSimpleBox && item.placement == kPlacementInLines) return false;
    SetExtents(item, *live, lineWidth);
    ApplyStoredFrameForm(*form, item);
    item.index = 0;
    if (form->keepsRecord() && !KeepRecord(serializer, item, *live, frame)) return false;
    if (embedded != nullptr && !StoreObject(serializer, tables, *embedded, item)) return false;
    const int32_t entered = EnterStoredFrame(tables, entry.sortKey, item);
    if (entered == kFrameNotEntered) return true;
    if (entered < 0) return false;
    item.entryNumber = static_cast<uint16_t>(entered);
    return true;
}

}  // namespace vlk
