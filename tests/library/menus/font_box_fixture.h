#pragma once
// A font name box that is also its own career table, career list and font-info object: its
// career claims `reportedCount` faces and answers any index with a face name, counting the
// indexes asked. The procedure library answers GETJFONTINFOBJ and GETAFONTINFOBJ with the box.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CFakeFontBox : public kelto::CAutomationObject<CFakeFontBox> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFontCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFaceName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Ignore(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void NotFound(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t reportedCount = 0;
    int32_t facesAsked = 0;
    int32_t focusIndex = 0;
};

class CFontBoxProcedures : public kelto::CAutomationObject<CFontBoxProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// The box the font-info procedures answer with.
CFakeFontBox*& FontInfoBox();
void FontInfoObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test
