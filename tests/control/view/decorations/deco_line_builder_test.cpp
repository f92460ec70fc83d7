// The item view of a laid-out line: its characters with their resolved decorations, colours and
// border sides.

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "control/areas/text_area_context.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/layout_interface.h"
#include "control/styles/font_table.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/deco_line_builder.h"
#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/layout/pages/layout_walk_visit.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk::testing {
namespace {

using DecoLineBuilder = LineFlowFixture;

// Calls build(items) with the loaded items of each line of a paper, in drawing order.
template <class Build>
void ForEachLine(FlowDocument& document, int32_t paper, Build&& build) {
    const std::unique_ptr<CALayoutInterface> walk = document.manager->CreateInterface(paper, 0);
    ASSERT_NE(walk, nullptr);
    VisitChildren(*walk, [&](CALayoutCommonInterface& unit) {
        if (unit.Level() != walk_level::kLine) return;
        if (CALineItemArray* items = unit.LoadLineItems(0)) build(*items);
    });
}

// The item view of the document's first line.
CDecoLine FirstLine(FlowDocument& document) {
    CDecoLine line;
    bool built = false;
    ForEachLine(document, 0, [&](CALineItemArray& items) {
        if (built) return;
        BuildDecoLine(items, line);
        built = true;
    });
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
    ASSERT_EQ(document.body->SetCharAttrs(1, 3, records.data()), 3);

    const CDecoLine line = FirstLine(document);
    ASSERT_TRUE(line.hasAttributes);
    ASSERT_GE(line.items.size(), 5u);
    struct Expected {
        int32_t border;
        int32_t underline;
        uint32_t sides;
    };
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
        if (expected[i].border != 0) {
            EXPECT_EQ(attributes->lineColour, 0x0000FFu);
        }
        EXPECT_GT(attributes->height, 0);
        EXPECT_EQ(attributes->width, attributes->height);  // no horizontal ratio
    }
    // The items follow each other along the line.
    EXPECT_LT(line.items[0].x, line.items[1].x);
}

// A hyperlink field, entered or shown as a unit, in several places of its lines: each character
// takes the kind of the innermost field holding it (as the text says when asked position by
// position) and only the field's characters take the hyperlink's underline.
TEST_F(DecoLineBuilder, CharactersKnowTheFieldHoldingThemAcrossLines) {
    using item_test::FieldItem;
    using item_test::Param;
    constexpr char16_t kHyperlink = 72;
    constexpr uint32_t kEntered = 0x4000, kShownAsUnit = 0x1;
    struct Case {
        const char* name;
        uint32_t flags;
        int32_t before;   // characters before the field
        size_t inField;   // items the field holds: an entered field shows its end
    };
    const Case cases[] = {
        {"entered, mid-line", kEntered, 20, 1},
        {"entered, its end last on the first line", kEntered, 40, 1},
        {"entered, first on the second line", kEntered, 41, 1},
        {"a unit, mid-line", kShownAsUnit, 20, 0},
        {"a unit, first on the second line", kShownAsUnit, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string field = FieldItem(kHyperlink, c.flags) + Param(1, 0, Kana(30)) + Param(2, 0, Kana(30));
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(document.SetText(Kana(c.before) + field + Kana(60) + u"\n"));
        size_t inField = 0, items = 0;
        ForEachLine(document, 0, [&](CALineItemArray& loaded) {
            CTextAreaContext* area = loaded.Table->AreaContext;
            ASSERT_NE(area, nullptr);
            CDecoLine line;
            BuildDecoLine(loaded, line);
            for (const CDecoItem& item : line.items) {
                SCOPED_TRACE(item.pos);
                const uint16_t kind = area->GetEnclosingFieldKind(item.pos);
                EXPECT_EQ(item.charType, kind == 0xFFFF ? deco_type::kPlain : static_cast<int16_t>(kind));
                const CCharAttributes* attributes = line.AttributesOf(item);
                ASSERT_NE(attributes, nullptr);
                EXPECT_EQ(attributes->underlineKind != 0, item.charType == kHyperlink);
                if (item.charType == kHyperlink) ++inField;
                ++items;
            }
        });
        EXPECT_EQ(inField, c.inField);
        EXPECT_GT(items, static_cast<size_t>(c.before + 60));
    }
}

// What the area says of the position of items[k], read as the builder reads the line: nesting
// set at the line's start, then every item's position in the line's order up to it.
CCharAttributes AttributesReadAt(CTextAreaContext& area, const CALayoutLine& record,
                                 const std::vector<CDecoItem>& items, size_t k) {
    static_cast<void>(area.SetFieldNesting(record.StartPos(), record.Depth));
    for (size_t i = 0; i <= k; ++i) {
        if (items[i].pos >= 0) static_cast<void>(area.SelectPosition(items[i].pos));
    }
    const CDecorations decorations = area.GetDecorations();
    const CCharLayout layout = area.GetCharLayout();
    CCharAttributes a;
    a.patternKind = decorations.PatternNumber;
    a.densityKind = decorations.PatternDensity;
    a.underlineKind = decorations.UnderLine;
    a.strikeKind = decorations.StrikeThrough;
    a.overlineKind = decorations.UpperLine;
    a.borderKind = decorations.CharBorder;
    a.reverse = decorations.Reverse;
    a.emphasisDotKind = decorations.AsideDot;
    a.charColour = area.GetCharColor();
    a.lineColour = static_cast<plat::gfx::Colour>(decorations.DecoColor);
    a.backgroundColour = a.lineColour;
    a.height = layout.CharSize;
    a.width = layout.CharHRatio > 0 ? static_cast<int32_t>(int64_t{layout.CharSize} * layout.CharHRatio / 1000)
                                    : layout.CharSize;
    a.turnAngle = layout.RotateAngle;
    a.slantH = layout.SlantHAngle;
    a.slantV = layout.SlantVAngle;
    a.outlineKind = layout.OpenFaceEdge;
    a.outlineColour = a.charColour;
    a.shadow = area.GetShadow();
    a.shadowColour = static_cast<plat::gfx::Colour>(area.GetShadowColor());
    return a;
}

// Runs of characters of one record (plain, underlined in a colour, shadowed and larger) and a
// field among them: each character gets what the area says of its own position, with its
// item's font.
TEST_F(DecoLineBuilder, EachCharacterGetsTheAttributesOfItsPosition) {
    using item_test::FieldItem;
    using item_test::Param;
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    const std::u16string field = FieldItem(72, 0x4000) + Param(1, 0, Kana(3)) + Param(2, 0, Kana(3));
    ASSERT_TRUE(document.SetText(Kana(12) + field + Kana(12) + u"\n"));
    std::vector<CTextAttrRecord> underlined(4, CTextAttrRecord::Blank());
    for (CTextAttrRecord& record : underlined) {
        record.SetUnderLine(2);
        record.CharColor = 0x0000FF;
        record.DecoColor = 0x00FF00;
    }
    ASSERT_EQ(document.body->SetCharAttrs(2, 4, underlined.data()), 4);
    std::vector<CTextAttrRecord> shadowed(3, CTextAttrRecord::Blank());
    for (CTextAttrRecord& record : shadowed) {
        record.SetBold(true);
        record.Shadow = 1;
        record.ShadowColor = 0x808080;
        record.CharSize = 1400;
    }
    ASSERT_EQ(document.body->SetCharAttrs(6, 3, shadowed.data()), 3);
    const int32_t afterField = 12 + static_cast<int32_t>(field.size());
    ASSERT_EQ(document.body->SetCharAttrs(afterField + 2, 4, underlined.data()), 4);

    size_t compared = 0;
    ForEachLine(document, 0, [&](CALineItemArray& loaded) {
        CTextAreaContext* area = loaded.Table->AreaContext;
        const CALayoutLine* record = loaded.Table->GetLine(loaded.LoadedLine);
        ASSERT_NE(area, nullptr);
        ASSERT_NE(record, nullptr);
        CDecoLine line;
        BuildDecoLine(loaded, line);
        for (size_t k = 0; k < line.items.size(); ++k) {
            const CCharAttributes* built = line.AttributesOf(line.items[k]);
            if (built == nullptr) continue;
            SCOPED_TRACE(line.items[k].pos);
            CCharAttributes expected = AttributesReadAt(*area, *record, line.items, k);
            expected.fontKind = built->fontKind;
            ASSERT_NE(area->GetFontTable(), nullptr);
            ASSERT_TRUE(area->GetFontTable()->GetDescription(built->fontKind, expected.font));
            expected.raise = built->raise;
            EXPECT_EQ(*built, expected);
            ++compared;
        }
    });
    EXPECT_GE(compared, 24u);
}

TEST_F(DecoLineBuilder, ALineDeepInALongTextReadsNoTextBeforeIt) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(300, 40)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t lastPaper = document.manager->GetPageCount() - 1;
    ASSERT_GT(lastPaper, 0);

    size_t lines = 0;
    ForEachLine(document, lastPaper, [&](CALineItemArray& items) {
        const uint64_t before = document.body->GetElementsRead();
        CDecoLine line;
        BuildDecoLine(items, line);
        const uint64_t read = document.body->GetElementsRead() - before;
        if (line.items.empty()) return;
        ++lines;
        SCOPED_TRACE(line.items.front().pos);
        ASSERT_GT(line.items.front().pos, 8000);
        // A few elements around each character: nothing of the text before the line.
        EXPECT_LE(read, 16 * line.items.size() + 512);
    });
    EXPECT_GT(lines, 0u);
}

// A page-number field in a page element (a header or footer: line-table kinds 1 and 2) shows
// the number of the page it is drawn on: its items pass the page-number flag on, so that no
// field marker is drawn over them. In the body the field keeps its marker.
using PageNumberItems = LineBuildingTest;

TEST_F(PageNumberItems, OnlyPageElementsMarkTheirPageNumberFields) {
    constexpr uint16_t kPageNumberKind = 53;
    // Shown as a unit with parameters and a width of its own: its text's width.
    constexpr uint32_t kUnitOfItsTextsWidth = 0x1 | 0x4 | 0x8 | 0x10 | 0x1000000;
    for (const int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        SetText(u"前後");
        ASSERT_EQ(table.Reset(kind), 1);
        const char16_t data[3] = {0, 0, 0};
        const std::u16string number = u"12";
        ASSERT_GT(fields.InsertField(1, kPageNumberKind, kUnitOfItsTextsWidth, 0, data, 3, 0, 0,
                                     static_cast<int32_t>(number.size()), number.c_str(), nullptr, nullptr),
                  0);
        ASSERT_GE(LayOut().size(), 2u);
        ASSERT_EQ(table.LoadLine(0, 1, 0), 1);
        CDecoLine line;
        BuildDecoLine(*table.ItemArray, line);
        ASSERT_EQ(line.items.size(), 4u);
        for (size_t i = 0; i < line.items.size(); ++i) {
            const bool pageNumber = kind != 0 && (i == 1 || i == 2);
            EXPECT_EQ(line.items[i].flags & deco_flag::kNoStyleMark, pageNumber ? deco_flag::kNoStyleMark : 0u) << i;
        }
    }
}

}  // namespace
}  // namespace vlk::testing
