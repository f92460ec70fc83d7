/*
 * Loads the deliverable and uses it through its exported entry points, as a host or a registration
 * tool would. Registration writes the control's class, its type library and the HTML rule file's
 * name, and the tests read them back through the class, type library and settings registries.
 * Class and type library live in process-wide tables, so each test has to leave them unregistered
 * for the next. The remaining tests look up exports by name and follow the class object from
 * creating a control to the point where the module may be unloaded.
 */
#include "control/deliverable/vlkeltob_module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "control/core/shell/control_class_identity.h"
#include "control/core/shell/vireon_control.h"
#include "control/deliverable/html_machine_defaults.h"
#include "control/deliverable/vlkeltob_exports.h"
#include "platform/com/class_factory.h"
#include "platform/com/class_registry.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/ole_registration.h"
#include "platform/com/type_library_registry.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/modules/module_table.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/support/scoped_registry.h"

namespace vlk {
namespace {

// A class id that the deliverable does not serve, for the refusal in the class object test.
constexpr plat::CLSID kOtherClass{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

// The deliverable loaded; every test leaves it unregistered.
class VlkeltobModuleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DllProcessAttach()); }
    // Removes the two entries one by one instead of calling DllUnregisterServer, which gives up
    // when the type library is missing and would leave the class behind.
    void TearDown() override {
        // Either may be gone already.
        static_cast<void>(plat::UnRegisterTypeLib(kControlTypeLibraryId, 1, 0));
        static_cast<void>(plat::TheClassRegistry().UnregisterClass(kControlClassId));
    }

    // Two conditions: the ProgID has to be known and has to lead to this control's class. The id
    // is compared only after the lookup has succeeded, since it is not set before.
    static bool ClassRegistered() {
        plat::CLSID clsid;
        return plat::Succeeded(plat::TheClassRegistry().ClsidFromProgId(kControlProgId, clsid)) &&
               clsid == kControlClassId;
    }
};

TEST_F(VlkeltobModuleTest, RegistersTheControlClassWithItsDescriptionAndTypeLibrary) {
    ASSERT_EQ(DllRegisterServer(), plat::S_OK);
    EXPECT_TRUE(ClassRegistered());
    std::u16string type;
    EXPECT_EQ(plat::OleRegGetUserType(kControlClassId, 3, type), plat::S_OK);
    EXPECT_EQ(type, u"VLKeltoB Control");
    uint32_t status = 0;
    EXPECT_EQ(plat::OleRegGetMiscStatus(kControlClassId, plat::DVASPECT_CONTENT, status), plat::S_OK);
    EXPECT_EQ(status, 0x20191u);
    plat::ClassDescription description;
    ASSERT_EQ(plat::TheClassRegistry().GetDescription(kControlClassId, description), plat::S_OK);
    EXPECT_EQ(description.typeLibrary, kControlTypeLibraryId);
    EXPECT_EQ(description.toolboxBitmap, 1u);
    plat::TypeLibraryDescription library;
    EXPECT_EQ(plat::LoadRegTypeLib(kControlTypeLibraryId, 1, 0, library), plat::S_OK);

    // A control by ProgID, one reference for the caller, gone with it.
    plat::ComPtr<plat::IOleObject> control;
    ASSERT_EQ(plat::TheClassRegistry().CreateInstance(kControlProgId, nullptr, plat::IID_IOleObject,
                                                      reinterpret_cast<void**>(control.Out())),
              plat::S_OK);
    // Remembers the new control's address so that its end can be noticed below.
    CVireonControl* made = CVireonControl::LastLiveControl();
    ASSERT_NE(made, nullptr);
    control.Reset();
    // Reset gave up the one reference, so the control is destroyed by now. The old address is
    // compared here but must not be followed.
    EXPECT_NE(CVireonControl::LastLiveControl(), made);

    ASSERT_EQ(DllUnregisterServer(), plat::S_OK);
    EXPECT_FALSE(ClassRegistered());
    EXPECT_EQ(plat::LoadRegTypeLib(kControlTypeLibraryId, 1, 0, library), plat::TYPE_E_LIBNOTREGISTERED);
}

TEST_F(VlkeltobModuleTest, UnregisteringWithoutTheTypeLibraryKeepsTheClass) {
    ASSERT_EQ(DllRegisterServer(), plat::S_OK);
    ASSERT_EQ(plat::UnRegisterTypeLib(kControlTypeLibraryId, 1, 0), plat::S_OK);
    // The type library is removed first, and a failure there ends the removal, so the class is
    // still registered afterwards.
    EXPECT_EQ(DllUnregisterServer(), plat::MakeHResult(0x80040200));
    EXPECT_TRUE(ClassRegistered());

    // With the type library back, the class goes; a second removal finds no type library.
    ASSERT_EQ(DllRegisterServer(), plat::S_OK);
    EXPECT_EQ(DllUnregisterServer(), plat::S_OK);
    EXPECT_EQ(DllUnregisterServer(), plat::SELFREG_E_TYPELIB);
}

// Registration names the parser's installed rule file in the HTML options unless a rule file
// that exists is named there already.
TEST_F(VlkeltobModuleTest, RegistrationNamesTheHtmlRuleFile) {
    plat::Registry registry;
    // The registration exports take no registry as an argument. This makes them work on the local
    // one, which rule reads, for as long as the test runs.
    test_support::ScopedRegistry scoped(registry);
    // Reads the rule file's entry as it stands now; an entry that is missing counts as a failure.
    const auto rule = [&registry] {
        plat::RegistryValue value;
        EXPECT_EQ(registry.QueryValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue, value),
                  plat::RegStatus::Success);
        return value;
    };
    const std::string chosen = ::testing::TempDir() + "chosen.rules";
    // The stream is a temporary that closes at the end of the statement, so the file is on disk
    // before registration looks for it.
    std::ofstream(chosen) << "vlhp rules 1\n";
    const plat::RegistryValue chosenValue = plat::RegistryValue::String(plat::Utf8ToUtf16(chosen));
    const plat::RegistryValue installed = plat::RegistryValue::String(std::u16string(plat::html::InstalledParserRuleFile()));
    // An entry survives just when it is a string that names an existing file. In the other three
    // cases the installed rule file takes its place.
    const struct {
        const char* name;
        std::optional<plat::RegistryValue> before;
        plat::RegistryValue after;
    } cases[] = {
        {"missing", std::nullopt, installed},
        {"a file that is not there", plat::RegistryValue::String(u"/nowhere/vlhp.rules"), installed},
        {"not a string", plat::RegistryValue::Dword(1), installed},
        {"a file of the administrator's", chosenValue, chosenValue},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Unregistering leaves the entry in place, so the value of the case before has to be
        // deleted; otherwise the "missing" state could not be set up reliably.
        static_cast<void>(registry.DeleteValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue));
        if (test.before)
            ASSERT_EQ(registry.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue, *test.before),
                      plat::RegStatus::Success);
        ASSERT_EQ(DllRegisterServer(), plat::S_OK);
        EXPECT_EQ(rule(), test.after);
        ASSERT_EQ(DllUnregisterServer(), plat::S_OK);
        // The same value as after registering: removal takes away neither a chosen file's name nor
        // the installed one.
        EXPECT_EQ(rule(), test.after);
    }
}

TEST_F(VlkeltobModuleTest, ExportsTheStatusCallbackByName) {
    plat::ModuleTable& table = plat::TheModuleTable();
    const plat::ModuleTable::Handle module = table.Load("VLKELTOB.DLL");
    ASSERT_NE(module, nullptr);
    // The second name has the decorated form of a stdcall function with 16 bytes of arguments; a
    // lookup by name has to match it letter for letter.
    for (std::string_view name : {"QWERTY", "_StatusCallback@16"}) EXPECT_NE(table.GetEntry(module, name), nullptr) << name;
    EXPECT_TRUE(table.Free(module));
}

TEST_F(VlkeltobModuleTest, ServesTheControlsClassObjectOnly) {
    void* out = nullptr;
    ASSERT_EQ(DllGetClassObject(kControlClassId, plat::IID_IClassFactory, &out), plat::S_OK);
    auto* factory = static_cast<plat::IClassFactory*>(out);
    plat::ComPtr<plat::IUnknown> control;
    EXPECT_EQ(factory->CreateInstance(nullptr, plat::IID_IOleObject, reinterpret_cast<void**>(control.Out())),
              plat::S_OK);
    EXPECT_TRUE(control);
    // The factory is given up first, so that the control is the one object left when the module is
    // asked whether it may go.
    factory->Release();
    // The live control keeps the deliverable loaded.
    EXPECT_EQ(DllCanUnloadNow(), plat::S_FALSE);
    control.Reset();
    EXPECT_EQ(DllCanUnloadNow(), plat::S_OK);
    EXPECT_EQ(DllGetClassObject(kOtherClass, plat::IID_IClassFactory, &out), plat::CLASS_E_CLASSNOTAVAILABLE);
    // out still held the factory's address from the first call, so this shows that a refused
    // request clears it.
    EXPECT_EQ(out, nullptr);
    // With nowhere to put the class object, the call has to report the null pointer instead of
    // writing through it.
    EXPECT_EQ(DllGetClassObject(kControlClassId, plat::IID_IClassFactory, nullptr), plat::E_POINTER);
}

}  // namespace
}  // namespace vlk
