/*
 * Finds projects through the host's global "Projects" object, either by its system-project
 * property or by name through its default member. The Find and Is functions answer null or false
 * when the object is missing, while RequireSystemProject raises. Results pass through ObjectIn,
 * except in RequireSystemProject, so that an empty or non-object answer counts as no project.
 */
#include "library/startup/system_project.h"

#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

constexpr char16_t kProjectsObject[] = u"Projects";
constexpr char16_t kSystemProjectProperty[] = u"SystemCurrent";

// The object a value holds (a reference followed); null for none.
plat::ComPtr<kelto::CDispatchPart> ObjectIn(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& held = kelto::Dereferenced(value);
    // The type is tested first, since GetObject is meaningful only for an object value; an object
    // value may still hold Nothing.
    if (held.GetType() != kelto::macro_type::kObject || !kelto::runtime::IsNotNothing(held.GetObject())) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(held.GetObject()));
}

}  // namespace

plat::ComPtr<kelto::CDispatchPart> SystemProjectOf(kelto::CDispatchPart& projects) {
    kelto::CMacroValue system;
    // A host without the property is treated like one whose property holds no object.
    if (!GetPropertyByName(projects, kSystemProjectProperty, system)) return {};
    return ObjectIn(system);
}

plat::ComPtr<kelto::CDispatchPart> FindSystemProject() {
    const auto projects = GetGlobalObject(kProjectsObject);
    return projects ? SystemProjectOf(*projects) : nullptr;
}

plat::ComPtr<kelto::CDispatchPart> RequireSystemProject() {
    return RequireObjectProperty(*RequireGlobal(kProjectsObject), kSystemProjectProperty);
}

void MakeEditionProjectCurrent() {
    static constexpr const char16_t* kEditionProjects[] = {u"KeltoZove", u"Kelto", u"KeltoGlimt"};
    kelto::CMacroValue edition;
    CallProcedure(u"GETMYPROCESS", &edition);
    const int32_t index = kelto::Dereferenced(edition).ToLong();
    const auto projects = GetGlobalObject(kProjectsObject);
    // The edition number is 1-based: 1 picks "KeltoZove", 3 picks "KeltoGlimt". Anything outside 1
    // to 3 would read past the table, so it ends here.
    if (!projects || index < 1 || index > 3) return;
    kelto::CMacroValue project;
    CallDefaultMember(*projects, project, kelto::CMacroArgSpec().SetWide(kEditionProjects[index - 1]));
    if (const auto object = ObjectIn(project)) {
        // The result is dropped on purpose: a project without this method is left as it is.
        static_cast<void>(CallMethodByName(*object, u"TemporaryChangeCurrent", nullptr));
    }
}

bool IsProjectLoaded(const char16_t* name) {
    const auto projects = GetGlobalObject(kProjectsObject);
    if (!projects) return false;
    kelto::CMacroValue project;
    try {
        CallDefaultMember(*projects, project, kelto::CMacroArgSpec().SetWide(name));
    } catch (const kelto::CMacroException& error) {
        // Rethrown before the reset, so that the caller still meets the error state untouched.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return false;
    }
    return static_cast<bool>(ObjectIn(project));
}

}  // namespace klib
