/*
 * Creates area objects through the document's factory and hands each to the caller in an owning
 * pointer. The factory gives back an untyped pointer, which is wrapped at once so that later exits
 * release it. The functions that promise a derived type then check it with a dynamic cast and move
 * the ownership to the typed pointer. A missing document, a refusal by the factory or an object of
 * another type comes back as null.
 */
#include "control/layout/pages/object_area_context.h"

#include "control/areas/text_area_context.h"
#include "control/keisen/keisen_search.h"
#include "control/keisen/rows/row_adjust.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// A null descriptor asks for an object not tied to an area.
AreaObjectPtr CreateAreaObjectFor(const CALayoutManager& manager, int32_t type, const AreaDescriptor* descriptor) {
    ITextDocument* document = manager.GetTextDocument();
    if (document == nullptr) return nullptr;
    void* out = nullptr;
    // Both the return code and the pointer are tested, so a call that reports success without an
    // object still gives null.
    if (document->CreateAreaObject(type, out, descriptor) == 0 || out == nullptr) return nullptr;
    return AreaObjectPtr(static_cast<CAreaObject*>(out));
}

AreaObjectPtr CreateAreaObjectFor(const CALayoutManager& manager, int32_t type, const CAAreaKey& area) {
    // The descriptor is a local that lives only for the duration of the factory call.
    const AreaDescriptor descriptor = area.ToDescriptor();
    return CreateAreaObjectFor(manager, type, &descriptor);
}

}  // namespace

AreaContextPtr CreateAreaContextFor(const CALayoutManager& manager, const CAAreaKey& area) {
    AreaObjectPtr object = CreateAreaObjectFor(manager, area_object_type::kAreaContext, area);
    auto* context = dynamic_cast<CTextAreaContext*>(object.get());
    if (context == nullptr) return nullptr;
    // Ownership moves only after the cast succeeded; on the null return above, object still owns
    // the instance and releases it.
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
    AreaObjectPtr object = CreateAreaObjectFor(manager, area_object_type::kKeisenSearch, nullptr);
    auto* search = dynamic_cast<CKeisenSearch*>(object.get());
    if (search == nullptr) return nullptr;
    object.release();
    return KeisenSearchPtr(search);
}

}  // namespace vlk
