#include "library/menus/toolbox_fill.h"

#include "library/file/url_box.h"
#include "library/frame/information_display.h"
#include "library/frame/procedure_call.h"
#include "library/menus/hyperlink_buttons.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_combos.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_font_combo.h"
#include "library/menus/toolbox_screen.h"
#include "library/menus/toolbox_style_combo.h"
#include "library/startup/required_calls.h"

namespace klib {
void FillControlsById(int32_t commandId) {
    const auto* controls = FindControlSlot(commandId);
    if (!controls) return;
    for (const auto& control : *controls) {
        switch (commandId) {
            case kFontNameControlId: FillFontNameCombo(*control); break;
            case kCharSizeBoxControlId: FillCharSizeCombo(*control); break;
            case kParaStyleControlId: FillParaStyleCombo(*control); break;
            default: return;
        }
    }
}

void SetTbxCtrlTableDataProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    FillControlsById(kFontNameControlId);
    FillControlsById(kCharSizeBoxControlId);
    FillControlsById(kParaStyleControlId);
    GetCascadeData();
    ChangeTBX_ScreenMode();
    ChangeTBX_ScreenType();
    UpdateUrlBox();
    DIZEZ_HLinkCheckGrayout();
    ShowInputStyleAll();
}

void TbxPreOpenInputUrlProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    const auto* controls = FindControlSlot(kUrlBoxControlId);
    // The typed addresses are the hyperlink library's input history, which is not built yet.
    if (controls && !controls->empty()) RaiseNotBuilt();
}

}  // namespace klib
