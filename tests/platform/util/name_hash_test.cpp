#include "platform/util/name_hash.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// Files already on disk (lock files, temporaries) are found again by these names: the hash of a
// name may never change, whatever the build.
TEST(NameHashTest, GivesTheSameSixteenDigitsForANameInEveryBuild) {
    struct Case {
        std::string_view name;
        std::string_view hex;
    };
    const Case cases[] = {
        {"", "14650fb0739d0383"},
        {"a", "44bd8ad473cd9906"},
        {"\xe3\x81\x82.qkd", "24b65162c8db9bcd"},  // bytes above 0x7F count unsigned
    };
    for (const Case& c : cases) EXPECT_EQ(NameHashHex(c.name), c.hex) << c.name;
}

}  // namespace
}  // namespace plat
