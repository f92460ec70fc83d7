/*
 * Serves a macro object's properties from plain public fields: a test sets a field, and the
 * matching getter writes its current value into the result without looking at the arguments.
 * GetSelf answers the object itself, which lets one fixture stand for several linked objects.
 */
#include "tests/library/commands/char_information_fixture.h"

#include "library/frame/macro_text_value.h"

namespace klib::test {

void CCharInformationFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The result takes a reference of its own, so it can keep the object after this call.
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}
void CCharInformationFixture::GetShown(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(shown ? 1 : 0); }
void CCharInformationFixture::GetFunctionMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(functionMode);
}
void CCharInformationFixture::GetFontName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, fontName); }
void CCharInformationFixture::GetVirtualFont(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetTextValue(result, virtualFont);
}
void CCharInformationFixture::GetCharSize(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(points); }
void CCharInformationFixture::GetStyleName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, styleName); }
void CCharInformationFixture::GetRank(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(rank); }
void CCharInformationFixture::GetRankName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, rankName); }

}  // namespace klib::test
