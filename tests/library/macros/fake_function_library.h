#pragma once
// Two function libraries of the macro engine for the folder's tests: each notes the calls it
// takes ("first SEARCHSTRING"), whether the in-call flag was set during them, and answers its
// own name. The first knows SEARCHSTRING and BOLD, the second SEARCHSTRING, ZOOMFRAME and a name
// outside the folder's table; the second's FAIL raises.

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

struct FunctionLibraryLog {
    std::vector<std::string> calls;
    bool flagSetDuringCalls = true;
};
FunctionLibraryLog& LibraryLog();

class CFirstFunctionLibrary : public kelto::CAutomationObject<CFirstFunctionLibrary> {
public:
    static const kelto::MemberTableDesc kMembers;
    void SearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Bold(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Outside(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CSecondFunctionLibrary : public kelto::CAutomationObject<CSecondFunctionLibrary> {
public:
    static const kelto::MemberTableDesc kMembers;
    void SearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ZoomFrame(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Fail(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace klib::test
