/*
 * Notes the calls of a repair run as texts in one shared list, so that a test can compare their
 * order. The repair call also writes a default entry into the current registry, which a later read
 * can find.
 */
#include "tests/host/objects/repair_fixture.h"

#include "common/runtime/macro_object.h"
#include "host/objects/host_value.h"
#include "platform/registry/registry.h"

namespace khost::test {

// The list lives as long as the process, so a test has to clear it first.
std::vector<std::u16string>& CRepairFixture::Calls() {
    static std::vector<std::u16string> calls;
    return calls;
}

void CRepairFixture::GetSystemCurrent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CRepairFixture::LoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Calls().push_back(u"load " + ArgumentText(args, 0));
    result.SetBool(-1);
}

void CRepairFixture::UnLoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Calls().push_back(u"unload " + ArgumentText(args, 0));
}

void InitRegistryDefaultData(kelto::CMacroArgs&, kelto::CMacroValue&) { CRepairFixture::Calls().push_back(u"init"); }

void RepairRegDataS(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CRepairFixture::Calls().push_back(u"repair " + ArgumentText(args, 0));
    // The key is fixed and does not follow the path argument.
    static_cast<void>(plat::CurrentRegistry().SetValue(
        plat::RegistryRoot::CurrentUser, u"SOFTWARE\\VizaRidire\\KELTOHOME\\1.0\\USER\\System\\File\\History",
        u"Path1", plat::RegistryValue::String(u"default")));
}

}  // namespace khost::test
