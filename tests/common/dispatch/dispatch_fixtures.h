#pragma once
// Automation objects for the dispatch tests: a key-assignment object and a collection of them,
// each with a generated member table. Every handler first hands its frame to the spy (when
// set), so that a test sees the arguments exactly as the member call converted them.

#include <functional>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kelto::test {

using FixtureSpy = std::function<void(const char* member, CMacroArgs& args)>;

// Set by tests, cleared by the RESET procedure.
FixtureSpy& FixtureCallSpy();
void ResetFixtureCalls(CMacroArgs& args, CMacroValue& result);

class CKeyAssignFixture : public CAutomationObject<CKeyAssignFixture> {
public:
    static const MemberTableDesc kMembers;

    void GetMode(CMacroArgs& args, CMacroValue& result);
    void PutMode(CMacroArgs& args, CMacroValue& result);
    void GetKeyCode(CMacroArgs& args, CMacroValue& result);
    void GetName(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);
    void Delete(CMacroArgs& args, CMacroValue& result);

    int16_t mode = 0;
    std::u16string caption;
};

class CCollectionFixture : public CAutomationObject<CCollectionFixture> {
public:
    static const MemberTableDesc kMembers;

    void NewEnum(CMacroArgs& args, CMacroValue& result);
    void Item(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    void Add(CMacroArgs& args, CMacroValue& result);
    void GetLabel(CMacroArgs& args, CMacroValue& result);
    void PutLabel(CMacroArgs& args, CMacroValue& result);
    void GetCurrent(CMacroArgs& args, CMacroValue& result);
    void Total(CMacroArgs& args, CMacroValue& result);

    std::vector<plat::ComPtr<CDispatchPart>> items;
    std::u16string label;
};

}  // namespace kelto::test
