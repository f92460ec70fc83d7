// What the editing engine asks of a page through its object context: a page rectangle in the
// attached object's coordinates and the page's first footnote.

#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/object_context.h"

namespace vlk {

CALayoutRect CALayoutObjectContext::PageRectToLocal(const CALayoutRect& rect) const {
    if (object_ == nullptr) return rect;
    const int32_t left = innerRect_.Left;
    const int32_t top = innerRect_.Top;
    if (IsVerticalObject()) return {rect.Top - top, rect.Left - left, rect.Bottom - top, rect.Right - left};
    return {rect.Left - left, rect.Top - top, rect.Right - left, rect.Bottom - top};
}

int CALayoutObjectContext::GetFirstFootnoteKey(int32_t page, CALayoutKey& keyOut) const {
    const CALayoutPage* record = manager_.GetPage(page);
    if (record == nullptr) return 0;
    const CALayoutObject* first = nullptr;
    for (const auto& object : record->MainList) {
        if (object == nullptr || object->Kind() != layout_kind::kFootnote) continue;
        if (first == nullptr || object->GetFirstLine() < first->GetFirstLine()) first = object.get();
    }
    if (first == nullptr) return 0;
    keyOut = first->GetKey();
    return 1;
}

}  // namespace vlk
