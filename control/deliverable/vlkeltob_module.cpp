// The module of the document control. Its code comes from the objects of the control's folders;
// the exported entry points of the control's COM server join here.

#include "control/deliverable/vlkeltob_module.h"

#include <new>

#include "control/core/olebase/control_app_lock.h"
#include "control/core/runtime/runtime_library_table.h"
#include "control/core/shell/control_class_identity.h"
#include "control/deliverable/control_factory.h"
#include "control/deliverable/engine_assembly.h"
#include "control/deliverable/html_machine_defaults.h"
#include "control/deliverable/status_callback.h"
#include "control/deliverable/vlkeltob_exports.h"
#include "control/textstore/shared_access_cache.h"
#include "platform/com/type_library_registry.h"
#include "platform/modules/module_table.h"

namespace vlk {

CVireonModule::CVireonModule() : COleControlModule(ControlAppLock()) { AddFactory(TheControlFactory()); }

bool CVireonModule::InitInstance() {
    if (!COleControlModule::InitInstance()) return false;
    // The deliverable's exports that hosts bind by name.
    if (!plat::TheModuleTable().Register({kControlModuleName, StatusCallbackEntries()})) return false;
    ClearRuntimeLibraryHandles();
    SetEngineAssembly(&DeliverableEngineAssembly());
    // The shared read cache comes with its lock and its counters cleared.
    static_cast<void>(CSharedAccessCache::Instance());
    return true;
}

int32_t CVireonModule::ExitInstance() {
    SetEngineAssembly(nullptr);
    static_cast<void>(plat::TheModuleTable().Unregister(kControlModuleName));  // stays while a host holds it
    return COleControlModule::ExitInstance();
}

CVireonModule& TheVireonModule() {
    static CVireonModule module;
    return module;
}

bool DllProcessAttach() { return TheVireonModule().Start(); }

void DllProcessDetach() { TheVireonModule().Stop(); }

namespace {

// Registration of the type library (true) or its removal; false when it failed.
[[nodiscard]] bool UpdateTypeLibrary(bool registering) noexcept {
    try {
        if (!registering) {
            return plat::Succeeded(
                plat::UnRegisterTypeLib(kControlTypeLibraryId, kControlTypeLibraryMajor, kControlTypeLibraryMinor));
        }
        const plat::TypeLibraryDescription library{kControlTypeLibraryId, kControlTypeLibraryMajor,
                                                   kControlTypeLibraryMinor, 0, u"VLKeltoB", u"vlkeltob"};
        return plat::Succeeded(plat::RegisterTypeLib(library));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

[[nodiscard]] bool UpdateClasses(bool registering) noexcept {
    try {
        return TheVireonModule().UpdateRegistryAll(registering);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The type library first, then the classes and, when registering, the machine settings the
// control needs (the HTML parser's rule file); a failure of the type library leaves the
// classes as they are. Removal leaves the machine settings, which other programs share.
[[nodiscard]] plat::HRESULT UpdateServer(bool registering) {
    if (!TheVireonModule().IsStarted()) return plat::E_UNEXPECTED;
    if (!UpdateTypeLibrary(registering)) return plat::SELFREG_E_TYPELIB;
    if (!UpdateClasses(registering)) return plat::SELFREG_E_CLASS;
    return !registering || RegisterHtmlMachineDefaults() ? plat::S_OK : plat::SELFREG_E_CLASS;
}

}  // namespace

plat::HRESULT DllRegisterServer() { return UpdateServer(true); }

plat::HRESULT DllUnregisterServer() { return UpdateServer(false); }

plat::HRESULT DllGetClassObject(const plat::CLSID& clsid, const plat::IID& iid, void** out) {
    return TheVireonModule().GetClassObject(clsid, iid, out);
}

plat::HRESULT DllCanUnloadNow() { return TheVireonModule().CanUnloadNow(); }

}  // namespace vlk
