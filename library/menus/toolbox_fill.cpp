/*
 * Fills the toolbox's list boxes by looking up the controls bound to a command id and passing each
 * to the filler for its kind. The start procedure runs the three fills and then refreshes the rest
 * of the toolbox. The address boxes are filled separately, when one is about to open, from a list
 * that another procedure hands back through a reference argument.
 */
#include "library/menus/toolbox_fill.h"

#include "library/file/macro_value_reading.h"
#include "library/file/url_box.h"
#include "library/frame/information_display.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/hyperlink_buttons.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_combos.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_font_combo.h"
#include "library/menus/toolbox_screen.h"
#include "library/menus/toolbox_style_combo.h"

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
    // This fill does not set fontListFlag, so the first opening of a font list can still fill the
    // boxes again.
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
    if (!controls || controls->empty()) return;
    kelto::CMacroValue addresses;
    CallProcedure(u"DIZEZ_HLINKGETLIST_INPUTURL", nullptr, kelto::CMacroArgSpec().SetValueRef(&addresses));
    for (const auto& control : *controls) {
        // Emptied first, or each opening would add the addresses again.
        CallPlainMethod(*control, u"RemoveAll");
        // Each address in the history's order put at the head: the list shows them reversed.
        for (int32_t k = 1; const kelto::CMacroValue* address = ArrayElement(addresses, k); ++k) {
            // With A, B, C at elements 1 to 3 the box ends as C, B, A; the first missing element
            // ends the loop.
            RequireMember(CallMethodByName(*control, u"AddHead", nullptr,
                                           kelto::CMacroArgSpec().SetWide(TextOf(kelto::Dereferenced(*address)).c_str())));
        }
    }
}

}  // namespace klib
