// The whole-document load of the frame table and the reading of the Frame stream that the
// insertion load shares.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/frames/chunk_buffer.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/layout_box_doc_frame.h"

namespace vlk {

namespace {

// Stored frame indices may leave this many empty slots beyond the frames read (frames deleted
// before the save), so that the table grows no further than the data can account for.
constexpr int64_t kStoredIndexRoom = 65536;

struct ReadFrame {
    int32_t storedIndex = -1;
    std::unique_ptr<CDocFrame> frame;
};

// Whether every stored index is unused, not repeated and below the bound that the number of
// frames read allows.
[[nodiscard]] bool AreStoredIndicesSound(const std::vector<ReadFrame>& read) {
    const int64_t limit = static_cast<int64_t>(read.size()) + kStoredIndexRoom;
    std::vector<bool> seen(static_cast<size_t>(limit), false);
    for (const ReadFrame& entry : read) {
        if (entry.storedIndex < 0 || entry.storedIndex >= limit) return false;
        if (seen[static_cast<size_t>(entry.storedIndex)]) return false;
        seen[static_cast<size_t>(entry.storedIndex)] = true;
    }
    return true;
}

}  // namespace

void CDocFrameTable::ResetForLoad() {
    hasEmbedded_ = 0;
    hasLayoutBoxes_ = 0;
    hasFigures_ = 0;
    insertionBase_ = liveFrames_;
    ClearFrameFlags(CDocFrame::kInsertedState);
    itemsBeforeLoad_ = clientDocument_ != nullptr ? clientDocument_->GetItemCount() : 0;
    for (int32_t position = 0; position < itemsBeforeLoad_; ++position) {
        clientDocument_->GetItem(position)->SetPendingFrameMark(false);
    }
}

int32_t CDocFrameTable::LoadFrameRecords(CFrameStreamSet& streams) {
    plat::IStream* stream = streams.GetFrameStream();
    if (stream == nullptr) return 1;
    CChunkBuffer buffer;
    uint16_t tag = 0;
    if (!buffer.ReadChunk(stream, tag) || tag != ChunkTagValue(FrameChunkTag::kFrameCount)) return 0;
    const uint32_t count = buffer.TakeU32();
    if (!buffer.IsWhollyTaken()) return 0;
    streams.SetFrameCount(count);

    // Every record is read before a slot is made; a stream shorter than its count ends the loop.
    const bool current = IsCurrentFormat() != 0;
    std::vector<ReadFrame> read;
    for (uint32_t i = 0; i < count; ++i) {
        if (!buffer.ReadChunk(stream, tag)) return 0;  // the tag of a frame record is not checked
        ReadFrame entry;
        entry.storedIndex = static_cast<int32_t>(buffer.TakeU32());
        const uint16_t kind = buffer.TakeU16();
        if (!buffer.Ok()) return 0;
        entry.frame = CreateFrame(kind);
        if (entry.frame == nullptr) return 0;
        if (!entry.frame->ReadCommonRecord(buffer, current, figureShift_) || !buffer.IsWhollyTaken()) return 0;
        entry.frame->SetStateBits(CDocFrame::kInsertedState);
        read.push_back(std::move(entry));
    }
    if (!AreStoredIndicesSound(read)) return 0;
    if (!streams.IsInserting()) {
        const bool free = std::none_of(read.begin(), read.end(), [this](const ReadFrame& entry) {
            return ValidFrame(entry.storedIndex) != nullptr;
        });
        if (!free) return 0;
    }

    for (ReadFrame& entry : read) {
        if (!streams.IsInserting()) {
            if (!PutIntoSlot(entry.storedIndex, entry.frame)) return 0;
            continue;
        }
        // Appended after every slot, its creation recorded; the stored order stays its z-order
        // until the end of the load raises it.
        CDocFrame& frame = *entry.frame;
        const int32_t zOrder = frame.GetZOrder();
        frame.SetSourceIndex(entry.storedIndex);
        const int32_t reuse = noSlotReuse_;
        noSlotReuse_ = 1;
        const int32_t index = RegisterFrame(std::move(entry.frame));
        noSlotReuse_ = reuse;
        if (index < 0) return 0;
        frame.SetZOrder(zOrder);
        // a failed record clears the journal; the frame stays
        static_cast<void>(frame.RecordUndo(undo_code::kFramePropertiesChanged));
        if (frame.HasDecoration()) static_cast<void>(frame.RecordUndo(undo_code::kFrameDecorationChanged));
    }
    return 1;
}

int32_t CDocFrameTable::LoadKindRecords(CFrameStreamSet& streams) {
    for (const auto& frame : frames_) {
        if (frame != nullptr && frame->IsNewlyLoaded() && frame->Load(streams) == 0) return 0;
    }
    return 1;
}

void CDocFrameTable::DiscardLoadedFrames() {
    for (size_t slot = 0; slot < frames_.size(); ++slot) {
        CDocFrame* frame = frames_[slot].get();
        if (frame == nullptr || !frame->IsNewlyLoaded()) continue;
        // The head of a chain made the store its chain reads; the others only share it.
        auto* box = dynamic_cast<CLayoutBoxDocFrame*>(frame);
        if (box != nullptr && box->GetPrevLink() < 0) static_cast<void>(box->DeleteTextStore());
        // A figure read gave the figure manager an entry.
        if (figureManager_ != nullptr && frame->GetFigureNumber() >= 0) figureManager_->FreeFigureEntry(frame->GetFigureNumber());
        TakeFrame(static_cast<int32_t>(slot)).reset();
    }
}

int32_t CDocFrameTable::LoadFrames(plat::IStorage* storage, bool currentFormat) {
    loading_ = 1;
    ResetForLoad();
    currentFormat_ = currentFormat ? 1 : 0;
    bool loaded = false;
    try {
        CFrameStreamSet streams(this, storage, CFrameStreamSet::Mode::kLoad);
        // A stream of a newer version than this reader knows is not read at all.
        loaded = streams.CheckVersions() && LoadFrameRecords(streams) != 0;
        if (loaded && currentFormat) loaded = LoadFrameNames(streams) != 0 && LoadHyperLinkRecords(streams) != 0;
        loaded = loaded && LoadKindRecords(streams) != 0;
        loaded = loaded && LoadOleItems(streams) != 0 && LoadFigureData(streams) != 0 && streams.CloseTextSegments() &&
                 FinishLoad(streams, false) != 0;
    } catch (const std::bad_alloc&) {
        loaded = false;
    }
    if (!loaded) {
        DiscardLoadedFrames();
        DiscardLoadedItems(false);
    }
    loading_ = 0;
    return loaded ? 1 : 0;
}

}  // namespace vlk
