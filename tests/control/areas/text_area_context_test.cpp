/*
 * Checks how a text area context works out line length, character pitch, tab stops, columns, line
 * pitch and colour from layered settings. A value is looked for in the paragraph's own data, then
 * in its paragraph style, then in the page style in force, and last in the document page layout.
 * The fixture opens a real document model and then a body context on it. The tests change one
 * layer and compare the answers with figures worked out from the document's layout, so they do not
 * depend on the default paper. The model has to be open before a context on it is opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/areas/body_area_contexts.h"
#include "control/areas/sub_area_contexts.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

// `body` is built with a reference to `model`, so `model` has to stay declared before it: members
// are constructed in declaration order and destroyed in reverse. `doc` points into the model's
// style sheet and owns nothing.
class TextAreaContextTest : public ::testing::Test {
protected:
    // ASSERT macros cannot be used in a constructor, hence EXPECT. A failure here is recorded, but
    // the test body still runs.
    TextAreaContextTest() {
        EXPECT_EQ(model.Open(nullptr), 1);
        doc = &model.GetStyleSheet()->DocPageLayout();
        EXPECT_EQ(body.Open(), 1);
    }

    // A page style of the given paper width with the document's margins unset (they then come
    // from the document), registered under id.
    void AddPageStyle(uint16_t id, int32_t paperWidth) {
        // The reset comes before the paper size so that it cannot wipe the size out. Adding a
        // style reports success with 0, while the Open calls report it with 1. The ASSERT leaves
        // this helper, not the test that calls it.
        CPageLayoutStyle style{};
        UnsetPageLayoutStyle(style);
        style.PaperWidth = paperWidth;
        style.PaperHeight = 29700;
        ASSERT_EQ(model.GetStyleSheet()->AddPageStyle(style, u"p", nullptr, id), 0);
    }

    // Holds for horizontal text, where a line runs across the paper's width. For vertical text the
    // height and the top and bottom margins would count instead.
    int32_t DocLineLength() const { return doc->PaperWidth - doc->LeftMargin - doc->RightMargin; }

    CDocumentModel model;
    const CDocPageLayout* doc = nullptr;
    CBodyAreaContext body{model, AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}};
};

TEST_F(TextAreaContextTest, OpenMeasuresTheLineOfTheDocumentPageLayout) {
    // Preconditions of `DocLineLength()`, which takes the whole paper width less the two side
    // margins. With other defaults the comparisons below would mean nothing, so the test stops
    // here.
    ASSERT_EQ(doc->TextFlow, 0);
    ASSERT_EQ(doc->DoublePrint, 0);
    EXPECT_EQ(body.GetLineLength(), DocLineLength());
    EXPECT_EQ(body.GetPageStyleInForce(), nullptr);
    EXPECT_EQ(body.GetTextAreaSize().Width, DocLineLength());
}

TEST_F(TextAreaContextTest, UnknownPageStyleFallsBackToTheDocumentPageLayout) {
    // The return value does not tell whether the style exists: an unknown id is accepted and kept,
    // and the missing style shows as a null style in force.
    EXPECT_EQ(body.SetPageStyle(77), 1);
    EXPECT_EQ(body.GetPageStyleId(), 77);
    EXPECT_EQ(body.GetPageStyleInForce(), nullptr);
    EXPECT_EQ(body.GetLineLength(), DocLineLength());
    EXPECT_EQ(body.GetCharColor(), doc->Body.CharColor);
}

TEST_F(TextAreaContextTest, PageStyleInForceGivesPaperAndFallsBackFieldByField) {
    AddPageStyle(5, 30000);
    EXPECT_EQ(body.SetPageStyle(5), 1);
    ASSERT_NE(body.GetPageStyleInForce(), nullptr);
    // The page style leaves its margins unset: the document's apply.
    EXPECT_EQ(body.GetLineLength(), 30000 - doc->LeftMargin - doc->RightMargin);
    // Going back to 0 has to measure the line again; a length left over from the 30000 wide paper
    // would fail the last check.
    EXPECT_EQ(body.SetPageStyle(0), 1);  // 0 names no page style
    EXPECT_EQ(body.GetPageStyleInForce(), nullptr);
    EXPECT_EQ(body.GetLineLength(), DocLineLength());
}

TEST_F(TextAreaContextTest, BodyOpenPutsTheDescriptorsPageStyleInForce) {
    AddPageStyle(6, 25000);
    // The third descriptor value is the page style id, so Open alone puts style 6 in force, with
    // no call of `SetPageStyle`. The value 0xFFFF further down reads back as `kNone`.
    CBodyAreaContext withStyle(model, AreaDescriptor{AreaDescriptor::kBody, 0, 6, 0});
    ASSERT_EQ(withStyle.Open(), 1);
    EXPECT_EQ(withStyle.GetPageStyleId(), 6);
    EXPECT_EQ(withStyle.GetLineLength(), 25000 - doc->LeftMargin - doc->RightMargin);
    CBodyAreaContext none(model, AreaDescriptor{AreaDescriptor::kBody, 0, 0xFFFF, 0});
    ASSERT_EQ(none.Open(), 1);
    EXPECT_EQ(none.GetPageStyleId(), CTextAreaContext::kNone);
}

TEST_F(TextAreaContextTest, HalfPitchFollowsTheCountOrThePitch) {
    CDocPageLayout layout = *doc;
    layout.Body.ColumnType = 0;
    layout.Body.CharCount = 40;
    // The context goes on reading this very object: the changes to `layout` below take effect
    // without a second call. The local therefore has to outlive the questions put to `body`.
    body.SetDocPageLayout(layout);
    EXPECT_EQ(body.GetPitchMode(), 0);
    EXPECT_EQ(body.GetCharsPerLine(), 40);
    EXPECT_EQ(body.GetHalfPitch(), DocLineLength() / 40);

    layout.Body.CharCount = 0;  // a zero count is no fault
    EXPECT_EQ(body.GetHalfPitch(), 0);

    layout.Body.ColumnType = 1;
    // A size of 400 at 50 percent gives a character width of 200. Half of that plus the space of
    // 30 makes a half pitch of 130, with no regard to the line length.
    layout.Body.CharSize = 400;
    layout.Body.CharHRatio = 50;  // percent
    layout.Body.CharSpaceMode = 1;
    layout.Body.CharSpace = 30;
    EXPECT_EQ(body.GetPitchMode(), 1);
    EXPECT_EQ(body.GetCharWidth(), 200);
    EXPECT_EQ(body.GetHalfPitch(), 200 / 2 + 30);

    // The paragraph style overrides the document's count mode.
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    // The layout is still in pitch mode from above, so a pitch mode of 0 and a count of 20 can
    // come from the style alone.
    style.LineLengthMode = 0;
    style.LineLength = 20;
    body.ImposeParagraphStyle(style);
    EXPECT_EQ(body.GetPitchMode(), 0);
    EXPECT_EQ(body.GetHalfPitch(), DocLineLength() / 20);
}

TEST_F(TextAreaContextTest, NextTabStopCountsRelativeStopsInHalfPitches) {
    CDocPageLayout layout = *doc;
    layout.Body.ColumnType = 0;
    layout.Body.CharCount = 40;
    layout.Body.TabPosMode = 0;
    layout.Body.TabCount = 2;
    layout.Body.TabPositions[0] = 4;
    layout.Body.TabPositions[1] = 10;
    layout.Body.TabUnit = 0;
    layout.Body.TabWidth = 8;
    body.SetDocPageLayout(layout);
    const int32_t p = body.GetHalfPitch();
    // Guards the division by `8 * p` at the end of the test.
    ASSERT_GT(p, 0);
    EXPECT_EQ(body.NextTabStop(0), 4 * p);
    // The search is strict: a position lying on a stop moves on to the next one, so 4 gives 10 and
    // not 4 again. From 10 the default width takes over: 10 / 8 is 1, plus 1 is 2, which makes 16
    // half pitches.
    EXPECT_EQ(body.NextTabStop(4 * p), 10 * p);
    // Beyond the last stop: the next multiple of the default width of 8 half pitches.
    EXPECT_EQ(body.NextTabStop(10 * p), (10 * p / (8 * p) + 1) * 8 * p);
}

TEST_F(TextAreaContextTest, ColumnGapCountSharesTheLineAmongColumns) {
    CDocPageLayout layout = *doc;
    layout.Body.ColumnType = 0;
    layout.Body.CharCount = 40;
    layout.Block2CharGap = 0x7FFFFFFF;
    layout.Block3CharGap = 0x7FFFFFFF;
    layout.ColumnGaps[0] = 1000;
    body.SetDocPageLayout(layout);

    // A count that is refused returns 0 and leaves the old count standing.
    EXPECT_EQ(body.SetColumnGapCount(10), 0);
    EXPECT_EQ(body.GetColumnGapCount(), 0);
    // One gap means two columns, so the gap of 1000 is taken off the line once and the rest is
    // halved.
    ASSERT_EQ(body.SetColumnGapCount(1), 1);
    const ColumnMetrics& columns = body.GetColumnMetrics();
    EXPECT_EQ(columns.Gap, 1000);
    EXPECT_EQ(columns.Width, (DocLineLength() - 1000) / 2);
    // No paragraph gives a pitch mode: the column takes the page-level half pitch.
    EXPECT_EQ(columns.HalfPitch, DocLineLength() / 40);
    EXPECT_EQ(body.GetHalfPitch(), columns.HalfPitch);
    // With columns the count is what fits into one column at the unchanged half pitch, no longer
    // the 40 of the layout. Setting the gap count back to 0 brings the 40 back.
    EXPECT_EQ(body.GetCharsPerLine(), columns.Width / columns.HalfPitch);
    ASSERT_EQ(body.SetColumnGapCount(0), 1);
    EXPECT_EQ(body.GetCharsPerLine(), 40);
}

// "ab", an attribute block naming paragraph style `style` and 30 characters per line, "text".
std::u16string TextWithParagraphBlock(char16_t style) {
    // The braces build the string unit by unit, so the zeros are kept as text. The block's length
    // stands at both of its ends and counts the whole block: 10 entry units plus 4 in front and 4
    // behind make 18.
    const std::u16string entries{0, 1, style, 2, 3, 0, 0, 30, 0xFFFF, 0};
    const auto length = static_cast<char16_t>(entries.size() + 8);
    return u"ab" + std::u16string{0x1C, 16, length, 0} + entries + std::u16string{length, 0, 16, 0x1F} + u"text";
}

TEST_F(TextAreaContextTest, LoadParagraphBringsTheParagraphLevels) {
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    style.CharColor = 0x123456;
    style.LineLengthMode = 0;
    // The style asks for 50 characters and the paragraph data for 30, so the answer shows which
    // level wins. The data gives no colour, so that one falls through to the style.
    style.LineLength = 50;
    ASSERT_EQ(model.GetStyleSheet()->AddTextStyle(style, u"s", nullptr, 40), 0);
    const std::u16string text = TextWithParagraphBlock(40);
    CTextStore* store = body.GetTextStore();
    ASSERT_EQ(store->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));

    // Position 2 is where the block starts, behind "ab". Of the negative positions -2 is refused,
    // while -1 succeeds and takes the paragraph levels away again.
    EXPECT_EQ(body.LoadParagraph(-2), 0);
    ASSERT_EQ(body.LoadParagraph(2), 1);
    EXPECT_EQ(body.GetParaStyleId(), 40);
    EXPECT_EQ(body.GetCharsPerLine(), 30);          // the paragraph data
    EXPECT_EQ(body.GetCharColor(), 0x123456u);      // its style

    ASSERT_EQ(body.LoadParagraph(-1), 1);
    EXPECT_EQ(body.GetCharsPerLine(), doc->Body.CharCount);
    EXPECT_EQ(body.GetCharColor(), doc->Body.CharColor);
}

TEST_F(TextAreaContextTest, AParagraphNamingAnUnknownStyleFallsThroughToTheDocument) {
    const std::u16string text = TextWithParagraphBlock(0x777);
    CTextStore* store = body.GetTextStore();
    ASSERT_EQ(store->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    ASSERT_EQ(body.LoadParagraph(2), 1);
    // The unknown id is kept as read. The missing style costs its own values alone: the 30
    // characters come from the paragraph data and still hold.
    EXPECT_EQ(body.GetParaStyleId(), 0x777);
    EXPECT_EQ(body.GetCharColor(), doc->Body.CharColor);
    EXPECT_EQ(body.GetCharsPerLine(), 30);
}

// A B5 page style with lines and characters of its own. In count mode they give the page's line
// pitch, and every paragraph that sets no line gap of its own takes it, across the lines in either
// writing direction; a paragraph's own gap stands. In pitch mode (the document page layout's
// set-up, which a page style copied from it keeps) the pitch is the character height and the
// line space, and the line count is not in force.
TEST_F(TextAreaContextTest, AB5PageStyleInCountModeSpreadsItsOwnLinesOverItsText) {
    constexpr int32_t kLines = 30;
    constexpr int32_t kChars = 70;
    struct Case {
        uint8_t textFlow;
        uint8_t columnType;
    };
    uint16_t id = 10;
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        SCOPED_TRACE(::testing::Message() << "text flow " << int{c.textFlow} << ", column type " << int{c.columnType});
        CPageLayoutStyle b5{};
        UnsetPageLayoutStyle(b5);
        b5.PaperWidth = 18200;
        b5.PaperHeight = 25700;
        b5.TextFlow = c.textFlow;
        b5.Body.ColumnType = c.columnType;
        b5.Body.LineSpaceMode = 0;
        b5.Body.LineSpace = 600;  // per mille of the character height, in pitch mode
        b5.LineCount = kLines;
        b5.Body.CharCount = kChars;
        // The model is shared by the four rounds, so each style needs an id and a name of its own:
        // ids 11 to 14, named "B5 1" to "B5 4".
        ++id;
        const std::u16string name = u"B5 " + std::u16string(1, static_cast<char16_t>(u'0' + id - 10));
        ASSERT_EQ(model.GetStyleSheet()->AddPageStyle(b5, name, nullptr, id), 0);
        CBodyAreaContext page(model, AreaDescriptor{AreaDescriptor::kBody, 0, id, 0});
        ASSERT_EQ(page.Open(), 1);
        ASSERT_EQ(page.IsVertical(), c.textFlow);
        const int32_t width = 18200 - doc->LeftMargin - doc->RightMargin;
        const int32_t height = 25700 - doc->TopMargin - doc->BottomMargin;
        // Lines stack across the writing direction: down the height in horizontal text, over the
        // width in vertical text. Characters run the other way.
        const int32_t across = c.textFlow == 1 ? width : height;
        const int32_t along = c.textFlow == 1 ? height : width;
        const int32_t charHeight = page.GetCharHeight();
        ASSERT_GT(charHeight, 0);

        // In pitch mode the 600 per mille of line space comes on top of the full character height,
        // hence 1600: a height of 1000 would give a pitch of 1600.
        const int32_t pitch = c.columnType == 0 ? across / kLines : charHeight * 1600 / 1000;
        EXPECT_EQ(page.GetPageLinePitch(), pitch);
        EXPECT_EQ(charHeight + page.GetLineGapAbsolute(), pitch) << "a paragraph without a gap of its own";
        if (c.columnType == 0) {
            EXPECT_EQ(page.GetPageLineCount(), kLines);
            EXPECT_EQ(page.GetHalfPitch(), along / kChars);
        }

        CTextLayoutStyle style{};
        ResetTextLayoutStyle(style);
        style.StyleFlag11 = 0;  // relative
        // A quarter of the character height replaces the gap for this paragraph, and the page's
        // own line pitch must not move with it.
        style.StyleValue12 = 250;
        page.ImposeParagraphStyle(style);
        EXPECT_EQ(page.GetLineGapAbsolute(), charHeight * 250 / 1000);
        EXPECT_EQ(page.GetPageLinePitch(), pitch);
    }
}

TEST_F(TextAreaContextTest, PageNumberAreaKeepsTheDocumentPageLayout) {
    AddPageStyle(5, 30000);
    CHeaderFooterAreaContext pageNumber(model, AreaDescriptor{AreaDescriptor::kDecoration, 0, 0, 0});
    ASSERT_EQ(pageNumber.Open(), 1);
    // The call succeeds although the registered style is not put in force, unlike in a body area,
    // where the same style would be.
    EXPECT_EQ(pageNumber.SetPageStyle(5), 1);
    EXPECT_EQ(pageNumber.GetPageStyleInForce(), nullptr);
}

}  // namespace
}  // namespace vlk
