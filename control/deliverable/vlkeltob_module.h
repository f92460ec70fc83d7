#pragma once
// The module object of the document control's deliverable: its start-up when the deliverable
// is loaded, its end when it is unloaded, and the class objects it serves (the control's).

#include "platform/base/ole_control_module.h"

namespace vlk {

class CVireonModule : public plat::COleControlModule {
public:
    CVireonModule();

protected:
    // The base's start-up, then: the run-time library handles cleared, the deliverable's engine
    // assembly installed and the text stores' shared read cache made. False when the base's
    // start-up fails.
    [[nodiscard]] bool InitInstance() override;
    // Takes the engine assembly away again, then the base's end.
    int32_t ExitInstance() override;
};

// The deliverable's one module object.
CVireonModule& TheVireonModule();

}  // namespace vlk
