/*
 * Makes the library's objects by ProgID. A request first passes the load and registration, then
 * the check against the library's own factories, and only then reaches the class registry. A
 * failure at any of these steps ends it with a null pointer.
 */
#include "host/objects/system_library.h"

#include <algorithm>
#include <string_view>

#include "library/deliverable/keltolib_exports.h"
#include "library/server/library_classes.h"
#include "platform/com/class_registry.h"
#include "platform/util/ascii_case.h"

namespace khost {
namespace {

plat::HRESULT EnsureLibraryDeliverable() {
    // The static runs load and registration once per process, so a failure is kept too: later
    // calls return the same code without trying again.
    static const plat::HRESULT loaded = [] {
        return klib::DllProcessAttach() ? klib::DllRegisterServer() : plat::E_FAIL;
    }();
    return loaded;
}

}  // namespace

plat::ComPtr<kelto::CDispatchPart> CreateSystemLibrary(plat::HRESULT& error) {
    return CreateLibraryObject(klib::kKeltoLibProgId, error);
}

plat::ComPtr<kelto::CDispatchPart> CreateLibraryObject(const char16_t* progId, plat::HRESULT& error) {
    error = EnsureLibraryDeliverable();
    if (plat::Failed(error)) return {};
    // Only the library's own classes: a ProgID of the control or another server is not made here.
    const auto factories = klib::LibraryFactories();
    const bool ours = std::any_of(factories.begin(), factories.end(), [&](const plat::COleObjectFactory* factory) {
        return plat::EqualsNoCaseAscii<char16_t>(factory->ProgId(), std::u16string_view(progId));
    });
    if (!ours) {
        error = plat::REGDB_E_CLASSNOTREG;
        return {};
    }
    plat::IUnknown* dispatch = nullptr;
    error = plat::TheClassRegistry().CreateInstance(progId, nullptr, plat::IID_IDispatch,
                                                    reinterpret_cast<void**>(&dispatch));
    if (plat::Failed(error)) return {};
    // The downcast relies on the IDispatch of the library's classes being a CDispatchPart. Attach
    // takes over the reference from CreateInstance without adding another.
    return plat::ComPtr<kelto::CDispatchPart>::Attach(static_cast<kelto::CDispatchPart*>(dispatch));
}

}  // namespace khost
