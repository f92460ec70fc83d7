#pragma once
// A host-like automation object for the late-bound call tests. Each handler records the member
// it ran as and the types of the arguments it received.

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Plain procedure: the sum of its two long arguments.
void SumProcedure(CMacroArgs& args, CMacroValue& result);

class CLateBoundFixture : public kelto::CAutomationObject<CLateBoundFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCaption(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);
    void ShowFunctionKey(CMacroArgs& args, CMacroValue& result);
    void Fail(CMacroArgs& args, CMacroValue& result);
    void Item(CMacroArgs& args, CMacroValue& result);
    void GetParent(CMacroArgs& args, CMacroValue& result);
    void PutParent(CMacroArgs& args, CMacroValue& result);
    void GetCell(CMacroArgs& args, CMacroValue& result);
    void PutCell(CMacroArgs& args, CMacroValue& result);
    void GetLongName(CMacroArgs& args, CMacroValue& result);
    // Reserves two values above its frame, one an owned string, and does not pop them.
    void LeaveOnStack(CMacroArgs& args, CMacroValue& result);

    std::string lastMember;
    std::vector<uint32_t> lastTypes;
    std::u16string caption;
    plat::ComPtr<kelto::CDispatchPart> parent;
    int32_t cells[4] = {0, 0, 0, 0};

private:
    void Record(const char* member, CMacroArgs& args);
};

}  // namespace klib::test
