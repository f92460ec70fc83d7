#pragma once
// Draws the first paper of a control's laid-out document into a PDF through a printer canvas,
// for tests that read what the view units put on paper.

#include <filesystem>
#include <memory>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/view/canvas/prn_canvas.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_draw_context.h"
#include "platform/print/printer_info.h"
#include "platform/print/virtual_printer.h"
#include "tests/support/paper_walk.h"

namespace test_support {

// False when the control has no layout, or the printer or the page fails.
inline bool DrawFirstPaper(vlk::CVireonControl& control, vlk::CViewSettings& settings,
                           const std::filesystem::path& pdf) {
    vlk::CDocumentModel* model = vlk::GetDocumentModel(control);
    vlk::CALayoutManager* manager = vlk::GetLayoutManager(control);
    vlk::CDocPageLayout layout;
    if (model == nullptr || manager == nullptr || model->GetStyleSheet()->GetDocPageLayout(layout) == 0) return false;
    std::unique_ptr<plat::VirtualPrinter> printer = plat::OpenPrinter(layout.PrintSetup, pdf);
    if (printer == nullptr) return false;
    vlk::CPrnCanvas canvas(*printer);
    canvas.SetPaperSize(layout.PaperWidth, layout.PaperHeight);
    if (canvas.StartDoc() == 0 || canvas.StartPage(0, 0) == 0 || canvas.SetMapping(vlk::kMappingHundredthMm) == 0) {
        return false;
    }
    (void)canvas.ClipToPage();
    vlk::CViewDrawState state;
    vlk::CViewDrawState::FromSettings(state, settings);
    return DrawPaperWithUnits(control, *manager, 0, canvas, settings, state) && canvas.EndPage(true) != 0 &&
           canvas.EndDoc() != 0;
}

}  // namespace test_support
