// The text a caret on an unknown tag reports: cut at the first line feed, and over 40 units its
// first 37 followed by "...".

#include <gtest/gtest.h>

#include <string>

#include "control/editing/present_style_tag.h"

namespace vlk {
namespace {

TEST(PresentStyleTagTest, TheReportedTextIsCutAtTheLineFeedAndShortenedPastFortyUnits) {
    const std::u16string fortyFive(45, u'a');
    EXPECT_EQ(UnknownTagReportText(fortyFive), std::u16string(37, u'a') + u"...");
    const std::u16string forty(40, u'b');
    EXPECT_EQ(UnknownTagReportText(forty), forty) << "40 units are shown whole";
    EXPECT_EQ(UnknownTagReportText(u"<tag>\n" + fortyFive), u"<tag>") << "only the first line";
    EXPECT_EQ(UnknownTagReportText(std::u16string(41, u'c') + u"\nrest"), std::u16string(37, u'c') + u"...");
    EXPECT_EQ(UnknownTagReportText(u""), u"");
}

}  // namespace
}  // namespace vlk
