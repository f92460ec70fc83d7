#include "control/tablerows/keisen_area_lines_impl.h"

#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/tablerows/keisen_edit_site_impl.h"

namespace vlk {

int32_t CKeisenAreaLinesImpl::FindLineOfPosition(const KeisenLayoutKey& area, int32_t position) {
    CEditPublic* root = KeisenEditRootOf(control_);
    if (root == nullptr || position < 0) return -1;
    CALayoutManager& layout = root->GetLayoutState().GetLayoutManager();
    CAAreaLayout* lines = nullptr;
    if (area.Kind == layout_kind::kBody) {
        lines = layout.GetMainArea();
    } else if (area.Kind == layout_kind::kFootnote) {
        lines = layout.GetFootnoteArea();
    } else {
        const CALayoutKey key{area.Kind, area.Number, area.Extra1, area.Extra2, area.Extra3};
        const CALayoutObject* object = layout.FindObject(key);
        lines = object != nullptr ? object->GetAreaLayout() : nullptr;
    }
    if (lines == nullptr) return -1;
    // Lines start in text order: from a line at or before the position the search goes
    // forward, from one after it backward; the address alone says nothing, the start decides.
    const CALayoutLine* from = lines == lastArea_ && lastLine_ >= 0 ? lines->GetLine(lastLine_) : nullptr;
    const bool forward = from == nullptr || from->StartPos() <= position;
    const int32_t found = lines->Lines().FindLineOfPosition(from != nullptr ? lastLine_ : 0, position, !forward);
    lastArea_ = lines;
    lastLine_ = found;
    return found;
}

}  // namespace vlk
