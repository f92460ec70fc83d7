/*
 * Checks that the current user's name is bounded, well-formed UTF-16 and equal to the account's
 * entry in the password database.
 */
#include "platform/base/user_name.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/util/utf16_string.h"

namespace {

TEST(UserNameTest, TheAccountNameBoundedAndWellFormed) {
    const std::u16string name = plat::CurrentUserName();
    EXPECT_LE(name.size(), plat::kMaxUserNameUnits);
    EXPECT_TRUE(plat::Utf16IsWellFormed(name));
    const passwd* entry = getpwuid(getuid());
    // Compared only when an entry exists and its UTF-8 length is within the limit.
    if (entry != nullptr && entry->pw_name != nullptr && std::string_view(entry->pw_name).size() <= plat::kMaxUserNameUnits) {
        EXPECT_EQ(name, plat::Utf8ToUtf16(entry->pw_name));
    }
}

}  // namespace
