#pragma once
// The steps the print tests share: lay a control's whole document out, print it into a PDF.

#include <filesystem>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"

namespace test_support {

// Lays the control's whole document out again; its layout manager, or nullptr when that fails.
inline vlk::CALayoutManager* LayOutWhole(vlk::CVireonControl& control) {
    vlk::CALayoutManager* manager = vlk::GetLayoutManager(control);
    if (manager == nullptr || manager->ResetLayout(0) != 1 || manager->LayoutAll() != 1) return nullptr;
    return manager;
}

// A plain print of the document.
inline vlk::CPrintRequest PrintOutRequest() {
    vlk::CPrintRequest request;
    vlk::InitPrintRequest(request, vlk::kPrintOut);
    return request;
}

// Prints the control's document into pdf; the printer's answer, 0 without a printer.
inline int32_t PrintInto(vlk::CVireonControl& control, const std::filesystem::path& pdf,
                         const vlk::CPrintRequest& request = PrintOutRequest()) {
    vlk::CDocumentPrinter* printer = vlk::GetDocumentPrinter(control);
    if (printer == nullptr) return 0;
    printer->SetOutputPath(pdf);
    return printer->PrintDocument(request, 1, nullptr);
}

}  // namespace test_support
