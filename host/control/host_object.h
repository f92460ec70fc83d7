#pragma once
// The host's object of controls ("Host"): CreateControl(ProgID, width, height) makes a control
// through the class registry in a frame window of that size, sites it, activates it in place
// and answers its automation interface; the control's events are printed to the host's output
// ("event NAME(values)"). A control that cannot be made answers Nothing and prints why. The
// controls live as long as this object.

#include <memory>
#include <ostream>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CControlContainer;

class CHostObject : public kelto::CAutomationObject<CHostObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CHostObject(std::ostream& out);
    ~CHostObject() override;

    void CreateControl(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetControlCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::ostream& out_;
    std::vector<std::unique_ptr<CControlContainer>> controls_;
};

// Registers a new host object as the global object "Host", printing to `out` (which outlives
// the host's global objects).
void RegisterHostObject(std::ostream& out);

}  // namespace khost
