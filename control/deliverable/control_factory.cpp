#include "control/deliverable/control_factory.h"

#include "control/core/olebase/control_app_lock.h"
#include "control/core/shell/control_class_identity.h"
#include "control/core/shell/vireon_control.h"
#include "platform/com/class_registry.h"

namespace vlk {
namespace {

// The type name (string resource 1) and the toolbox image (bitmap resource 1).
constexpr std::u16string_view kControlTypeName = u"VLKeltoB Control";
constexpr uint32_t kToolboxBitmap = 1;

// The control's creation function: a new control, constructed; null when memory runs out (the
// runtime class's creation turns the allocation's failure into null).
plat::CObject* CreateControl() { return new CVireonControl; }

// What the class object creates controls through: the control's class as a creatable class.
const plat::CRuntimeClass& ControlRuntimeClass() {
    static const plat::CRuntimeClass record{"CVireonControl", &CVlControl::RuntimeClass(), &CreateControl};
    return record;
}

}  // namespace

CControlFactory::CControlFactory()
    : COleObjectFactory(kControlClassId, ControlRuntimeClass(), kControlProgId, ControlAppLock()) {}

bool CControlFactory::UpdateRegistry(bool registering) {
    plat::ClassRegistry& registry = plat::TheClassRegistry();
    if (!registering) return plat::Succeeded(registry.UnregisterClass(ClassId()));
    plat::ClassDescription description;
    description.userType = kControlTypeName;
    description.miscStatus = kControlMiscStatus;
    description.toolboxBitmap = kToolboxBitmap;
    description.flags = 0;
    description.typeLibrary = kControlTypeLibraryId;
    description.typeLibraryMajor = kControlTypeLibraryMajor;
    description.typeLibraryMinor = kControlTypeLibraryMinor;
    return plat::Succeeded(registry.RegisterClass(ClassId(), ProgId(), this, description));
}

CControlFactory& TheControlFactory() {
    static CControlFactory factory;
    return factory;
}

}  // namespace vlk
