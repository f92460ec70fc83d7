#pragma once
// Reading the area context of a document's body from the sheets.

#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/area_object.h"
#include "control/textstore/text_document.h"

namespace vlk {

// Runs `read` on the area context of the document's body, opened for the purpose and released
// afterwards; false when it cannot be opened.
template <class Read>
bool WithBodyContext(CALayoutManager* manager, Read read) {
    ITextDocument* document = manager != nullptr ? manager->GetTextDocument() : nullptr;
    const AreaDescriptor body{AreaDescriptor::kBody, 0, 0, 0};
    void* made = nullptr;
    if (document == nullptr || document->CreateAreaObject(area_object_type::kAreaContext, made, &body) == 0 ||
        made == nullptr) {
        return false;
    }
    CAreaObject* object = static_cast<CAreaObject*>(made);
    auto* context = dynamic_cast<CTextAreaContext*>(object);
    if (context != nullptr) read(*context);
    object->Release();
    return context != nullptr;
}


}  // namespace vlk
