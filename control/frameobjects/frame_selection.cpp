// The frame selection (see frame_selection.h).

#include "control/frameobjects/frame_selection.h"

#include <algorithm>
#include <new>

#include "control/core/olebase/vl_client_item.h"
#include "control/core/shell/vireon_control.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

int CFrameSelection::Add(int32_t frame) {
    // The index check must come first: the short circuit keeps GetFrameKind from being asked about
    // an id the table does not hold.
    if (!frames_.IsValidIndex(frame) || frames_.GetFrameKind(frame) == CDocFrame::kFigure || IsSelected(frame)) {
        return 0;
    }
    int added = 1;
    try {
        // If the list cannot grow, push_back throws and leaves it unchanged, so the ids selected
        // earlier survive.
        ids_.push_back(frame);
    } catch (const std::bad_alloc&) {
        added = 0;
    }
    NotifyStatus();
    return added;
}

int CFrameSelection::Remove(int32_t frame) {
    const auto found = std::find(ids_.begin(), ids_.end(), frame);
    if (found == ids_.end()) return 0;
    // Erasing keeps the selection order of the rest but moves each later id down one index, so a
    // NextId cursor already past this place would skip a frame.
    ids_.erase(found);
    NotifyStatus();
    return 1;
}

int32_t CFrameSelection::IndexOf(int32_t frame) const {
    const auto found = std::find(ids_.begin(), ids_.end(), frame);
    return found == ids_.end() ? -1 : static_cast<int32_t>(found - ids_.begin());
}

int32_t CFrameSelection::GetFrameId(int32_t index) const {
    return index >= 0 && index < GetCount() ? ids_[static_cast<size_t>(index)] : -1;
}

// Start the cursor at 0; at the end it stays where it is, so further calls keep returning -1.
int32_t CFrameSelection::NextId(int32_t& cursor) const {
    const int32_t id = GetFrameId(cursor);
    if (id >= 0) ++cursor;
    return id;
}

void CFrameSelection::Refresh(IFigureViewSite& view) {
    // Going backward, a removal shifts only indices already visited. Going forward, removing index
    // 1 would bring the next frame to 1 while the loop went on to 2.
    for (int32_t index = GetCount() - 1; index >= 0; --index) {
        const int32_t frame = GetFrameId(index);
        CALayoutRect rect;
        // A negative id means the view's deselection shortened the list below this index. A
        // nonzero result from GetFrameRect marks a frame that is still laid out and stays
        // selected; the rectangle itself is not used.
        if (frame < 0 || layout_.GetFrameRect(frame, rect) != 0) continue;
        view.DeselectFrame(frame);
        static_cast<void>(Remove(frame));  // 0 when the view's deselection took it out already
    }
}

void CFrameSelection::NotifyStatus() {
    // The flags are cleared before any is set, because the code below only sets them and one from
    // the former selection would otherwise remain.
    control_.ClearStatusFlags(kNoneSelectedFlag2, kNoneSelectedFlag, kSeveralFlag, kEmbeddedFlag, kControlFlag,
                              kStaticObjectFlag, kLayoutBoxFlag, kMergeFieldFlag);
    if (ids_.empty()) {
        control_.SetStatusFlags(kNoneSelectedFlag, kNoneSelectedFlag2);
        return;
    }
    if (ids_.size() > 1) control_.SetStatusFlag(kSeveralFlag);
    // The kinds are gathered over the whole selection, so a layout box selected with a merge field
    // raises both flags as well as the one for several.
    bool box = false;
    bool embedded = false;
    bool merge = false;
    bool picture = false;
    bool embeddedControl = false;
    for (const int32_t frame : ids_) {
        switch (frames_.GetFrameKind(frame)) {
            case CDocFrame::kLayoutBox: box = true; break;
            case CDocFrame::kMergeField: merge = true; break;
            case CDocFrame::kEmbeddedObject: {
                embedded = true;
                const auto* object = dynamic_cast<const CEmbedDocFrame*>(frames_.GetFrame(frame));
                const CVadFrameInfo* item = object != nullptr ? object->GetOleItem(false) : nullptr;
                // This break leaves the switch, not the loop: the object still counts as embedded,
                // and the remaining frames are still examined.
                if (item == nullptr) break;
                picture = picture || item->GetItemType() == CVlClientItem::kStaticType;
                embeddedControl = embeddedControl || item->IsControl();
                break;
            }
            default: break;
        }
    }
    control_.SetStatusFlags(box ? kLayoutBoxFlag : 0, embedded ? kEmbeddedFlag : 0, merge ? kMergeFieldFlag : 0,
                            picture ? kStaticObjectFlag : 0, embeddedControl ? kControlFlag : 0);
}

}  // namespace vlk
