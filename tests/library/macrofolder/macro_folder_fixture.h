#pragma once
// Two macro function libraries for the macro folder: each notes the calls it took, the in-call
// flag they ran under, and overwrites its first argument to show the caller's stays as it was.

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/document_object_call.h"

namespace klib::test {

struct FakeLibraryCalls {
    std::vector<std::u16string> names;
    std::vector<int32_t> firstArguments;
    bool inCallSeen = false;

    void Take(const char16_t* name, kelto::CMacroArgs& args, kelto::CMacroValue& result, int32_t answer) {
        names.push_back(name);
        firstArguments.push_back(args.GetCount() > 0 ? kelto::Dereferenced(*args.GetItem(0)).ToLong() : -1);
        inCallSeen = IsInDocumentObjectCall();
        if (args.GetCount() > 0) args.GetItemAt(0)->SetLong(999);
        result.SetLong(answer);
    }
};

class CFakeFirstLibrary : public kelto::CAutomationObject<CFakeFirstLibrary> {
public:
    static const kelto::MemberTableDesc kMembers;
    void Search(kelto::CMacroArgs& args, kelto::CMacroValue& result) { calls.Take(u"SEARCHSTRING", args, result, 1); }
    FakeLibraryCalls calls;
};

class CFakeSecondLibrary : public kelto::CAutomationObject<CFakeSecondLibrary> {
public:
    static const kelto::MemberTableDesc kMembers;
    void Search(kelto::CMacroArgs& args, kelto::CMacroValue& result) { calls.Take(u"SEARCHSTRING", args, result, 2); }
    void Bold(kelto::CMacroArgs& args, kelto::CMacroValue& result) { calls.Take(u"BOLD", args, result, 3); }
    FakeLibraryCalls calls;
};

}  // namespace klib::test
