/*
 * Follows the control to its document model, text document and style sheet to read the page
 * layout's start page number, and answers 1 when a link is missing, the layout cannot be read or
 * the number is unset.
 */
#include "control/links/document_start_page.h"

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_document.h"

namespace vlk {

int32_t DocumentStartPageNumber(const CVireonControl* control) {
    constexpr int32_t kUnset = 0x7FFFFFFF;
    IDocumentModel* model = control != nullptr ? control->GetDocumentModel() : nullptr;
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    if (sheet == nullptr) return 1;
    CDocPageLayout layout{};
    if (sheet->GetDocPageLayout(layout) != 1 || layout.StartPageNumber == kUnset) return 1;
    return layout.StartPageNumber;
}

}  // namespace vlk
