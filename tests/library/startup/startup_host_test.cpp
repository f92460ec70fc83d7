/*
 * Builds the process-wide state that the start-up procedures read and takes it down after each
 * test. SetUp installs the in-memory registry, then registers one logging host under several
 * global names and adds the procedure library; TearDown resets what the library keeps between
 * calls and drops the registrations. The setting helpers write through that registry, so a derived
 * fixture runs the base SetUp before using them and the base TearDown last.
 */
#include "tests/library/startup/startup_host_test.h"

#include <utility>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "host/objects/registry_object.h"
#include "library/errors/coded_message_lookup.h"
#include "library/frame/host_edition.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/function_key_row.h"
#include "library/startup/key_table_load.h"
#include "library/startup/registry_settings.h"
#include "library/startup/school_account.h"
#include "library/startup/service_objects.h"
#include "library/startup/start_flags.h"

namespace klib::test {

void StartupHostTest::SetUp() {
    previous_ = plat::InstallRegistry(&registry_);
    host_ = new CStartupHostFixture;
    StartupHost() = host_;
    // `host_` is a plain pointer; ownership passes to this local reference and from it to the
    // registrations below, which keep the fixture alive until TearDown clears them.
    const auto host = kelto::AdoptDispatch(host_);
    kelto::SetApplicationObject(host);
    for (const char16_t* name : {u"KeltoStatus", u"StatusBar", u"Keys", u"MacroEngine"}) {
        kelto::RegisterGlobalObject(name, host);
    }
    kelto::RegisterGlobalObject(u"Registry", kelto::AdoptDispatch(new khost::CRegistryObject));
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStartupProceduresFixture));
}

void StartupHostTest::TearDown() {
    kelto::ResetMacroError();
    ReleaseSharedErrMsgFile();
    ReleaseServiceObjects();
    ResetFunctionKeyDisplay();
    ResetKeyTableLoad();
    ForgetAccountFolder();
    ResetStartFlags();
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    kelto::SetApplicationObject(nullptr);
    StartupHost() = nullptr;
    StoreHostEdition(host_edition::kHome);
    // `registry_` is a member and dies with the test, so the earlier registry must be back in
    // place before then.
    plat::InstallRegistry(previous_);
}

void StartupHostTest::SetProfileLong(const char16_t* subkey, const char16_t* name, int32_t value) {
    kelto::CMacroValue setting;
    setting.SetLong(value);
    WriteProfileSetting(subkey, name, setting);
}

void StartupHostTest::SetProfileText(const char16_t* subkey, const char16_t* name, const char16_t* value) {
    kelto::CMacroValue setting;
    SetTextValue(setting, value);
    WriteProfileSetting(subkey, name, setting);
}

void StartupHostTest::SetSetupFolder(const char16_t* name, const char16_t* folder) {
    constexpr std::u16string_view kKey = u"SOFTWARE\\VizaRidire\\COMMON\\Setup\\Folder";
    // The key must exist before its value is set. A failed ASSERT leaves only this helper, so the
    // test body still goes on.
    ASSERT_EQ(registry_.CreateKey(plat::RegistryRoot::CurrentUser, kKey), plat::RegStatus::Success);
    ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, kKey, name, plat::RegistryValue::String(folder)),
              plat::RegStatus::Success);
}

// Takes the name over from the registry object that SetUp registered; the profile helpers are not
// affected, as they do not go through `host_`.
void StartupHostTest::UseHostAsRegistry() { kelto::RegisterGlobalObject(u"Registry", host_->GetDispatch()); }

// Hands over the lines and leaves the log empty, so a second call gives only what was logged in
// between.
std::vector<std::u16string> StartupHostTest::TakeLog() { return std::exchange(host_->log, {}); }

}  // namespace klib::test
