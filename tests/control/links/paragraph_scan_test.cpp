// Paragraph ends in a text store, with breaks and in-text items on the way.
#include "control/links/paragraph_scan.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "control/textstore/attr_block.h"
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

TEST(ParagraphScanTest, TheFirstUnitOfAParagraphInPlainText) {
    test::TestDocument document;
    CTextStore& body = document.Body();
    test::Append(body, u"ab\ncd\n\nef");
    struct Case {
        int32_t pos;
        int32_t start;
    };
    const Case cases[] = {
        {1, 0}, {2, 0}, {4, 3}, {5, 3},  // the break belongs to the paragraph it ends
        {6, 6},                          // an empty paragraph
        {8, 7}, {9, 7}, {99, 7},         // the end-of-text unit, and a position beyond the text
        {0, 0}, {-3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(ParagraphStart(c.pos, body), c.start);
    }
}

TEST(ParagraphScanTest, PageBreaksWhenWalkingBack) {
    test::TestDocument document;
    CTextStore& body = document.Body();
    test::Append(body, u"ab\x0e" u"cd\n\x0e" u"e");
    EXPECT_EQ(ParagraphStart(7, body), 3);  // the second page break ends the walk
    test::TestDocument withCode48;
    CTextStore& other = withCode48.Body();
    test::Append(other, u"ab\ncd");
    EXPECT_EQ(ParagraphStart(4, other), 3);
    ASSERT_EQ(CCode48Item(&other).Insert(3, 1, 2, 3, 0, 0, nullptr, nullptr), 12);
    EXPECT_EQ(ParagraphStart(16, other), 0);  // a code-48 item counts as a page break
}

TEST(ParagraphScanTest, FieldsAreSteppedOverAndAttributeBlocksStartParagraphs) {
    {
        test::TestDocument document;
        CTextStore& body = document.Body();
        test::Append(body, u"ab\ncd");
        int32_t length = 0;
        ASSERT_EQ(CFieldItem(&body).Create(4, 0, 0, 0, 0, nullptr, nullptr, length), 1);
        EXPECT_EQ(ParagraphStart(16, body), 3);
        CAttrBlock block(&body);
        ASSERT_EQ(block.Create(1, length), 1);  // a0 [block 1-10] b11 \n12 ...
        EXPECT_EQ(ParagraphStart(11, body), 1);
    }
    // a block right after a field: the field's flags say whether the paragraph starts there
    struct Case {
        uint32_t flags;
        int32_t start;
    };
    for (const Case& c : {Case{4, 2}, Case{6, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.flags);
        test::TestDocument document;
        CTextStore& body = document.Body();
        test::Append(body, u"abcd");
        int32_t length = 0;
        ASSERT_EQ(CFieldItem(&body).Create(2, 0, c.flags, 0, 0, nullptr, nullptr, length), 1);
        CAttrBlock block(&body);
        ASSERT_EQ(block.Create(14, length), 1);
        EXPECT_EQ(ParagraphStart(25, body), c.start);
    }
}

}  // namespace paragraph_scan_test
}  // namespace vlk
