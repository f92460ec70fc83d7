// The HTML table import's part of the import site: the body's line.

#include "control/areas/text_area_context.h"
#include "control/document/document_model.h"
#include "control/document/html_import_site_provider.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/area_object.h"
#include "control/textstore/text_document.h"

namespace vlk {

bool ReadHtmlBodyArea(CDocumentModel& model, IHtmlImportSite::BodyArea& area) {
    const AreaDescriptor body{AreaDescriptor::kBody, 0, 0, 0};
    void* made = nullptr;
    if (model.CreateAreaObject(area_object_type::kAreaContext, made, &body) == 0 || made == nullptr) return false;
    // The creator hands the object out as a void pointer, so it is first taken as the base
    // CAreaObject; only then can dynamic_cast tell whether it is a text area context.
    auto* object = static_cast<CAreaObject*>(made);
    bool read = false;
    if (auto* context = dynamic_cast<CTextAreaContext*>(object); context != nullptr && context->LoadParagraph(0) == 1) {
        area.lineLength = context->CalcLineLength();
        area.charsPerLine = context->GetCharsPerLine();
        area.charHeight = context->GetCharSize();
        // The area is filled before this test, so its values count only when true is returned.
        read = area.lineLength > 0 && area.charsPerLine > 0;
    }
    // Reached after a failed cast or paragraph load too, so the object made above is released on
    // each path.
    object->Release();
    return read;
}

bool CHtmlImportSiteProvider::ReadBodyArea(BodyArea& area) { return ReadHtmlBodyArea(model_, area); }

}  // namespace vlk
