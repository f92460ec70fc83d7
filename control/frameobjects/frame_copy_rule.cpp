// Which selected frames may be copied, cut or moved together.

#include "control/frameobjects/frame_selection.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"

namespace vlk {

namespace {

// Two paragraph-anchored frames share their parent: the same anchoring frame box, or, when
// neither stands in one, the same page.
bool HaveSameParent(const CFramePlacement& a, const CFramePlacement& b) {
    if (a.anchor >= 0 || b.anchor >= 0) return a.anchor == b.anchor;
    return a.page == b.page;
}

// An embedded object whose item cannot be copied as it stands (open in its server, or without
// an extent).
bool IsCopyBlocked(const CDocFrame* frame) {
    const auto* embedded = dynamic_cast<const CEmbedDocFrame*>(frame);
    const CVadFrameInfo* item = embedded != nullptr ? embedded->GetOleItem(false) : nullptr;
    return item != nullptr && item->IsCopyBlocked();
}

}  // namespace

int32_t CFrameSelection::CheckCopyRule() const {
    for (const int32_t id : ids_) {
        if (IsCopyBlocked(frames_.GetFrame(id))) return kObjectNotCopyable;
    }
    if (ids_.size() < 2) return 0;
    const CDocFrame* paragraphReference = nullptr;
    int32_t pageOfPageFrames = -1;
    bool pageFrameSeen = false;
    for (const int32_t id : ids_) {
        const CDocFrame* frame = frames_.GetFrame(id);
        if (frame == nullptr) return kNotTogether;
        switch (frames_.GetFrameType(id)) {
            case kCharacterAnchored: return kNotTogether;
            case kParagraphAnchored:
                if (pageFrameSeen) return kNotTogether;
                if (paragraphReference == nullptr) {
                    paragraphReference = frame;
                } else if (!HaveSameParent(paragraphReference->GetPlacement(), frame->GetPlacement())) {
                    return kNotTogether;
                }
                break;
            case kPageAnchored: {
                const int32_t page = frame->GetPlacement().page;
                if (paragraphReference != nullptr || page < 0) return kNotTogether;
                if (pageFrameSeen && page != pageOfPageFrames) return kNotTogether;
                pageFrameSeen = true;
                pageOfPageFrames = page;
                break;
            }
            default: return kNotTogether;
        }
    }
    return 0;
}

}  // namespace vlk
