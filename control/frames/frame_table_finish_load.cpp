// The end of a load: the figure data of the storage, and the fix-ups that tie the frames read
// (and the OLE items read with them) to each other and to the document.
#include <cstdint>

#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/frames/frame_layout.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/inserted_link_resolver.h"

namespace vlk {

int32_t CDocFrameTable::LoadFigureData(CFrameStreamSet& streams) {
    plat::IStorage* storage = streams.GetFigureDataStorage();
    if (storage == nullptr) return 1;
    CFigureManager* manager = GetFigureManager();
    if (manager == nullptr) return 0;
    return streams.IsInserting() ? manager->LoadForInsert(storage) : manager->Load(storage, *this);
}

int32_t CDocFrameTable::FinishLoad(CFrameStreamSet& streams, bool inserting, IInsertedLinkResolver* links) {
    CIndexMap sourceMap;
    if (inserting && ListFrameIds(sourceMap) == 0) return 0;
    if (AttachLoadedItems(sourceMap, inserting) == 0) return 0;

    if (inserting) {
        ClearFrameFlags(CDocFrame::kReaddState);
        for (const auto& frame : frames_) {
            if (frame == nullptr || !frame->IsNewlyLoaded()) continue;
            const int32_t index = frame->GetIndex();
            frame->SetZOrder(HeldSum(frame->GetZOrder(), insertionBase_));
            const int32_t prev = links != nullptr ? links->ResolvePrevLink(index) : sourceMap.Lookup(frame->GetOldPrevLink());
            const int32_t next = links != nullptr ? links->ResolveNextLink(index) : sourceMap.Lookup(frame->GetOldNextLink());
            frame->StoreLinks(prev, next);
        }
        for (const auto& frame : frames_) {
            if (frame != nullptr && frame->IsNewlyLoaded() && frame->AfterInsertLoad(sourceMap) == 0) return 0;
        }
        ReaddFlaggedFrames();
    }

    if (figureManager_ != nullptr) {
        if (inserting) figureManager_->MergeInsertedLayoutData(sourceMap);
        figureManager_->LinkLayoutDataToFigures();
        if (streams.IsCurrentFormat() && figureManager_->ComputeFigureRects() == 0) return 0;
    }

    if (!inserting) {
        ClearFrameFlags(CDocFrame::kInsertedState);
        // The page layout makes the boxes of a chain from its head, so heads and single frames
        // are handed to it.
        if (layout_ != nullptr) {
            FrameIterator it;
            while (NextFrame(it, false) != 0) {
                if (it.frame->GetPrevLink() < 0) layout_->AddFrame(it.index);
            }
        }
    }
    return 1;
}

}  // namespace vlk
