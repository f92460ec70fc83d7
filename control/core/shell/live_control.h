#pragma once
// Automation objects of a control that a host may keep after the control is gone: they remember
// the control by address and serial number and answer nothing once it has left the live list.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace vlk {

class CVireonControl;

// The control an object was made for, and whether it still lives.
class CLiveControlRef {
public:
    explicit CLiveControlRef(CVireonControl& control) : control_(control) {}

    // Whether the control is still among the live controls with the serial it had when this
    // reference first found it there (an object may be made before its control joins the list).
    bool IsLive() const;
    CVireonControl& Get() const { return control_; }

private:
    CVireonControl& control_;
    mutable uint32_t serial_ = 0;  // 0 until the control is first found live
};

// A dispatch part whose calls reach the object's handlers only while the object's control lives
// (Object::IsControlLive); otherwise a call answers nothing.
template <class Object>
class CLiveControlDispatchPart : public kelto::CDispatchPart {
public:
    void InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, kelto::CMacroArgs& args,
                        kelto::CMacroValue& result) override {
        if (!static_cast<const Object*>(GetOuterObject())->IsControlLive()) return;
        kelto::CDispatchPart::InvokeByDispid(dispid, name, flags, args, result);
    }
};

}  // namespace vlk
