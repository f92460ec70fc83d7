// Measuring the items of a document's body text through its area context and font table.

#include <gtest/gtest.h>

#include <vector>

#include "control/areas/body_area_contexts.h"
#include "control/document/document_model.h"
#include "control/layout/area_measure_context.h"
#include "control/layout/item_measure.h"
#include "control/layout/line_table.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_store.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"

namespace vlk {
namespace {

// Measures six characters one by one and compares them with what the area itself answers for size
// and gap, so the expectations follow the document's default style instead of fixed numbers.
TEST(AreaMeasureContextTest, BodyTextMeasuresWithTheAreaFormatAndGridSpacing) {
    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuring(fonts);
    // Both scopes are declared before the model, so they end after the model, the body and the
    // contexts have been destroyed.
    plat::ScopedFontService fontScope(fonts);
    plat::ScopedMeasuringService measuringScope(measuring);
    CDocumentModel model;
    ASSERT_EQ(model.Open(nullptr), 1);
    CBodyAreaContext body{model, AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}};
    ASSERT_EQ(body.Open(), 1);
    const std::u16string text = u"漢字ab、";
    ASSERT_EQ(body.GetTextStore()->InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
              static_cast<int32_t>(text.size()));

    CALineTable table(nullptr, nullptr);
    ASSERT_EQ(table.Reset(0), 1);
    table.BindText(body.GetTextStore(), body.GetFieldAccess());
    CAreaMeasureContext context(table, body, *model.GetFontTable(), MeasureSettings{});
    EXPECT_TRUE(context.LocalFormatAt(0, *table.CharFormat));  // plain text stands in the base format
    table.CharFormat->UseForAll = 1;
    CMeasuringDevice devices;

    const int32_t size = body.GetCharSize();
    ASSERT_GT(size, 0);
    std::vector<CALineItem> items;
    int32_t pen = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(text.size()); ++i) {
        // MeasureFillItem receives no item of its own; position, index and record reach it through
        // table.Fill, so all three are set before the call.
        table.Fill.Pos = i;
        table.Fill.ItemIndex = i;
        table.Fill.Item = table.ItemArray->RecordOfItem(i);
        // The pen gathers the returned amount and the item's full advance, so the next item is
        // measured from where this one ends.
        pen += MeasureFillItem(table, context, devices, pen) + table.Fill.Item->FullAdvance();
        // Copied at once, so the checks see the item as its own measurement left it, before later
        // items are measured.
        items.push_back(*table.Fill.Item);
    }
    const int32_t kanjiGap = body.GetCharAdvanceGap(CharShape{false, table.CharFormat->WidthScale, size, {}});
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(items[i].Width, ScaleByRatio(size, table.CharFormat->WidthScale)) << i;
        EXPECT_EQ(items[i].SpaceAfter, kanjiGap) << i;
        EXPECT_TRUE(items[i].Flags & item_flag::kFullWidth) << i;
    }
    // The letters a and b must be narrower than a kanji, but their exact width is left to the
    // measuring service.
    for (int32_t i = 2; i < 4; ++i) {
        EXPECT_TRUE(items[i].Flags & item_flag::kHalfWidth) << i;
        EXPECT_GT(items[i].Width, 0) << i;
        EXPECT_LT(items[i].Width, items[0].Width) << i;
    }
    EXPECT_EQ(items[1].Pos, 1);
    EXPECT_EQ(items[3].Code, u'b');
    // The ideographic comma goes through the punctuation squeeze: its blank half may be squeezed.
    EXPECT_EQ(items[4].SqueezeSide, 2);
    EXPECT_GT(items[4].SqueezeReserve, 0);
}

// Guards against stale answers: the context is built once, questioned, and questioned again after
// the area's layout has changed beneath it.
TEST(AreaMeasureContextTest, ParagraphAnswersFollowAFormatChangeOfTheArea) {
    CDocumentModel model;
    ASSERT_EQ(model.Open(nullptr), 1);
    CBodyAreaContext body{model, AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}};
    ASSERT_EQ(body.Open(), 1);
    CDocPageLayout layout = model.GetStyleSheet()->DocPageLayout();
    body.SetDocPageLayout(layout);
    const std::u16string text = u"漢a";
    ASSERT_EQ(body.GetTextStore()->InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
              static_cast<int32_t>(text.size()));
    CALineTable table(nullptr, nullptr);
    CAreaMeasureContext context(table, body, *model.GetFontTable(), MeasureSettings{});
    // The size and the other query values stay the same throughout, so a different gap can come
    // only from the area.
    GlyphSpacingQuery query;
    query.Size = 300;

    // Each answer is read twice so that the second comes from what the context kept.
    const auto expectAreaAnswers = [&] {
        for (int32_t round = 0; round < 2; ++round) {
            const MeasureSettings settings = context.Settings();
            EXPECT_EQ(settings.BaseCharSize, body.GetCharSize());
            EXPECT_EQ(settings.StdHeight, body.GetCharHeight());
            EXPECT_EQ(settings.WordWrapMode, body.GetWordwrap().Value);
            EXPECT_EQ(context.GlyphSpacing(query), body.GetCharAdvanceGap(CharShape{false, 1000, 300, {}}));
            for (const char16_t code : text) {
                const int16_t font = body.GetParaFontForCode(code);
                // Compares the font behind the slot rather than the slot number, because two slots
                // may hold the same font, as slots 0 and 2 do after the change below.
                EXPECT_EQ(body.GetParaCharFormat().FontIds[context.FontSlot(code)], font) << round;
            }
        }
    };
    expectAreaAnswers();
    const int32_t firstSize = body.GetCharSize();
    const int32_t firstGap = context.GlyphSpacing(query);

    layout.Body.CharSize = firstSize * 2;
    // Picks a value different from the present one whatever it is: 2 becomes 1, and anything else
    // becomes 2.
    layout.Body.Wordwrap = layout.Body.Wordwrap == 2 ? 1 : 2;
    layout.Body.FontIds[2] = layout.Body.FontIds[0];
    body.SetDocPageLayout(layout);
    // The paragraph is loaded again after the layout is set, and the doubled size is confirmed
    // before the context is questioned; otherwise the comparison could pass with the old values on
    // both sides.
    ASSERT_EQ(body.LoadParagraph(0), 1);
    ASSERT_EQ(body.GetCharSize(), firstSize * 2);
    expectAreaAnswers();
    // Comparing the context with the area would also succeed if neither had changed, so this
    // proves that the gap really moved.
    EXPECT_NE(context.GlyphSpacing(query), firstGap);
}

}  // namespace
}  // namespace vlk
