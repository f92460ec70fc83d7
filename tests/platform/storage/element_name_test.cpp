/*
 * Checks which names an element may carry and that the keys used to compare names ignore case.
 */
#include "platform/storage/element_name.h"

#include <gtest/gtest.h>

namespace {

using plat::ElementNameKey;
using plat::IsValidElementName;

TEST(ElementName, ValidityFollowsCompoundFileLimits) {
    struct Case {
        std::u16string name;
        bool valid;
    };
    // The name with a null inside is built with an explicit length of 3; from the bare literal the
    // string would end at the null and be the valid name "a".
    const Case cases[] = {
        {u"DocumentText", true},
        {u"\x05SummaryInformation", true},
        {u"\x03" u"ElementInfo", true},
        {u"文書", true},
        {std::u16string(31, u'a'), true},
        {std::u16string(32, u'a'), false},
        {u"", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"a:b", false},
        {u"a!b", false},
        {std::u16string(u"a\0b", 3), false},
        {u"\xD83D\xDE00", true},   // a surrogate pair
        {u"a\xD83D", false},       // a lone high surrogate
        {u"\xDE00" u"a", false},   // a lone low surrogate
    };
    // A failure prints the name's length in units, as the UTF-16 text itself may not be printable.
    for (const Case& c : cases) EXPECT_EQ(IsValidElementName(c.name), c.valid) << c.name.size();
}

TEST(ElementName, KeysIgnoreCase) {
    EXPECT_EQ(ElementNameKey(u"Embedding 1"), ElementNameKey(u"EMBEDDING 1"));
    // Case folding has to reach beyond ASCII: U+00E0 and U+00C0 share a key.
    EXPECT_EQ(ElementNameKey(u"àb"), ElementNameKey(u"ÀB"));
    EXPECT_NE(ElementNameKey(u"a"), ElementNameKey(u"b"));
}

}  // namespace
