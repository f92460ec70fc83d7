#pragma once
// A document with a print still running, as the print command reaches it ("Document" and
// "Window"): its count of running prints, their cancel and a print, each logged
// ("DELETE 1", "PRINTOUT", "MODAL 1"); as the procedure library, no recording and no macro.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CPrintHostFixture : public kelto::CAutomationObject<CPrintHostFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetPrintingObjectCount(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
        result.SetShort(static_cast<int16_t>(running));
    }
    void PrintingObjectDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
        log.push_back(u"DELETE " + std::u16string(1, static_cast<char16_t>(u'0' + kelto::Dereferenced(*args.GetItem(0)).ToLong())));
        running = 0;
        result.SetLong(0);
    }
    void PrintOut(kelto::CMacroArgs&, kelto::CMacroValue& result) {
        log.push_back(u"PRINTOUT");
        result.SetLong(0);
    }
    void Zero(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
    void PutModal(kelto::CMacroArgs& args, kelto::CMacroValue&) {
        log.push_back(kelto::Dereferenced(*args.GetPutValue()).ToBool() ? u"MODAL 1" : u"MODAL 0");
    }

    int32_t running = 1;
    std::vector<std::u16string> log;
};

}  // namespace klib::test
