#pragma once
// The gradation-table component ("VL.GradationTable.1", made by the macro engine): its
// `Gradations`, each a gradient fill of a type (1 and up) with a centre and a slant angle.

#include <cstdint>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// The gradations one table holds at most; Add beyond them raises the invalid-call error.
inline constexpr int32_t kMaxGradations = 1024;

class CGradationObject : public kelto::CAutomationObject<CGradationObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CGradationObject(int32_t type, int32_t x, int32_t y, int32_t angle) : type_(type), x_(x), y_(y), angle_(angle) {}

    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCenterX(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCenterX(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCenterY(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCenterY(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSlantAngle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSlantAngle(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t type_;
    int32_t x_;
    int32_t y_;
    int32_t angle_;
};

// The gradations: `Item`(1-based index), the default member, is Nothing outside; `Add`(type, x,
// y, angle) adds one at the end and answers it.
class CGradationsObject : public kelto::CAutomationObject<CGradationsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Remove(index): takes the gradation out; nothing outside.
    void Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::vector<plat::ComPtr<kelto::CDispatchPart>> gradations_;
};

class CGradationTableObject : public kelto::CAutomationObject<CGradationTableObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CGradationTableObject();
    void GetGradations(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::ComPtr<kelto::CDispatchPart> gradations_;
};

}  // namespace khost
