#pragma once
// A document with a post-card layout status (it is its own layout object) and the host's event
// procedure of a printed post card, which counts its calls and answers `eventAnswer`.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/messages/small_procedures.h"

namespace klib::test {

class CPostCardDocument : public kelto::CAutomationObject<CPostCardDocument> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetAreas(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t status = 0;
};

class CPostCardProcedures : public kelto::CAutomationObject<CPostCardProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

void PostCardPrinted(kelto::CMacroArgs& args, kelto::CMacroValue& result);

struct PostCardEvents {
    int calls = 0;
    bool eventAnswer = true;
};
PostCardEvents& ThePostCardEvents();

}  // namespace klib::test
