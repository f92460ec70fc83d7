// The matching rules of text search through the system library and the host's registry: the
// defaults a key without rules gets, a setter merging into what was last read, the repair; the
// whole-key procedures they stand on.
#include <gtest/gtest.h>

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/frame/procedure_call.h"
#include "library/startup/search_rule_settings.h"
#include "platform/registry/registry.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr std::u16string_view kRulesKey = u"SOFTWARE\\VizaRidire\\Common\\DavaRule";

class SearchRulesTest : public ::testing::Test {
protected:
    // The swap happens in the body, after the members are built, so objects_ exists before the
    // test's registry becomes current. The destructor swaps back before objects_ goes.
    SearchRulesTest() { previous_ = plat::InstallRegistry(&registry_); }
    ~SearchRulesTest() override {
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    uint32_t StoredCount() {
        uint32_t count = 0;
        std::u16string name;
        plat::RegistryValue value;
        // The count doubles as the index of the next value, so when the enumeration stops it
        // equals the number of values. A key that does not exist counts 0.
        while (registry_.EnumValue(plat::RegistryRoot::CurrentUser, kRulesKey, count, name, value) ==
               plat::RegStatus::Success) {
            ++count;
        }
        return count;
    }
    // The stored rule, or -1 when the key lacks it.
    int64_t Stored(std::u16string_view name) {
        plat::RegistryValue value;
        // A value that is there but is no dword also gives -1. The result is 64 bits wide, so a
        // stored 0xFFFFFFFF would read 4294967295 and not be taken for a missing rule.
        if (registry_.QueryValue(plat::RegistryRoot::CurrentUser, kRulesKey, name, value) != plat::RegStatus::Success ||
            !value.AsDword()) {
            return -1;
        }
        return *value.AsDword();
    }
    // The assertion only leaves this helper: a failed store marks the test as failed, but the test
    // itself runs on.
    void Store(std::u16string_view name, uint32_t on) {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, kRulesKey, name, plat::RegistryValue::Dword(on)),
                  plat::RegStatus::Success);
    }
    // Needs an array, and gives -1 for a rule that is not in it.
    static int32_t RuleIn(const CMacroValue& rules, const char16_t* name) {
        const CMacroValue* rule = rules.GetArray()->Find(MacroArray::Key{std::u16string(name)});
        return rule ? rule->ToLong() : -1;
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    const HostObjects objects_;
};

TEST_F(SearchRulesTest, AKeyWithoutRulesGetsTheDefaultsAndAKeyWithRulesIsReadAsItIs) {
    ASSERT_EQ(objects_.SystemLibraryResult(), plat::S_OK);
    CMacroValue rules;
    klib::CallProcedure(u"GETREGDATAJIASRULE", &rules);
    ASSERT_EQ(rules.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(rules.GetArray()->Count(), 22u);
    // The read itself filled the empty key: the defaults are both returned and stored, and the
    // loop compares the two with the same table.
    EXPECT_EQ(StoredCount(), 22u);
    for (const klib::SearchRuleDefault& rule : klib::SearchRuleDefaults()) {
        EXPECT_EQ(RuleIn(rules, std::u16string(rule.name).c_str()), rule.on);
        EXPECT_EQ(Stored(rule.name), rule.on);
    }

    // The key emptied but for one rule: that is what there is, nothing is repaired.
    ASSERT_EQ(registry_.DeleteKey(plat::RegistryRoot::CurrentUser, kRulesKey), plat::RegStatus::Success);
    // The default of this rule is 1, so the 0 read back below shows that the stored value was
    // taken.
    Store(u"MatchCase", 0);
    klib::CallProcedure(u"GETREGDATAJIASRULE", &rules);
    EXPECT_EQ(rules.GetArray()->Count(), 1u);
    EXPECT_EQ(RuleIn(rules, u"MatchCase"), 0);
}

TEST_F(SearchRulesTest, SetMergesIntoTheRulesLastReadAndTheKeyHoldsExactlyThem) {
    CMacroValue rules;
    // This read is needed for its effect: it puts the 22 defaults in the key and leaves the set
    // that the setter merges into.
    klib::CallProcedure(u"GETREGDATAJIASRULE", &rules);
    // Written by someone else after the read: the setter does not see it.
    Store(u"Foreign", 1);
    CMacroValue changes;
    changes.MakeArray();
    changes.GetArray()->Slot(MacroArray::Key{std::u16string(u"MatchCase")}).SetLong(0);
    klib::CallProcedure(u"SETREGDATAJIASRULE", nullptr, CMacroArgSpec().SetArray(changes.GetArray()));
    // Foreign made 23 values in the key. The setter writes the 22 it read earlier with MatchCase
    // changed, so Foreign is dropped and the count is 22 again.
    EXPECT_EQ(StoredCount(), 22u);
    EXPECT_EQ(Stored(u"MatchCase"), 0);
    // Not among the changes, so its 1 comes from the rules last read.
    EXPECT_EQ(Stored(u"MatchKanaVaBa"), 1);
    EXPECT_EQ(Stored(u"Foreign"), -1);
    klib::CallProcedure(u"GETREGDATAJIASRULE", &rules);
    EXPECT_EQ(RuleIn(rules, u"MatchCase"), 0);

    // Not an array: refused, nothing written.
    EXPECT_THROW(klib::CallProcedure(u"SETREGDATAJIASRULE", nullptr, CMacroArgSpec().SetWide(u"MatchCase")),
                 kelto::CMacroException);
    EXPECT_EQ(StoredCount(), 22u);
}

TEST_F(SearchRulesTest, RepairWritesExactlyTheDefaultsToTheGivenKey) {
    Store(u"MatchCase", 0);
    Store(u"Foreign", 1);
    // The path leaves out the part up to the maker's key; it names the same key as kRulesKey.
    klib::CallProcedure(u"REPAIRREGKEYJIAS", nullptr, CMacroArgSpec().SetWide(u"\\Common\\DavaRule"));
    EXPECT_EQ(StoredCount(), 22u);
    EXPECT_EQ(Stored(u"MatchCase"), 1);
    // One default is 1 and another 0, so a repair that wrote the same number for the whole table
    // would fail.
    EXPECT_EQ(Stored(u"IgnoreSpace"), 0);
    EXPECT_EQ(Stored(u"Foreign"), -1);
}

TEST_F(SearchRulesTest, WholeKeyProceduresWriteExactlyTheDataAndReadItBack) {
    // A value that is not in the data, there to show that the write replaces the key's values and
    // does not add to them.
    Store(u"Foreign", 1);
    CMacroValue data;
    data.MakeArray();
    data.GetArray()->Slot(MacroArray::Key{std::u16string(u"MatchCase")}).SetLong(0);
    data.GetArray()->Slot(MacroArray::Key{std::u16string(u"IgnoreSpace")}).SetLong(1);
    const CMacroArgSpec path = CMacroArgSpec().SetWide(u"\\Common\\DavaRule");
    klib::CallProcedure(u"WRITEREGDATABYSPRDATA", nullptr, path, CMacroArgSpec().SetArray(data.GetArray()));
    EXPECT_EQ(StoredCount(), 2u);
    EXPECT_EQ(Stored(u"Foreign"), -1);
    CMacroValue read;
    klib::CallProcedure(u"READREGDATABYSPRDATA", &read, path, CMacroArgSpec().SetWide(u"REPAIRREGKEYJIAS"));
    ASSERT_EQ(read.GetType(), kelto::macro_type::kArray);
    // The read was given the name of the repair procedure, yet it returns the two stored values
    // and not the 22 defaults: a key that has values is left alone.
    EXPECT_EQ(read.GetArray()->Count(), 2u);
    EXPECT_EQ(RuleIn(read, u"IgnoreSpace"), 1);
    // A value that is no array cannot be a key's values: refused, the key as it was.
    EXPECT_THROW(klib::CallProcedure(u"WRITEREGDATABYSPRDATA", nullptr, path, CMacroArgSpec().SetLong(3)),
                 kelto::CMacroException);
    EXPECT_EQ(StoredCount(), 2u);
}

}  // namespace
}  // namespace khost::test
