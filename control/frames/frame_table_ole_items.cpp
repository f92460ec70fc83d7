// The frame table's side of the OLE items: their save and load with the frames, their
// attachment to the frames a load read, the checks before a document save and a copy, and the
// loading of objects still in the document's file.
#include <cstdint>
#include <vector>

#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/frame_stream_set.h"

namespace vlk {

namespace {

CVadFrameInfo* AsFrameItem(CVireClientItem* item) { return dynamic_cast<CVadFrameInfo*>(item); }

}  // namespace

int32_t CDocFrameTable::IsOleLoadAllowed() const { return loading_ != 0 && deferObjectLoads_ ? 0 : 1; }

int32_t CDocFrameTable::CheckOleItemsBeforeSave() const {
    if (clientDocument_ == nullptr) return 0;
    for (int32_t position = 0; position < clientDocument_->GetItemCount(); ++position) {
        const CVadFrameInfo* item = AsFrameItem(clientDocument_->GetItem(position));
        if (item == nullptr || item->IsSaveExempt() || !item->IsOpenForSave()) continue;
        if (!item->IsInPlaceActive()) return kOleItemBlocksSave;
    }
    return 0;
}

int32_t CDocFrameTable::AllObjectsCopyable() const {
    if (clientDocument_ == nullptr) return 1;
    for (int32_t position = 0; position < clientDocument_->GetItemCount(); ++position) {
        const CVadFrameInfo* item = AsFrameItem(clientDocument_->GetItem(position));
        if (item != nullptr && !item->IsDetached() && item->IsCopyBlocked() && !item->IsInPlaceActive()) return 0;
    }
    return 1;
}

int32_t CDocFrameTable::LoadOleObjects(bool markedOnly) {
    if (clientDocument_ == nullptr || clientDocument_->GetSourceStorage() == nullptr) return 0;
    if (IsOleLoadAllowed() == 0) return 1;
    for (int32_t position = 0; position < clientDocument_->GetItemCount(); ++position) {
        CVadFrameInfo* item = AsFrameItem(clientDocument_->GetItem(position));
        if (item == nullptr || item->IsObjectLoaded()) continue;
        const CDocFrame* frame = GetFrame(item->GetFrameIndex());
        if (markedOnly && frame != nullptr && frame->IsMarked() == 0) continue;
        static_cast<void>(item->LoadObject());  // an object that cannot be loaded stays in the file
    }
    return 1;
}

int32_t CDocFrameTable::SaveOleItems(CFrameStreamSet& streams, bool selection) {
    if (selection && hasEmbedded_ == 0) return 1;
    CVireClientDoc* document = clientDocument_;
    if (document == nullptr) return 1;
    std::vector<CVireClientItem*> items;
    if (selection) {
        FrameIterator it;
        while (NextMarkedFrame(it) != 0) {
            auto* embedded = dynamic_cast<CEmbedDocFrame*>(it.frame);
            CVadFrameInfo* item = embedded != nullptr ? embedded->GetOleItem(false) : nullptr;
            if (item != nullptr) items.push_back(item);
        }
    } else {
        for (int32_t position = 0; position < document->GetItemCount(); ++position) {
            CVireClientItem* item = document->GetItem(position);
            const CVadFrameInfo* frameItem = AsFrameItem(item);
            if (frameItem == nullptr || !frameItem->IsSaveExempt()) items.push_back(item);
        }
    }
    // An item whose data is still in the file is copied from it; without that file the save
    // fails rather than lose the item.
    plat::IStorage* source = document->GetSourceStorage();
    return document->SaveItemsFrom(streams.GetStorage(), source, items) ? 1 : 0;
}

int32_t CDocFrameTable::LoadOleItems(CFrameStreamSet& streams) {
    if (hasEmbedded_ == 0 || clientDocument_ == nullptr) return 1;
    // A document load leaves the objects' data in its file while that file stays open as the
    // source of later saves; an insertion, or a load whose file is not kept, reads it at once.
    const bool readNow = streams.IsInserting() || clientDocument_->GetSourceStorage() == nullptr;
    return clientDocument_->LoadItems(streams.GetStorage(), readNow) ? 1 : 0;
}

int32_t CDocFrameTable::AttachLoadedItems(const CIndexMap& sourceMap, bool inserting) {
    if (clientDocument_ == nullptr) return 1;
    for (int32_t position = 0; position < clientDocument_->GetItemCount(); ++position) {
        CVadFrameInfo* item = AsFrameItem(clientDocument_->GetItem(position));
        if (item == nullptr || !item->HasPendingFrameMark()) continue;
        item->SetPendingFrameMark(false);
        const int32_t index = inserting ? sourceMap.Lookup(item->GetFrameIndex()) : item->GetFrameIndex();
        // Only a frame this load read takes an item, and only one.
        auto* frame = dynamic_cast<CEmbedDocFrame*>(GetFrame(index));
        const bool free = frame != nullptr && frame->IsNewlyLoaded() && frame->GetOleItem(false) == nullptr;
        if (!free) {
            if (inserting) return 0;
            item->SetFrameId(-1);
            continue;
        }
        frame->SetOleItem(item);
        item->SetFrameId(index);
        item->ClearRecordRead();
        if (inserting) item->SetInsertedMark(true);
    }
    return 1;
}

void CDocFrameTable::DiscardLoadedItems(bool keepDetached) {
    if (clientDocument_ != nullptr) clientDocument_->DeleteItemsFrom(itemsBeforeLoad_, keepDetached);
}

}  // namespace vlk
