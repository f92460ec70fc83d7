// The header or footer box of a page by the side its area takes on that page (0 top, 1
// bottom, 2 left, 3 right, after the area's mirror setting), for the editing engine.

#include "control/areas/sub_area_contexts.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/object_area_context.h"
#include "control/layout/pages/object_context.h"

namespace vlk {

CALayoutObject* CALayoutManager::FindHeaderFooterBoxByCode(int32_t page, int32_t code) {
    const CALayoutPage* record = GetPage(page);
    if (record == nullptr) return nullptr;
    const int32_t style = record->Style;
    // Area 0, the page-number area, is not found by its side.
    for (int32_t n = 1; n < kHeaderFooterAreas; ++n) {
        CALayoutObject* box = FindObjectOnPage(page, {layout_kind::kHeaderFooter, n, style, 0, 0});
        if (box == nullptr) continue;
        const AreaContextPtr context = CreateAreaContextFor(*this, CAAreaKey{CAAreaKey::kHeaderFooter, 0, style, n});
        auto* decoration = dynamic_cast<CHeaderFooterAreaContext*>(context.get());
        if (decoration == nullptr) continue;
        decoration->SetPageParity(FacingParity(page));
        if (decoration->GetPlacement() == code) return box;
    }
    return nullptr;
}

int CALayoutObjectContext::GetHeaderFooterKey(int32_t page, int32_t code, CALayoutKey& keyOut) const {
    if (code < 0 || code > 3) return 0;
    const CALayoutObject* box = manager_.FindHeaderFooterBoxByCode(page, code);
    if (box == nullptr) return 0;
    keyOut = box->GetKey();
    return 1;
}

}  // namespace vlk
