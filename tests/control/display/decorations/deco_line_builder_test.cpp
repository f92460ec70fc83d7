// The item view of a laid-out line: its characters with their resolved decorations, colours and
// border sides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/display/decorations/deco_item.h"
#include "control/display/decorations/deco_line_builder.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/layout_interface.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "tests/control/layout/pages/layout_walk_visit.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using DecoLineBuilder = LineFlowFixture;

// The item view of the document's first line.
CDecoLine FirstLine(FlowDocument& document) {
    // Stays as default-constructed if no line yields items; the EXPECT below then fails, and the
    // caller's own asserts stop the test.
    CDecoLine line;
    bool built = false;
    const std::unique_ptr<CALayoutInterface> walk = document.manager->CreateInterface(0, 0);
    VisitChildren(*walk, [&](CALayoutCommonInterface& unit) {
        // The visitor returns nothing and so cannot end the walk: once a line is built, this check
        // turns the remaining units away.
        if (built || unit.Level() != walk_level::kLine) return;
        CALineItemArray* items = unit.LoadLineItems(0);
        // A line without items leaves built false, so the next line that has some is taken
        // instead.
        if (items == nullptr) return;
        BuildDecoLine(*items, line);
        built = true;
    });
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(built);
    return line;
}

TEST_F(DecoLineBuilder, CharactersCarryTheirDecorationsAndBorderSides) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    const std::u16string text = u"あいうえお\n";
    ASSERT_TRUE(document.SetText(text));
    // Characters 1 to 3 are boxed and underlined in red.
    std::vector<CTextAttrRecord> records(3, CTextAttrRecord::Blank());
    for (CTextAttrRecord& record : records) {
        record.SetCharBorder(1);
        record.SetUnderLine(2);
        record.DecoColor = 0x0000FF;
    }
    // Position 1 and count 3 cover い, う and え; the result is the number of characters set, so
    // anything but 3 would mean a partial change.
    ASSERT_EQ(document.body->SetCharAttrs(1, 3, records.data()), 3);

    const CDecoLine line = FirstLine(document);
    ASSERT_TRUE(line.hasAttributes);
    // At least five, since the text also holds a line end that may have its own item; only indexes
    // 0 to 4 are read below.
    ASSERT_GE(line.items.size(), 5u);
    struct Expected {
        int32_t border;
        int32_t underline;
        uint32_t sides;
    };
    // Kind 1 border and kind 2 underline on items 1 to 3. The run's first item has side bit 0x1,
    // its last 0x10000 and the middle one neither, so the three share one box instead of having
    // one each.
    const Expected expected[] = {{0, 0, 0}, {1, 2, 0x1}, {1, 2, 0}, {1, 2, 0x10000}, {0, 0, 0}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const CDecoItem& item = line.items[i];
        EXPECT_EQ(item.pos, static_cast<int32_t>(i));
        EXPECT_EQ(item.code, text[i]);
        EXPECT_EQ(item.charType, deco_type::kPlain);
        const CCharAttributes* attributes = line.AttributesOf(item);
        ASSERT_NE(attributes, nullptr);
        EXPECT_EQ(attributes->borderKind, expected[i].border);
        EXPECT_EQ(attributes->underlineKind, expected[i].underline);
        EXPECT_EQ(item.borderSides, expected[i].sides);
        // Colour is compared only on the bordered items, as the other two were given none.
        if (expected[i].border != 0) EXPECT_EQ(attributes->lineColour, 0x0000FFu);
        EXPECT_GT(attributes->height, 0);
        EXPECT_EQ(attributes->width, attributes->height);  // no horizontal ratio
    }
    // The items follow each other along the line.
    EXPECT_LT(line.items[0].x, line.items[1].x);
}

}  // namespace
}  // namespace vlk::testing
