/*
 * Checks which stored registry values can be read as integers and as reals, and what happens when
 * the key does not exist. Each test runs against a registry of its own, installed in place of the
 * current one and filled before the test body starts.
 */
#include "control/shell/runtime/registry_key.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"

namespace vlk {
namespace {

class RegistryKeyTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = plat::InstallRegistry(&registry_);
        // The same 32 bits read as a signed number are -2.
        Set(u"Number", plat::RegistryValue::Dword(0xFFFFFFFE));
        Set(u"Real", plat::RegistryValue::String(u"-2.75"));
        Set(u"Words", plat::RegistryValue::String(u"2.5 cm"));
        Set(u"Wide", plat::RegistryValue::String(u"\uFF11"));
        Set(u"Endless", plat::RegistryValue::String(u"inf"));
        Set(u"Bytes", plat::RegistryValue::Binary({1, 2, 3, 4}));
    }
    // Runs before the fixture's members are destroyed, so the installed pointer never outlives
    // registry_.
    void TearDown() override { plat::InstallRegistry(previous_); }

    void Set(std::u16string_view name, plat::RegistryValue value) {
        // Values are stored below kUserProfileKey, while the tests open just Test\Key: Open adds
        // that prefix itself.
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, std::u16string(kUserProfileKey) + u"Test\\Key",
                                     name, std::move(value)),
                  plat::RegStatus::Success);
    }

private:
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
};

TEST_F(RegistryKeyTest, ReadsNumbersAndRealsOfTheirOwnForm) {
    CRegistryKey key;
    ASSERT_EQ(key.Open(u"Test\\Key"), 1);
    int32_t number = 0;
    EXPECT_EQ(key.ReadInt(u"Number", number), 1);
    EXPECT_EQ(number, -2);
    double real = 0;
    EXPECT_EQ(key.ReadDouble(u"Real", real), 1);
    EXPECT_EQ(real, -2.75);
    EXPECT_EQ(key.ReadDouble(u"Number", real), 1);
    EXPECT_EQ(real, -2.0);

    number = 7;
    real = 7;
    for (std::u16string_view name : {u"Real", u"Bytes", u"Missing"}) EXPECT_EQ(key.ReadInt(name, number), 0) << name.size();
    // The whole text must be a finite number in ASCII digits: a trailing unit, a full-width digit
    // and inf are refused. The 7s set above show that a failed read leaves its output alone.
    for (std::u16string_view name : {u"Words", u"Wide", u"Endless", u"Bytes", u"Missing"}) {
        EXPECT_EQ(key.ReadDouble(name, real), 0) << name.size();
    }
    EXPECT_EQ(number, 7);
    EXPECT_EQ(real, 7);
}

TEST_F(RegistryKeyTest, AKeyThatIsNotThereReadsNothing) {
    CRegistryKey key;
    EXPECT_EQ(key.Open(u"Test\\Other"), 0);
    int32_t number = 5;
    EXPECT_EQ(key.ReadInt(u"Number", number), 0);
    EXPECT_EQ(number, 5);
}

}  // namespace
}  // namespace vlk
