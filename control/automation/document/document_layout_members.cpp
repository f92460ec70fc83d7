// The document's members over the style sheet and the layout of the caret's line: the footnote
// character styles, the standard character width and the visual-list page.

#include "control/automation/document/caret_line_cursor.h"
#include "control/automation/document/vireon_document.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/styles/layout_style_sheet.h"

namespace vlk {

namespace {

// The two footnote styles' sizes (per cent across and up) and base shift for each choice 1-4.
struct FootnoteCharStyle {
    uint16_t hRatio;
    uint16_t vRatio;
    int16_t baseShift;
};
constexpr FootnoteCharStyle kFootnoteCharStyles[] = {{100, 100, 0}, {66, 66, -50}, {50, 50, 0}, {50, 50, -50}};

}  // namespace

void CVireonDocument::CallAddFootnoteCharStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t choice = args.GetItem(0)->ToLong();
    CDocumentModel* model = GetDocumentModel(control_);
    CLayoutStyleSheet* sheet = model != nullptr ? model->GetStyleSheet() : nullptr;
    if (sheet == nullptr || choice < 1 || choice > 4) return;
    const FootnoteCharStyle& style = kFootnoteCharStyles[choice - 1];
    static_cast<void>(sheet->AddFootnoteStyles(style.hRatio, style.vRatio, style.baseShift, true));
}

void CVireonDocument::GetAverageStandardFontWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr) return;
    CCaretLineCursor caret(*root);
    const int32_t line = caret.Position().Line;
    CAAreaLayout* area = caret.IsPlaced() ? caret.Cursor().GetAreaLayoutOf(line) : nullptr;
    if (area == nullptr) return;
    result.SetDouble((area->Lines().GetDoublePitch(line) + 1) * 0.5 * 0.01);
}

void CVireonDocument::GetVisualListPage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(VisualListPage());
}

}  // namespace vlk
