#pragma once
// A procedure library that answers GETSPELLCHECKDIC with a selection whose English word
// dictionary is "VLEng2.dss" (the stored default), put ahead of the system library so that the
// hyphenation command's tests do not depend on the stored settings.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

class CSpellDictionaryChoice : public kelto::CAutomationObject<CSpellDictionaryChoice> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetSpellCheckDic(kelto::CMacroArgs&, kelto::CMacroValue& result) {
        result.MakeArray();
        SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"EWordDic")}), u"VLEng2.dss");
    }
};

}  // namespace klib::test
