#pragma once
// Writing a test's or benchmark's document vertically: the document page layout's text flow.

#include <cstdint>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"

namespace test_support {

inline constexpr uint8_t kVerticalTextFlow = 1;

// Sets the document's page layout to vertical writing; false when the control has no document
// or its style sheet refuses. Lay the document out after it.
[[nodiscard]] inline bool SetVerticalWriting(vlk::CVireonControl& control) {
    vlk::CDocumentModel* model = vlk::GetDocumentModel(control);
    vlk::CLayoutStyleSheet* sheet = model != nullptr ? model->GetStyleSheet() : nullptr;
    vlk::CDocPageLayout layout{};
    if (sheet == nullptr || sheet->GetDocPageLayout(layout) != 1) return false;
    layout.TextFlow = kVerticalTextFlow;
    return sheet->SetDocPageLayout(layout, 0) == 1;
}

}  // namespace test_support
