// Start-up's application variables and sounds: the dialog-data seed's shape, and PLAYSOUND over
// the host's Registry by edition and setting (the sound stand-in records what was asked).
#include <gtest/gtest.h>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "host/objects/host_objects.h"
#include "library/frame/host_edition.h"
#include "library/startup/app_variables.h"
#include "library/startup/startup_sounds.h"
#include "platform/modules/wave_sounds.h"
#include "platform/registry/registry.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// Gives nullptr both for a value that is no array and, as the tests rely on, for an absent key, so
// a wrong shape shows up as a null pointer instead of a call on a missing array.
const CMacroValue* At(const CMacroValue& array, MacroArray::Key key) {
    return array.GetType() == kelto::macro_type::kArray ? array.GetArray()->Find(key) : nullptr;
}

// Each entry looked at here is itself an array: key 1 holds a flag and key 2, where there is one,
// the start values. The count of 266 has to change with any entry added to or taken from the seed.
TEST(DialogDataSeedTest, EntriesFlagsAndStartValues) {
    CMacroValue seed;
    klib::BuildDialogDataSeed(seed);
    EXPECT_EQ(seed.GetArray()->Count(), 266u);
    for (const char16_t* name : {u"文字飾りtop", u"文段02", u"文段05", u"MAC_VIEW"}) {
        const CMacroValue* entry = At(seed, MacroArray::Key{std::u16string(name)});
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(At(*entry, MacroArray::Key{1})->ToBool());
        // No key 2 at all, which differs from the ZovePage entry below, where a key is present but
        // holds an empty value.
        EXPECT_EQ(At(*entry, MacroArray::Key{2}), nullptr);
    }
    const CMacroValue& visits = *At(*At(seed, MacroArray::Key{u"VisitRecord"}), MacroArray::Key{2});
    EXPECT_EQ(At(visits, MacroArray::Key{u"Doc"})->ToLong(), 200);
    EXPECT_EQ(At(visits, MacroArray::Key{u"URL"})->ToLong(), 250);

    const CMacroValue& paste = *At(*At(seed, MacroArray::Key{u"形式選択貼付"}), MacroArray::Key{2});
    EXPECT_EQ(At(paste, MacroArray::Key{3})->GetType(), kelto::macro_type::kString);
    EXPECT_EQ(At(paste, MacroArray::Key{7})->ToLong(), 504);
    const CMacroValue& browse = *At(*At(seed, MacroArray::Key{u"Visualst"}), MacroArray::Key{2});
    kelto::CMacroString pattern;
    At(browse, MacroArray::Key{2})->ToString(pattern);
    EXPECT_EQ(std::u16string(pattern.View()), u"*.*");
    const CMacroValue& zovePage = *At(*At(seed, MacroArray::Key{u"File選択_ZovePage"}), MacroArray::Key{2});
    EXPECT_EQ(At(zovePage, MacroArray::Key{1})->GetType(), kelto::macro_type::kEmpty);
    EXPECT_EQ(At(*At(seed, MacroArray::Key{u"Sys設定"}), MacroArray::Key{2})->GetArray()->Count(), 3u);
}

class PlaySoundTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so objects_ already exists when the registry is
    // installed.
    PlaySoundTest() {
        previous_ = plat::InstallRegistry(&registry_);
        plat::ClearPlayedWaveRequests();
    }
    ~PlaySoundTest() override {
        // The edition outlives the fixture, and one test changes it; putting the home edition back
        // keeps later tests from starting under another one.
        klib::StoreHostEdition(klib::host_edition::kHome);
        plat::ClearPlayedWaveRequests();
        // Runs before the members are destroyed, so registry_ is no longer the installed one when
        // it goes.
        plat::InstallRegistry(previous_);
    }

    // Takes a whole RegistryValue, not a number, so that a test can store the setting under the
    // same name with a different type.
    void SetSound(plat::RegistryValue value) {
        static_cast<void>(registry_.SetValue(plat::RegistryRoot::CurrentUser, u"SOFTWARE\\VizaRidire\\Keltohome\\1.0\\User\\System\\State",
                           u"Sound", std::move(value)));
    }

    static bool Play(int32_t number, bool wait, bool loop) {
        kelto::CMacroArgs args(3);
        // The argument list is filled from pointers, so the three specs are named locals that live
        // until the procedure has returned. Their order is number, wait, loop.
        const CMacroArgSpec first = CMacroArgSpec().SetLong(number);
        const CMacroArgSpec second = CMacroArgSpec().SetBool(wait);
        const CMacroArgSpec third = CMacroArgSpec().SetBool(loop);
        const CMacroArgSpec* specs[] = {&first, &second, &third};
        args.SetFromSpecs(specs);
        CMacroValue result;
        klib::PlaySoundProcedure(args, result);
        return result.ToBool();
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    const HostObjects objects_;
};

TEST_F(PlaySoundTest, PlaysOnlyWhenTheHomeEditionsSettingIsOn) {
    EXPECT_FALSE(Play(1, false, false));  // no setting: off
    SetSound(plat::RegistryValue::String(u"1"));
    EXPECT_FALSE(Play(1, false, false));  // unreadable setting: off
    SetSound(plat::RegistryValue::Dword(1));
    EXPECT_TRUE(Play(3, true, false));
    EXPECT_TRUE(Play(4, false, true));
    // With the setting on, 0 and 5 are refused while 3 and 4 play, which pins both ends of the
    // number range.
    EXPECT_FALSE(Play(0, false, false));
    EXPECT_FALSE(Play(5, false, false));
    // The setting is still the number 1 here, so this refusal can come only from the edition.
    klib::StoreHostEdition(klib::host_edition::kSchoolLower);
    EXPECT_FALSE(Play(1, false, false));

    // Seven calls were made and two gave True. Exactly two requests means that a refused call
    // leaves no trace; the size is asserted first because the lines below index into the list.
    const std::vector<plat::WaveRequest> played = plat::PlayedWaveRequests();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].resource, "IDW_COMI");
    EXPECT_TRUE(played[0].wait);
    EXPECT_EQ(played[1].resource, "IDW_END2");
    EXPECT_TRUE(played[1].loop);
}

}  // namespace
}  // namespace khost::test
