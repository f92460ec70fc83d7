#pragma once
// The module object of the document control's deliverable: its start-up when the deliverable
// is loaded, its end when it is unloaded, and the class objects it serves (the control's).

#include "platform/base/ole_control_module.h"

namespace vlk {

class CVireonModule : public plat::COleControlModule {
public:
    CVireonModule();

protected:
    // The base's start-up, then: the deliverable's exports ("QWERTY", "_StatusCallback@16")
    // registered in the module table as kControlModuleName, the run-time library handles
    // cleared, the deliverable's engine assembly installed and the text stores' shared read
    // cache made.
    // False when the base's start-up fails or the module's name is taken.
    [[nodiscard]] bool InitInstance() override;
    // Takes the engine assembly and the exports away again, then the base's end.
    int32_t ExitInstance() override;
};

// The deliverable's one module object.
CVireonModule& TheVireonModule();

}  // namespace vlk
