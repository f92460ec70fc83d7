// Definition-file access: the codes of project errors and the stored full-width menubar names.
#include <gtest/gtest.h>

#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"

namespace klib::test {
namespace {

namespace code = definition_file_code;

TEST(DefinitionFileAccessTest, ProjectErrorsMapToNegativeCodes) {
    struct Case {
        uint32_t errorClass;
        int32_t number;
        int expected;
    };
    const Case cases[] = {
        {123, 332, code::kProjectLimit}, {123, 1, code::kOutOfMemory}, {123, 2, code::kOtherError},
        {122, 0, code::kSharingViolation}, {120, 320, code::kFileNotFound}, {120, 321, code::kBadPath},
        {120, 1, code::kOtherError}, {118, 101, code::kMissingElement}, {118, 322, code::kMissingElement},
        {118, 5, code::kOtherError}, {121, 330, code::kProjectState}, {121, 351, code::kAccessDenied},
        {121, 1, code::kOtherError}, {125, 331, code::kProjectFormat}, {125, 1, code::kOtherError},
        {119, 320, code::kOtherError},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapProjectErrorCode(c.errorClass, c.number), c.expected) << c.errorClass << " " << c.number;
    }
}

TEST(DefinitionFileAccessTest, HalfWidthNamesBecomeTheirStoredFullWidthNames) {
    EXPECT_EQ(HanToZen(u"ﾒｲﾝﾒﾆｭｰ"), u"メインメニュー");
    // Only the part before the parenthesis, a voiced pair joined, other characters copied.
    EXPECT_EQ(HanToZen(u"ｶﾞｲﾄﾞ(&G)"), u"ガイド");
    EXPECT_EQ(HanToZen(u"Aﾊﾟ1"), u"Aパ1");
    EXPECT_EQ(HanToZen(u"(x)"), u"");
}

}  // namespace
}  // namespace klib::test
