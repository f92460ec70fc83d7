#include "library/startup/system_project.h"

#include "common/runtime/macro_object.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

constexpr char16_t kProjectsObject[] = u"Projects";
constexpr char16_t kSystemProjectProperty[] = u"SystemCurrent";

}  // namespace

plat::ComPtr<kelto::CDispatchPart> SystemProjectOf(kelto::CDispatchPart& projects) {
    kelto::CMacroValue system;
    if (!GetPropertyByName(projects, kSystemProjectProperty, system)) return {};
    if (system.GetType() != kelto::macro_type::kObject || !kelto::runtime::IsNotNothing(system.GetObject())) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(system.GetObject()));
}

plat::ComPtr<kelto::CDispatchPart> FindSystemProject() {
    const auto projects = GetGlobalObject(kProjectsObject);
    return projects ? SystemProjectOf(*projects) : nullptr;
}

plat::ComPtr<kelto::CDispatchPart> RequireSystemProject() {
    return RequireObjectProperty(*RequireGlobal(kProjectsObject), kSystemProjectProperty);
}

}  // namespace klib
