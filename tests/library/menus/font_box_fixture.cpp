/*
 * Answers the font box's member calls from plain fields and counts face-name reads, while
 * FontInfoObject hands out whichever box the pointer behind FontInfoBox() names, so a test must
 * set that pointer before the procedure is called.
 */
#include "tests/library/menus/font_box_fixture.h"

#include <string>

#include "library/frame/macro_text_value.h"

namespace klib::test {

void CFakeFontBox::GetFocusIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(focusIndex); }
void CFakeFontBox::PutFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    focusIndex = args.GetPutValue()->ToLong();
}
void CFakeFontBox::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}
void CFakeFontBox::GetFontCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(reportedCount); }
void CFakeFontBox::GetFaceName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ++facesAsked;
    SetTextValue(result, u"face");
}
void CFakeFontBox::Ignore(kelto::CMacroArgs&, kelto::CMacroValue&) {}
void CFakeFontBox::NotFound(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

// Returned by reference so that a test can set and reset it; the pointer owns nothing, so the
// caller must keep the box alive meanwhile.
CFakeFontBox*& FontInfoBox() {
    static CFakeFontBox* box = nullptr;
    return box;
}

void FontInfoObject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(FontInfoBox()->GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

}  // namespace klib::test
