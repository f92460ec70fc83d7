// The preload library: found in the module table only, told its notices, switched off by the
// registry or by a missing entry 1, and freed with its last use.
#include <gtest/gtest.h>

#include <vector>

#include "library/frame/host_edition.h"
#include "library/startup/preload_library.h"
#include "platform/modules/module_table.h"
#include "platform/registry/registry.h"

namespace klib::test {
namespace {

// File-level state, because the module entries are plain function pointers with nowhere to keep
// data of their own. SetUp empties it before each test.
std::vector<plat::ModuleWord> gNotices;
// Read when Start runs, not when the entry table is built, so a test can change the answer before
// the module is first loaded.
plat::ModuleWord gStartAnswer = 1;

// Keeps only the first word, the notice code. The answer 7 differs from the 1 that a notice gets
// when no module handles it, so a test can tell which of the two happened.
plat::ModuleWord Notify(std::span<const plat::ModuleWord> arguments) {
    gNotices.push_back(arguments[0]);
    return 7;
}
plat::ModuleWord Start(std::span<const plat::ModuleWord>) { return gStartAnswer; }

constexpr plat::ModuleEntry kEntries[] = {{"#1", 1, &Notify}, {"#3", 0, &Start}};
constexpr plat::ModuleEntry kWithoutNotify[] = {{"#3", 0, &Start}};

constexpr const char16_t* kSwitchKey = u"SOFTWARE\\VizaRidire\\KELTOHOME\\1.0\\USER\\SYSTEM\\PRELD_ON_KELTOLIB";

class PreloadLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = plat::InstallRegistry(&registry_);
        StoreHostEdition(host_edition::kHome);
        // A refusal to load is remembered between calls, so without this reset one test's failed
        // load would switch the library off for the tests after it.
        ResetPreloadLibrary();
        gNotices.clear();
        gStartAnswer = 1;
    }
    void TearDown() override {
        // The library lets go of the module before its table entry is removed, and the earlier
        // registry goes back before registry_ is destroyed, so no pointer to a dead registry stays
        // installed.
        ResetPreloadLibrary();
        static_cast<void>(plat::TheModuleTable().Unregister(kPreloadModuleName));
        plat::InstallRegistry(previous_);
    }
    void Register(std::span<const plat::ModuleEntry> entries) {
        // A failed ASSERT here ends only this helper; the calling test runs on.
        ASSERT_TRUE(plat::TheModuleTable().Register({kPreloadModuleName, entries}));
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
};

TEST_F(PreloadLibraryTest, NoticesReachTheModuleWhileItIsHeld) {
    Register(kEntries);
    ASSERT_TRUE(LoadPreloadLibrary());
    EXPECT_EQ(SendPreloadNotice(preload_notice::kLibraryMade), 7u);
    // The explicit load and the notice share one use of the module: the count is 1 after both and
    // a single release brings it to 0.
    EXPECT_EQ(plat::TheModuleTable().LoadCount(kPreloadModuleName), 1u);
    ReleasePreloadLibrary(false);
    EXPECT_EQ(plat::TheModuleTable().LoadCount(kPreloadModuleName), 0u);
    EXPECT_EQ(gNotices, std::vector<plat::ModuleWord>{0x34});
}

TEST_F(PreloadLibraryTest, AStartAnswerOfZeroMakesEveryNoticeAnswerOne) {
    gStartAnswer = 0;
    Register(kEntries);
    // No load comes first, so the notice itself loads the module. Notify still runs and records
    // 0x36, but its 7 is replaced by 1.
    EXPECT_EQ(SendPreloadNotice(preload_notice::kFirstWindow), 1u);
    EXPECT_EQ(gNotices, std::vector<plat::ModuleWord>{0x36});
}

TEST_F(PreloadLibraryTest, MissingModuleOrEntryCostsOnlyTheNotices) {
    EXPECT_EQ(SendPreloadNotice(preload_notice::kLibraryMade), 1u);  // not registered: tried again later
    Register(kWithoutNotify);
    // The module is found but lacks entry #1, so the load is undone and the count is back at 0.
    // Registering a complete table afterwards does not help, because the refusal is kept until a
    // reset.
    EXPECT_FALSE(LoadPreloadLibrary());
    EXPECT_EQ(plat::TheModuleTable().LoadCount(kPreloadModuleName), 0u);
    static_cast<void>(plat::TheModuleTable().Unregister(kPreloadModuleName));
    Register(kEntries);
    EXPECT_FALSE(LoadPreloadLibrary());  // switched off for good
    EXPECT_TRUE(gNotices.empty());
}

TEST_F(PreloadLibraryTest, TheRegistrySwitchesItOffInAnyCaseOnlyWhenReadable) {
    Register(kEntries);
    struct Case {
        const char16_t* value;
        bool loads;
    };
    for (const Case& c : {Case{u"off", false}, Case{u"On", true}, Case{u"OFF      ", true}}) {
        // Without this reset the first case, "off", would keep the library switched off for the
        // two cases that expect it to load.
        ResetPreloadLibrary();
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kSwitchKey, u"", plat::RegistryValue::String(c.value)),
                  plat::RegStatus::Success);
        // Prints the first character's code on failure: 111 for "off", but 79 for both "On" and
        // the padded "OFF".
        EXPECT_EQ(LoadPreloadLibrary(), c.loads) << static_cast<int>(c.value[0]);
    }
}

}  // namespace
}  // namespace klib::test
