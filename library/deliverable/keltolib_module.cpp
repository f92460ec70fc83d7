// The module of the system library. Its code comes from the objects of the library's folders;
// the exported entry points of the COM server join here.

#include <new>

#include "library/deliverable/keltolib_exports.h"
#include "library/frame/library_app_lock.h"
#include "library/server/library_classes.h"
#include "platform/base/ole_control_module.h"

namespace klib {
namespace {

class CKeltoLibModule : public plat::COleControlModule {
public:
    CKeltoLibModule() : COleControlModule(LibraryAppLock()) {
        for (plat::COleObjectFactory* factory : LibraryFactories()) AddFactory(*factory);
    }
};

CKeltoLibModule& TheModule() {
    static CKeltoLibModule module;
    return module;
}

}  // namespace

bool DllProcessAttach() { return TheModule().Start(); }

void DllProcessDetach() { TheModule().Stop(); }

plat::HRESULT DllRegisterServer() {
    if (!TheModule().IsStarted()) return plat::E_UNEXPECTED;
    try {
        return TheModule().UpdateRegistryAll(true) ? plat::S_OK : plat::SELFREG_E_CLASS;
    } catch (const std::bad_alloc&) {
        return plat::SELFREG_E_CLASS;
    }
}

plat::HRESULT DllGetClassObject(const plat::CLSID& clsid, const plat::IID& iid, void** out) {
    return TheModule().GetClassObject(clsid, iid, out);
}

plat::HRESULT DllCanUnloadNow() { return TheModule().CanUnloadNow(); }

}  // namespace klib
