#pragma once
// The class object of the document control: makes controls (CVireonControl's runtime class)
// and registers the control class with its description.

#include "platform/base/ole_object_factory.h"

namespace vlk {

class CControlFactory : public plat::COleObjectFactory {
public:
    CControlFactory();

    // registering true: registers the control class (class identifier, ProgID, type name,
    // toolbox bitmap 1, flags 0, miscellaneous status, type library 1.0) with this class object;
    // false: removes the class and its ProgID. True on success.
    [[nodiscard]] bool UpdateRegistry(bool registering) override;
};

// The one class object of the module.
CControlFactory& TheControlFactory();

}  // namespace vlk
