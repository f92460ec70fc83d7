// Dialog data over the host's Registry object and ARRAYSRCOR: kept values in the edition's or
// the internet dialogs' keys, run-only values in the cache only, merges, non-arrays emptied.
#include <gtest/gtest.h>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "host/objects/host_objects.h"
#include "library/frame/host_edition.h"
#include "library/startup/dialog_data.h"
#include "platform/registry/registry.h"

namespace khost::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Turns a slot that is not yet an array into one, dropping what it held, and returns the slot at
// the position. Because it returns a reference, calls nest: Put(Put(data, 2), 1) reaches item 1 of
// the array at position 2.
CMacroValue& Put(CMacroValue& array, int32_t position) {
    if (array.GetType() != kelto::macro_type::kArray) array.MakeArray();
    return array.GetArray()->Slot(MacroArray::Key{position});
}

void SetText(CMacroValue& slot, const char16_t* text) {
    kelto::CMacroString holder;
    holder.AssignWide(text);
    slot.SetString(holder);
    // The holder ends with this function, so the slot has to own its text before the return.
    slot.TakeOwnership();
}

// A dialog-data array: the name, and kept and run-only values of one long each (0: left out).
void MakeData(CMacroValue& data, const char16_t* name, int32_t kept, int32_t runOnly) {
    // Data is reused between saves, so old positions must go first. With "Find", 7 and 9 the
    // result is the name at 1, an array holding 7 at 2 and one holding 9 at 3; with 8 and 0 there
    // is no position 3 at all.
    data.Clear();
    SetText(Put(data, 1), name);
    if (kept) Put(Put(data, 2), 1).SetLong(kept);
    if (runOnly) Put(Put(data, 3), 1).SetLong(runOnly);
}

// Gives 0 for a missing position, a position that is not an array, or an empty array, matching the
// 0 that MakeData takes as left out.
int32_t FirstOf(const CMacroValue& data, int32_t position) {
    const CMacroValue* values = data.GetArray()->Find(MacroArray::Key{position});
    if (!values || values->GetType() != kelto::macro_type::kArray) return 0;
    const CMacroValue* first = values->GetArray()->Find(MacroArray::Key{1});
    return first ? first->ToLong() : 0;
}

// Gives each test an empty registry of its own. The dialog data store and the host edition are
// shared beyond the fixture, so the destructor resets both, and it puts the previous registry back
// before registry_ is destroyed.
class DialogDataTest : public ::testing::Test {
protected:
    DialogDataTest() { previous_ = plat::InstallRegistry(&registry_); }
    ~DialogDataTest() override {
        klib::ClearDialogDataStore();
        klib::StoreHostEdition(klib::host_edition::kHome);
        plat::InstallRegistry(previous_);
    }

    // Asks the registry directly and not through a load, which could be answered from the cache.
    bool Stored(std::u16string_view key, std::u16string_view name) {
        plat::RegistryValue value;
        return registry_.QueryValue(plat::RegistryRoot::CurrentUser, key, name, value) == plat::RegStatus::Success;
    }

    // The dialog's data as a load fills it into `target`.
    static const CMacroValue& Loaded(const char16_t* name, klib::DialogKeys keys, CMacroValue& target) {
        // The request carries only the name, and target starts as a copy of it, so any value found
        // at position 2 or 3 afterwards came from the load.
        CMacroValue data;
        MakeData(data, name, 0, 0);
        target.Clear();
        target.Copy(data);
        klib::LoadDialogData(data, target, keys);
        return target;
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    const HostObjects objects_;
};

TEST_F(DialogDataTest, SavedValuesReturnAndOnlyKeptOnesReachTheRegistry) {
    CMacroValue loaded;
    EXPECT_EQ(FirstOf(Loaded(u"Find", klib::DialogKeys::kProfile, loaded), 3), 0);  // never saved: unchanged
    CMacroValue data;
    MakeData(data, u"Find", 7, 9);
    klib::SaveDialogData(data, klib::DialogKeys::kProfile);
    // The value's name in the registry is its position in the kept array, here 1.
    EXPECT_TRUE(Stored(u"SOFTWARE\\VizaRidire\\KELTOHOME\\1.0\\USER\\Dialog\\Find", u"1"));
    Loaded(u"Find", klib::DialogKeys::kProfile, loaded);
    EXPECT_EQ(FirstOf(loaded, 2), 7);
    EXPECT_EQ(FirstOf(loaded, 3), 9);

    // A save without run-only values keeps the earlier ones.
    MakeData(data, u"Find", 8, 0);
    // This data has no position 3, which leaves the cached 9 alone, while the kept 7 is replaced
    // by 8.
    klib::SaveDialogData(data, klib::DialogKeys::kProfile);
    Loaded(u"Find", klib::DialogKeys::kProfile, loaded);
    EXPECT_EQ(FirstOf(loaded, 2), 8);
    EXPECT_EQ(FirstOf(loaded, 3), 9);
}

TEST_F(DialogDataTest, InternetDialogsUseTheCommonKeyInEveryEdition) {
    // With an edition other than home, the profile key moves to that edition's path, while the
    // internet key stays the same.
    klib::StoreHostEdition(klib::host_edition::kSchoolUpper);
    CMacroValue data;
    MakeData(data, u"Proxy", 3, 0);
    klib::SaveDialogData(data, klib::DialogKeys::kInternet);
    EXPECT_TRUE(Stored(u"SOFTWARE\\VizaRidire\\COMMON\\INET\\Proxy", u"1"));
    MakeData(data, u"Page", 4, 0);
    klib::SaveDialogData(data, klib::DialogKeys::kProfile);
    EXPECT_TRUE(Stored(u"SOFTWARE\\VizaRidire\\GLIMT\\1.0\\USER\\USERSH\\Dialog\\Page", u"1"));
}

TEST_F(DialogDataTest, NonArrayIsEmptiedAndKeepsNothing) {
    CMacroValue data;
    data.SetLong(5);
    // The save changes its argument: the long 5 comes back as an empty value instead of raising an
    // error.
    klib::SaveDialogData(data, klib::DialogKeys::kProfile);
    EXPECT_EQ(data.GetType(), kelto::macro_type::kEmpty);
}

}  // namespace
}  // namespace khost::test
