// The layout manager's factory of layout objects and the placing of top objects on a page.

#include <new>

#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object_kinds.h"
#include "platform/base/exceptions.h"

namespace vlk {

// Maps a kind to a new box, or null for a kind outside the switch. Classes that serve several
// kinds receive the kind in their constructor, because the class alone doesn't tell it.
std::unique_ptr<CALayoutObject> CALayoutManager::CreateObject(int32_t kind) {
    switch (kind) {
        case layout_kind::kPageRoot: return std::make_unique<CAPageRootBox>(*this);
        case layout_kind::kBody: return std::make_unique<CABodyBox>(*this);
        case layout_kind::kFootnote: return std::make_unique<CAFootnoteBox>(*this);
        case layout_kind::kLayoutBoxFrame:
        case layout_kind::kPlainFrame:
        case layout_kind::kMergeFieldFrame: return std::make_unique<CATextFrameBox>(*this, kind);
        case layout_kind::kEmbedFrame:
        case layout_kind::kFigureFrame: return std::make_unique<CAObjectFrameBox>(*this, kind);
        case layout_kind::kHeaderFooter:
        case layout_kind::kFootnoteArea: return std::make_unique<CAAreaBox>(*this, kind);
        case layout_kind::kRuledLine: return std::make_unique<CARuledLineBox>(*this);
        case layout_kind::kColumnSeparator: return std::make_unique<CAColumnSeparator>(*this);
        case layout_kind::kFootnoteSeparator:
        case layout_kind::kLinkConnector: return std::make_unique<CALineObject>(*this, kind);
        default: return nullptr;
    }
}

// Returns null for an unknown kind and when memory runs out; other exceptions reach the caller.
// The object belongs to no list until AddToPage takes it.
std::unique_ptr<CALayoutObject> CALayoutManager::CreateForKey(const CALayoutKey& key, const CAAreaKey& areaKey,
                                                              int32_t anchorLine) {
    try {
        std::unique_ptr<CALayoutObject> object = CreateObject(key.Kind);
        if (object == nullptr) return nullptr;
        object->SetNeedsPlacement(0);
        object->SetKey(key, key.Extra1, key.Extra2, key.Extra3);
        object->SetAreaKey(areaKey);
        object->SetAnchorLine(anchorLine);
        object->SetFlowBox(1);
        // In body boxes and separators the part setters write the same links as SetPrev and
        // SetNext, so these two calls clear the column chain too.
        object->SetPrevPart(nullptr);
        object->SetNextPart(nullptr);
        object->SetFrameRoot(0);
        return object;
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const plat::CMemoryException&) {
        return nullptr;
    }
}

// Takes ownership in all cases: when the page is missing, the object is destroyed on return and
// the result is null.
CALayoutObject* CALayoutManager::AddToPage(std::unique_ptr<CALayoutObject> object, int32_t page) {
    CALayoutPage* record = GetPage(page);
    if (record == nullptr || object == nullptr) return nullptr;
    CALayoutObjectList& list = record->MainList;
    // Number 0 goes to the front of the main list, other numbers to its end. The insert empties
    // the pointer, so later steps go through the node.
    const bool last = object->GetKey().Number != 0;
    const auto node = list.insert(last ? list.end() : list.begin(), std::move(object));
    (*node)->SetOwner(&list, node, nullptr);
    return node->get();
}

}  // namespace vlk
