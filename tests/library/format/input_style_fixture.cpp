/*
 * Turns writes to the input style into lines of text, so a test can compare a whole sequence at
 * once. GetSelf answers with the same object at each step of the property chain, so the writes end
 * in one log. The Put methods hand their property name to Log, which formats the mode and value
 * through WrittenText. The saved dialog data is a single shared value that tests fill and the
 * procedure copies out.
 */
#include "tests/library/format/input_style_fixture.h"

#include <string>

#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

std::u16string WrittenText(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& resolved = kelto::Dereferenced(value);
    if (IsTextValue(resolved)) return TextOf(resolved);
    if (resolved.GetType() == kelto::macro_type::kDouble) {
        std::string number = std::to_string(resolved.ToDouble());
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') number.pop_back();
        return std::u16string(number.begin(), number.end());
    }
    const std::string number = std::to_string(resolved.ToLong());
    return std::u16string(number.begin(), number.end());
}

}  // namespace

void CInputStyleFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CInputStyleFixture::Log(const char16_t* name, const kelto::CMacroArgs& args) {
    std::u16string line = name;
    // The mode is the first argument when there are two or more; an empty one counts as omitted
    // and gives no brackets.
    if (args.GetCount() >= 2 && !kelto::IsEmptyValue(*args.GetItem(0))) line += u"(" + WrittenText(*args.GetItem(0)) + u")";
    log.push_back(line + u" = " + WrittenText(*args.GetPutValue()));
}

void CInputStyleFixture::PutHoldInputStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"HoldInputStyle", args); }
void CInputStyleFixture::PutCharSize(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"CharSize", args); }
void CInputStyleFixture::PutCharAdjustment(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"CharAdjustment", args); }
void CInputStyleFixture::PutCharVRatio(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"CharVRatio", args); }
void CInputStyleFixture::PutCharHRatio(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"CharHRatio", args); }
void CInputStyleFixture::PutJapaneseFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Log(u"JapaneseFontName", args);
}
void CInputStyleFixture::PutKanaFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"KanaFontName", args); }
void CInputStyleFixture::PutRomanFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"RomanFontName", args); }
void CInputStyleFixture::PutNumericFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Log(u"NumericFontName", args);
}

kelto::CMacroValue& SavedDialogData() {
    // Allocated once and never deleted, so it stays usable until the process ends.
    static kelto::CMacroValue* saved = new kelto::CMacroValue;
    return *saved;
}

void SavedDialogDataFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Copy(SavedDialogData()); }

}  // namespace klib::test
