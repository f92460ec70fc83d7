#pragma once
// A procedure library put ahead of the system library for the hyphenation tests: GETSPELLCHECKDIC
// answers a selection whose English word dictionary is "VLEng2.dss" (the stored default), so
// that the tests do not depend on the stored settings; HYPHENTESTANSWER(n, place) answers the
// word dialog as its handlers do: one candidate place (none for place 0) and the status "Dn".

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib::test {

class CSpellDictionaryChoice : public kelto::CAutomationObject<CSpellDictionaryChoice> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetSpellCheckDic(kelto::CMacroArgs&, kelto::CMacroValue& result) {
        result.MakeArray();
        SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"EWordDic")}), u"VLEng2.dss");
    }

    void AnswerWordDialog(kelto::CMacroArgs& args, kelto::CMacroValue&) {
        const int32_t status = kelto::Dereferenced(*args.GetItem(0)).ToLong();
        const int32_t place = kelto::Dereferenced(*args.GetItem(1)).ToLong();
        using kelto::CMacroArgSpec;
        CallProcedure(u"SETHYPHENARRAY", nullptr, CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(place));
        CallProcedure(u"SETHYPHENNUM", nullptr, CMacroArgSpec().SetLong(place == 0 ? 0 : 1));
        const std::string digits = "D" + std::to_string(status);
        const std::u16string code(digits.begin(), digits.end());
        CallProcedure(u"SETHYPHENATIONSTATUS", nullptr, CMacroArgSpec().SetWide(code.c_str()));
    }
};

}  // namespace klib::test
