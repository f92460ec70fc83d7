/*
 * Keeps the last size put and counts the puts, with GetSelf answering the same object for each
 * step that leads to the font.
 */
#include "tests/library/format/page_font_fixture.h"

namespace klib::test {

void CPageFontFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CPageFontFixture::GetSize(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(size); }

void CPageFontFixture::PutSize(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    size = args.GetItem(0)->ToDouble();
    ++puts;
}

}  // namespace klib::test
