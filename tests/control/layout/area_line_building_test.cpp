// Building the lines of a document's body text through its area context, with the real
// measurement and breaking rules.

#include <gtest/gtest.h>

#include <vector>

#include "control/areas/body_area_contexts.h"
#include "control/document/document_model.h"
#include "control/layout/area_line_context.h"
#include "control/layout/area_measure_context.h"
#include "control/layout/font_line_measure.h"
#include "control/layout/japanese_break_rules.h"
#include "control/layout/line_table.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_store.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"

namespace vlk {
namespace {

// The body text of a fresh document, laid out with the real measurement and breaking rules.
class AreaLineBuilding : public ::testing::Test {
protected:
    AreaLineBuilding() {
        EXPECT_TRUE(modelOpen);
        EXPECT_EQ(body.Open(), 1);
    }

    // Inserts the text and binds the line table to the body's contexts.
    void SetUpText(const std::u16string& text) {
        ASSERT_EQ(body.GetTextStore()->InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
        ASSERT_EQ(table.Reset(0), 1);
        table.BindText(body.GetTextStore(), body.GetFieldAccess());
        ASSERT_TRUE(measureContext.LocalFormatAt(0, *table.CharFormat));
        table.CharFormat->UseForAll = 1;
        table.BindBuilding(&lineContext, &measure, &rules);
    }

    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuringService{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuringService};
    CDocumentModel model;
    const bool modelOpen = model.Open(nullptr) == 1;  // the contexts below read its font table
    CBodyAreaContext body{model, AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}};
    CALineTable table{nullptr, nullptr};
    CAreaMeasureContext measureContext{table, body, *model.GetFontTable(), MeasureSettings{}};
    CMeasuringDevice devices;
    CFontLineMeasure measure{measureContext, devices};
    CJapaneseBreakRules rules;
    CAreaLineContext lineContext{body};
};

TEST_F(AreaLineBuilding, BodyTextBreaksIntoLinesOfTheAreasLength) {
    std::u16string text;
    for (int32_t i = 0; i < 300; ++i) text.push_back(static_cast<char16_t>(u'亜' + i % 50));
    text.insert(120, u"\n");
    SetUpText(text);

    std::vector<int32_t> starts;
    table.GetLine(0)->Flags |= line_flag::kParagraphStart | line_flag::kBoxStart;
    for (int32_t i = 0; i < 1000; ++i) {
        CALayoutLine& line = *table.GetLine(i);
        starts.push_back(line.StartPos());
        if (line.StartPos() > table.TextEnd()) break;
        const int32_t next = table.BuildLine(i);
        ASSERT_GT(next, line.StartPos()) << i;
        // Full-width characters may protrude past the limit by at most the last one.
        EXPECT_LT(line.UsedWidth, line.Segments[0].Right + line.Pitch + kLayoutTolerance) << i;
        EXPECT_EQ(line.StdHeight, body.GetCharHeight());
        const bool endsParagraph = (line.Segments[0].Flags & segment_flag::kEndsParagraph) != 0;
        CALayoutLine* following = table.GetOrAppendNextLine(i);
        following->Segments.front().StartPos = next;
        following->Flags = endsParagraph ? line_flag::kParagraphStart : 0;
    }
    ASSERT_GE(starts.size(), 4u);
    EXPECT_EQ(starts.back(), static_cast<int32_t>(text.size()) + 1);
    // Full lines of the first paragraph all hold the same number of characters, and the
    // paragraph break starts a new line.
    const int32_t perLine = starts[1] - starts[0];
    EXPECT_GT(perLine, 1);
    EXPECT_EQ(starts[2] - starts[1], perLine);
    EXPECT_NE(std::find(starts.begin(), starts.end(), 121), starts.end());
}

TEST_F(AreaLineBuilding, AParagraphsFirstLineStartsAtTheHeadIndentPlusItsShift) {
    CDocPageLayout layout = model.GetStyleSheet()->DocPageLayout();
    layout.Body.AreaFlag24 = 0;  // indents in half pitches: head 2, head shift base 6
    layout.Body.AreaValues28[0] = 2;
    layout.Body.AreaValues28[2] = 6;
    body.SetDocPageLayout(layout);
    SetUpText(std::u16string(200, u'亜'));

    CALayoutLine& first = *table.GetLine(0);
    first.Flags |= line_flag::kParagraphStart | line_flag::kBoxStart;
    const int32_t next = table.BuildLine(0);
    ASSERT_GT(next, 0);
    CALayoutLine& second = *table.GetOrAppendNextLine(0);
    second.Segments.front().StartPos = next;
    second.Flags = 0;
    ASSERT_GT(table.BuildLine(1), next);

    const int32_t halfPitch = body.GetHalfPitch();
    ASSERT_GT(halfPitch, 0);
    EXPECT_EQ(table.GetLine(0)->Segments[0].Left, 6 * halfPitch);
    EXPECT_EQ(table.GetLine(1)->Segments[0].Left, 2 * halfPitch);
}

}  // namespace
}  // namespace vlk
