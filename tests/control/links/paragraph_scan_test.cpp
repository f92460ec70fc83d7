// Paragraph ends in a text store, with breaks and in-text items on the way.
#include "control/links/paragraph_scan.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "control/textstore/code48_item.h"
#include "control/textstore/field_item.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace paragraph_scan_test {

TEST(ParagraphScanTest, TheUnitThatEndsAParagraph) {
    test::TestDocument document;
    CTextStore& body = document.Body();
    test::Append(body, u"ab\ncd\rf\vg\fh\x0e" u"jk");
    const int32_t count = body.GetCount();
    ASSERT_EQ(count, 15);
    struct Case {
        int32_t pos;
        int32_t limit;
        bool inclusive;
        int32_t end;
    };
    const Case cases[] = {
        {0, count, false, 2},  {2, count, false, 2},  {3, count, false, 5},   {6, count, false, 7},
        {8, count, false, 9},  {10, count, false, 11}, {12, count, false, 13}, {12, count, true, 14},
        {0, 2, false, 1},       // the limit comes first
        {0, 99, false, 2},      // a limit beyond the text is the text's end
        {-5, count, false, 2},  // a position before the text starts at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(ParagraphEnd(c.pos, c.limit, body, c.inclusive), c.end);
    }
}

TEST(ParagraphScanTest, ItemsAreSteppedOverAndACode48ItemMakesLineFeedsPlain) {
    test::TestDocument document;
    CTextStore& body = document.Body();
    test::Append(body, u"a\nb\vc");
    CCode48Item code48(&body);
    ASSERT_EQ(code48.Insert(0, 1, 2, 3, 0, 0, nullptr, nullptr), 12);
    EXPECT_EQ(ParagraphEnd(0, body.GetCount(), body, false), 15);  // the line feed at 13 is plain
    EXPECT_EQ(ParagraphEnd(12, body.GetCount(), body, false), 13);
}

TEST(ParagraphScanTest, ABreakFollowedByAJoiningFieldEndsThreeUnitsLater) {
    for (const uint32_t flags : {1u << 18, 0u}) {
        SCOPED_TRACE(flags);
        test::TestDocument document;
        CTextStore& body = document.Body();
        test::Append(body, u"ab\rcd");
        CFieldItem field(&body);
        int32_t length = 0;
        ASSERT_EQ(field.Create(3, 0, flags, 0, 0, nullptr, nullptr, length), 1);
        const int32_t expected = flags != 0 ? 5 : 2;
        EXPECT_EQ(ParagraphEnd(0, body.GetCount(), body, false), expected);
        EXPECT_EQ(ParagraphEnd(0, 14, body, false), 2);  // 12 units on must lie before the limit
    }
}

}  // namespace paragraph_scan_test
}  // namespace vlk
