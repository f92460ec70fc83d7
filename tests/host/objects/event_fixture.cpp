/*
 * Answers property reads from plain public fields that a test sets beforehand, and notes procedure
 * calls as text lines in the order they arrive. A test drives the object through its members and
 * then reads the fields or the list of calls.
 */
#include "tests/host/objects/event_fixture.h"

#include "common/dispatch/dispatch_part.h"
#include "common/macro_string.h"
#include "platform/util/utf16_string.h"

namespace khost::test {

void CEventFixture::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(windowCount); }
void CEventFixture::GetScreenType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(screenType); }
void CEventFixture::GetCanUnLoad(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(canUnLoad); }
void CEventFixture::PutCanUnLoad(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    canUnLoad = args.GetPutValue()->ToBool();
}

void CEventFixture::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CMacroString text;
    text.AssignWide(buttonName.c_str());
    result.SetString(text);
    // The text is a local that ends with this method, so the result must own its string before the
    // return.
    result.TakeOwnership();
}

void CEventFixture::GetTagNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(tagNumber); }

void CEventFixture::Exact(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The texts are compared unit by unit, so a difference in case makes them unequal.
    result.SetBool(args.GetItem(0)->GetStringBuffer()->View() == args.GetItem(1)->GetStringBuffer()->View());
}

// Builds the whole line before storing it: PLAYSOUND with 3 and "a" becomes "PLAYSOUND(3, a)", and
// without arguments "PLAYSOUND()".
void CEventFixture::Record(const char* name, kelto::CMacroArgs& args) {
    std::string call = std::string(name) + "(";
    for (uint32_t i = 0; i < args.GetCount(); ++i) {
        if (i > 0) call += ", ";
        const kelto::CMacroValue& value = *args.GetItem(i);
        if (value.GetType() == kelto::macro_type::kObject) {
            call += "object";
            continue;
        }
        kelto::CMacroString text;
        value.ToString(text);
        call += plat::Utf16ToUtf8(text.View());
    }
    calls.push_back(call + ")");
}

}  // namespace khost::test
