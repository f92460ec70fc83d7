#include "control/layout/pages/object_area_context.h"

#include "control/areas/text_area_context.h"
#include "control/keisen/keisen_search.h"
#include "control/keisen/rows/row_adjust.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

AreaObjectPtr CreateAreaObjectFor(const CALayoutManager& manager, int32_t type, const CAAreaKey& area) {
    ITextDocument* document = manager.GetTextDocument();
    if (document == nullptr) return nullptr;
    const AreaDescriptor descriptor = area.ToDescriptor();
    void* out = nullptr;
    if (document->CreateAreaObject(type, out, &descriptor) == 0 || out == nullptr) return nullptr;
    return AreaObjectPtr(static_cast<CAreaObject*>(out));
}

}  // namespace

AreaContextPtr CreateAreaContextFor(const CALayoutManager& manager, const CAAreaKey& area) {
    AreaObjectPtr object = CreateAreaObjectFor(manager, area_object_type::kAreaContext, area);
    auto* context = dynamic_cast<CTextAreaContext*>(object.get());
    if (context == nullptr) return nullptr;
    object.release();
    return AreaContextPtr(context);
}

AreaObjectPtr CreateTextAccessorFor(const CALayoutManager& manager, const CAAreaKey& area) {
    return CreateAreaObjectFor(manager, area_object_type::kTextAccessor, area);
}

RowAdjustPtr CreateRowAdjustFor(const CALayoutManager& manager, const CAAreaKey& area) {
    AreaObjectPtr object = CreateAreaObjectFor(manager, area_object_type::kKeisenRowAdjust, area);
    auto* adjust = dynamic_cast<CKeisenRowAdjust*>(object.get());
    if (adjust == nullptr) return nullptr;
    object.release();
    return RowAdjustPtr(adjust);
}

KeisenSearchPtr CreateKeisenSearch(const CALayoutManager& manager) {
    ITextDocument* document = manager.GetTextDocument();
    void* out = nullptr;
    if (document == nullptr || document->CreateAreaObject(area_object_type::kKeisenSearch, out, nullptr) == 0 || out == nullptr) {
        return nullptr;
    }
    auto* object = static_cast<CAreaObject*>(out);
    auto* search = dynamic_cast<CKeisenSearch*>(object);
    if (search == nullptr) {
        object->Release();
        return nullptr;
    }
    return KeisenSearchPtr(search);
}

}  // namespace vlk
