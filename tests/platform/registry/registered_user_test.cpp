// The name a product is registered to: the installation's value when it holds one, else the
// user the process runs for.

#include "platform/registry/registered_user.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/user_name.h"
#include "platform/registry/registry.h"

namespace plat {
namespace {

constexpr std::u16string_view kKey = u"SOFTWARE\\Kelto\\8.0\\Registration";

class RegisteredUserTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = InstallRegistry(&registry_); }
    void TearDown() override { InstallRegistry(previous_); }
    void Register(RegistryValue value) {
        ASSERT_EQ(registry_.SetValue(RegistryRoot::LocalMachine, kKey, u"UserName", std::move(value)), RegStatus::Success);
    }

    Registry registry_;
    Registry* previous_ = nullptr;
};

TEST_F(RegisteredUserTest, TheInstallationsNameIsTakenAndCutBetweenWholeCharacters) {
    Register(RegistryValue::String(u"登録者"));
    EXPECT_EQ(RegisteredUserName(u"Kelto", u"8.0"), u"登録者");
    // 63 units and a surrogate pair: the pair does not fit whole into 64 units.
    Register(RegistryValue::String(std::u16string(63, u'a') + u"\xD840\xDC0B"));
    EXPECT_EQ(RegisteredUserName(u"Kelto", u"8.0"), std::u16string(63, u'a'));
}

TEST_F(RegisteredUserTest, WithoutANameOfItsOwnTheProcesssUserIsTheRegisteredOne) {
    EXPECT_EQ(RegisteredUserName(u"Kelto", u"8.0"), CurrentUserName());
    for (RegistryValue value : {RegistryValue::String(u""), RegistryValue::Dword(7)}) {
        Register(value);
        EXPECT_EQ(RegisteredUserName(u"Kelto", u"8.0"), CurrentUserName());
    }
    EXPECT_EQ(RegisteredUserName(u"Other", u"1.0"), CurrentUserName());
}

}  // namespace
}  // namespace plat
