#pragma once
// The global "Document" as the input attribute reaches it: the document, its `EditSetup` and
// that one's `InputStyle` are the object itself. Every write is logged: "NAME = V" with the Mode
// omitted, "NAME(M) = V" with it; numbers as numbers, texts as they are. CSavedDialogFixture's "GetDialogData"
// answers a copy of SavedDialogData().

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CInputStyleFixture : public kelto::CAutomationObject<CInputStyleFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHoldInputStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharAdjustment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharVRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharHRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutJapaneseFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKanaFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRomanFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumericFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::vector<std::u16string> log;

private:
    void Log(const char16_t* name, const kelto::CMacroArgs& args);
};

class CSavedDialogFixture : public kelto::CAutomationObject<CSavedDialogFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};
kelto::CMacroValue& SavedDialogData();
void SavedDialogDataFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test
