/*
 * Looks up the running edition's project in the host and asks it to become the current one for a
 * while. The stored edition number gives a name, the name is matched against the application's
 * projects, and the answer of the match is kept in the switch object. A missing application,
 * project list or name ends the attempt with no error raised here.
 */
#include "library/documents/edition_project.h"

#include "library/documents/kelto_document.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// The project of that name among the application's "Projects"; null when there is none.
DispatchPtr FindProject(std::u16string_view name) {
    const DispatchPtr application = GetApplication();
    kelto::CMacroValue projectsValue;
    if (!application || !GetPropertyByName(*application, u"Projects", projectsValue)) return {};
    const DispatchPtr projects = HostObjectOf(projectsValue);
    kelto::CMacroValue count;
    if (!projects || !GetPropertyByName(*projects, u"Count", count)) return {};
    for (int32_t index = 1; index <= count.ToLong(); ++index) {
        kelto::CMacroValue item;
        CallDefaultMember(*projects, item, kelto::CMacroArgSpec().SetLong(index));
        const DispatchPtr project = HostObjectOf(item);
        kelto::CMacroValue projectName;
        // An item that is no object or tells no name is passed over. The comparison is exact, case
        // included.
        if (project && GetPropertyByName(*project, u"Name", projectName) && TextOf(projectName) == name) {
            return project;
        }
    }
    return {};
}

}  // namespace

std::u16string_view EditionProjectName(int32_t edition) {
    switch (edition) {
        case host_edition::kHome: return u"KeltoZove";
        case host_edition::kSchoolLower: return u"Kelto";
        case host_edition::kSchoolUpper: return u"KeltoGlimt";
        default: return {};
    }
}

CEditionProjectSwitch::CEditionProjectSwitch() {
    const std::u16string_view name = EditionProjectName(StoredHostEdition());
    if (name.empty()) return;
    // The answer goes into the member, as a local would be released when the constructor returns.
    if (const DispatchPtr project = FindProject(name)) {
        (void)CallMethodByName(*project, u"TemporaryChangeCurrent", &held_);
    }
}

}  // namespace klib
