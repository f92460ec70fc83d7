#pragma once
// The paste settings object (interface IPasteSetup) of a document: how many times a paste
// inserts the pasted contents, its direction and its overwrite switch. The document object makes
// it on the first read of its PasteSetup and keeps it for its own life. The values are stored as
// given; no value is tested against a range. Times is written through to the control, whose
// pastes of its own formats read it, while the control lives.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CVireonControl;

class CPasteSetup final : public kelto::CAutomationObject<CPasteSetup> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from paste_setup.members

    explicit CPasteSetup(CVireonControl& control) : control_(control) {}
    CPasteSetup(const CPasteSetup&) = delete;
    CPasteSetup& operator=(const CPasteSetup&) = delete;

    int32_t Times() const { return times_; }
    int32_t Direction() const { return direction_; }
    int32_t OverWrite() const { return overWrite_; }

    void GetTimes(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTimes(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDirection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDirection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOverWrite(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOverWrite(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CLiveControlRef control_;
    int32_t times_ = 1;
    int32_t direction_ = 0;
    int32_t overWrite_ = 0;
};

}  // namespace vlk
