/*
 * Checks typed reads through CRegistryKey and writes through the profile functions, both against a
 * plat::Registry that lives in the fixture. SetUp installs that registry for the process and fills
 * one key below kUserProfileKey, so the code under test finds it without being handed it; TearDown
 * puts the previous one back. Set and Get go to the registry directly, which lets a test check one
 * side without relying on the other. Reads answer 1 when they give a value and 0 otherwise, and on
 * 0 the caller's variable keeps its content.
 */
#include "control/core/runtime/registry_key.h"

#include "control/core/runtime/profile_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"

namespace vlk {
namespace {

class RegistryKeyTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = plat::InstallRegistry(&registry_);
        // Creation order matters here: the reads by position count these values from 0 in the
        // order they are set. As a signed 32-bit number 0xFFFFFFFE is -2.
        Set(u"Number", plat::RegistryValue::Dword(0xFFFFFFFE));
        Set(u"Real", plat::RegistryValue::String(u"-2.75"));
        Set(u"Words", plat::RegistryValue::String(u"2.5 cm"));
        // U+FF11 is the full-width digit one, a digit to Unicode but not an ASCII one, and it must
        // not be read as a number.
        Set(u"Wide", plat::RegistryValue::String(u"\uFF11"));
        Set(u"Endless", plat::RegistryValue::String(u"inf"));
        Set(u"Bytes", plat::RegistryValue::Binary({1, 2, 3, 4}));
    }
    void TearDown() override { plat::InstallRegistry(previous_); }

    // ASSERT_EQ leaves only this helper when it fails; the failure is recorded, but the calling
    // test runs on.
    void Set(std::u16string_view name, plat::RegistryValue value, std::u16string_view key = u"Test\\Key") {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, std::u16string(kUserProfileKey) + std::u16string(key),
                                     name, std::move(value)),
                  plat::RegStatus::Success);
    }
    plat::RegistryValue Get(std::u16string_view key, std::u16string_view name) {
        plat::RegistryValue value;
        EXPECT_EQ(registry_.QueryValue(plat::RegistryRoot::CurrentUser, std::u16string(kUserProfileKey) + std::u16string(key),
                                       name, value),
                  plat::RegStatus::Success);
        return value;
    }

private:
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
};

TEST_F(RegistryKeyTest, ReadsNumbersAndRealsOfTheirOwnForm) {
    CRegistryKey key;
    ASSERT_EQ(key.Open(u"Test\\Key"), 1);
    int32_t number = 0;
    EXPECT_EQ(key.GetLong(u"Number", number), 1);
    EXPECT_EQ(number, -2);
    double real = 0;
    EXPECT_EQ(key.GetDouble(u"Real", real), 1);
    EXPECT_EQ(real, -2.75);
    EXPECT_EQ(key.GetDouble(u"Number", real), 1);
    EXPECT_EQ(real, -2.0);

    // Sentinels that no stored value equals, so a failed read that wrote to its output would show
    // at the end.
    number = 7;
    real = 7;
    for (std::u16string_view name : {u"Real", u"Bytes", u"Missing"}) EXPECT_EQ(key.GetLong(name, number), 0) << name.size();
    for (std::u16string_view name : {u"Words", u"Wide", u"Endless", u"Bytes", u"Missing"}) {
        EXPECT_EQ(key.GetDouble(name, real), 0) << name.size();
    }
    EXPECT_EQ(number, 7);
    EXPECT_EQ(real, 7);
}

TEST_F(RegistryKeyTest, ReadsStringsAndNumbersByNameAndByPosition) {
    Set(u"Count", plat::RegistryValue::String(u"-12"));
    CRegistryKey key;
    ASSERT_EQ(key.Open(u"Test\\Key"), 1);
    int32_t number = 0;
    EXPECT_EQ(key.GetLong(u"count", number), 1) << "names ignore ASCII case";
    EXPECT_EQ(number, -12);
    std::u16string text;
    EXPECT_EQ(key.GetString(u"Words", text), 1);
    EXPECT_EQ(text, u"2.5 cm");
    // GetString also takes a number and writes the DWORD as signed decimal text.
    EXPECT_EQ(key.GetString(u"Number", text), 1);
    EXPECT_EQ(text, u"-2");

    // Positions follow the order of creation: Number, Real, Words, Wide, Endless, Bytes, Count.
    EXPECT_EQ(key.GetLongAt(0, number), 1);
    EXPECT_EQ(number, -2);
    EXPECT_EQ(key.GetLongAt(6, number), 1);
    EXPECT_EQ(number, -12);
    EXPECT_EQ(key.GetStringAt(1, text), 1);
    EXPECT_EQ(text, u"-2.75");
    text = u"kept";
    number = 9;
    // 5 is Bytes, which is binary and gives neither text nor number; 7 is one past the last of the
    // seven values; 0xFFFFFFFF is the largest index the type holds.
    for (uint32_t index : {5u, 7u, 0xFFFFFFFFu}) {
        EXPECT_EQ(key.GetStringAt(index, text), 0) << index;
        EXPECT_EQ(key.GetLongAt(index, number), 0) << index;
    }
    EXPECT_EQ(text, u"kept");
    EXPECT_EQ(number, 9);
}

TEST_F(RegistryKeyTest, ReadsNothingBeforeAKeyOpensAndKeepsTheLastKeyWhenOneFails) {
    CRegistryKey key;
    int32_t number = 5;
    double real = 5;
    std::u16string text = u"kept";
    EXPECT_EQ(key.GetLong(u"Number", number), 0);
    EXPECT_EQ(key.GetDouble(u"Number", real), 0);
    EXPECT_EQ(key.GetString(u"Number", text), 0);
    EXPECT_EQ(key.GetLongAt(0, number), 0);
    EXPECT_EQ(key.Open(u"Test\\Other"), 0);
    EXPECT_EQ(key.GetLong(u"Number", number), 0);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(real, 5);
    EXPECT_EQ(text, u"kept");

    Set(u"Number", plat::RegistryValue::Dword(3), u"Test\\Second");
    ASSERT_EQ(key.Open(u"Test\\Second"), 1);
    EXPECT_EQ(key.Open(u"Test\\Other"), 0);
    EXPECT_EQ(key.GetLong(u"Number", number), 1) << "a failed open keeps the values read before";
    EXPECT_EQ(number, 3);
    // The same object is reused: a good open after the failed one replaces the 3 with the -2 of
    // the first key.
    ASSERT_EQ(key.Open(u"Test\\Key"), 1);
    EXPECT_EQ(key.GetLong(u"Number", number), 1);
    EXPECT_EQ(number, -2);
}

TEST_F(RegistryKeyTest, ProfileWritesLandBelowTheProfileKey) {
    const uint8_t bytes[] = {9, 8, 7};
    // The last backslash splits the path: Deco\Page becomes the key and Pattern the value name.
    // Top, which has no backslash, lands in the profile key itself.
    EXPECT_EQ(WriteProfileValue(u"Deco\\Page\\Pattern", bytes), 0);
    EXPECT_EQ(Get(u"Deco\\Page", u"Pattern"), plat::RegistryValue::Binary({9, 8, 7}));
    EXPECT_EQ(WriteProfileString(u"Deco\\Page\\Name", u"\u67A0"), 0);
    EXPECT_EQ(Get(u"Deco\\Page", u"Name"), plat::RegistryValue::String(u"\u67A0"));
    EXPECT_EQ(WriteProfileString(u"Top", u"t"), 0);
    EXPECT_EQ(Get(u"", u"Top"), plat::RegistryValue::String(u"t"));
    // Over the registry's limits: its error number, nothing written.
    EXPECT_EQ(WriteProfileString(u"Deco\\" + std::u16string(20000, u'n'), u"x"), 87);

    CRegistryKey key;
    ASSERT_EQ(key.Open(u"Deco\\Page"), 1);
    std::u16string text;
    EXPECT_EQ(key.GetString(u"Name", text), 1);
    EXPECT_EQ(text, u"\u67A0");
}

}  // namespace
}  // namespace vlk
