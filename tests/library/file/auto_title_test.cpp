// The automatic title's stripping of spaces and tabs.
#include <gtest/gtest.h>

#include "library/file/auto_title.h"

namespace klib::test {
namespace {

TEST(AutoTitleTest, SpacesAndTabsGoEverywhereInTheLine) {
    EXPECT_EQ(StripCommentSpaces(u"\u3000表\u3000題\t"), u"表題");
    EXPECT_EQ(StripCommentSpaces(u" 月次 報告\t書 "), u"月次報告書");
    EXPECT_EQ(StripCommentSpaces(u" \t\u3000 "), u"");
    EXPECT_EQ(StripCommentSpaces(u"\u00A0x"), u"\u00A0x");  // other spaces stay
}

}  // namespace
}  // namespace klib::test
