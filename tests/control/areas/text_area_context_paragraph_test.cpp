/*
 * Checks how an area context works out margins, line length, spacing, pitch, indents and columns
 * from the records in force, and how anchors and trial changes alter the result. A value set by
 * the paragraph or its style wins, then the area's own answer counts, then the page level. The
 * fixture opens the model, copies its page layout, opens the context and puts the copy in force.
 * The context reads layout and style records in place, so tests change a field and simply query
 * again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "control/areas/body_area_contexts.h"
#include "control/areas/paragraph_trial.h"
#include "control/document/document_model.h"
#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

// An area context whose area hooks answer what a test sets.
class HookedAreaContext final : public CTextAreaContext {
public:
    using CTextAreaContext::CTextAreaContext;

    // An empty optional means that the area has no answer and the page level decides, so a fresh
    // object behaves like a context without area settings.
    std::optional<int32_t> PitchMode;
    std::optional<int32_t> CharsPerLine;
    std::optional<SpacingPair> CharSpace;
    std::optional<SpacingPair> LineGap;
    std::optional<int32_t> AutoExpand;
    bool Mirror = false;
    bool Hanging = true;

    // Opens SetAreaRecord to the tests. The record is read through the pointer on each query, so
    // it has to stay alive while it is in use.
    void UseAreaRecord(const CAreaFormat* record) { SetAreaRecord(record); }

protected:
    std::optional<int32_t> GetAreaPitchMode() const override { return PitchMode; }
    std::optional<int32_t> GetAreaCharsPerLine() const override { return CharsPerLine; }
    std::optional<SpacingPair> GetAreaCharSpace() const override { return CharSpace; }
    std::optional<SpacingPair> GetAreaLineGap() const override { return LineGap; }
    std::optional<int32_t> GetAreaAutoExpand() const override { return AutoExpand; }
    // Mirroring swaps 0 and 2 and leaves 1 as it is; the test that reads alignment 3 keeps Mirror
    // off.
    int32_t MirrorAlignment(int32_t alignment) const override { return Mirror ? 2 - alignment : alignment; }
    bool AllowsHanging() const override { return Hanging; }
};

class AreaParagraphTest : public ::testing::Test {
protected:
    // These checks are EXPECT because the fatal ASSERT macros return from the function and cannot
    // be used in a constructor.
    AreaParagraphTest() {
        EXPECT_EQ(model.Open(nullptr), 1);
        layout = model.GetStyleSheet()->DocPageLayout();
        EXPECT_EQ(body.Open(), 1);
        body.SetDocPageLayout(layout);
        UnsetPageLayoutStyle(page);
    }

    // Inserts "ab", an attribute block with the given entries {key, count, values...} and
    // "text" into the body store; the block stands at position 2.
    void InsertParagraphBlock(std::u16string entries) {
        // The end key goes in before the length is taken, as the length covers it together with 4
        // head and 4 tail units. Entries of 8 units give 8 + 2 + 8 = 18, and the inserted text is
        // 2 + 18 + 4 = 24 units long.
        entries += std::u16string{0xFFFF, 0};
        const auto length = static_cast<char16_t>(entries.size() + 8);
        const std::u16string text =
            u"ab" + std::u16string{0x1C, 16, length, 0} + entries + std::u16string{length, 0, 16, 0x1F} + u"text";
        // A fatal failure here leaves only this helper; the calling test runs on without its
        // block.
        ASSERT_EQ(body.GetTextStore()->InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
    }

    CDocumentModel model;
    CDocPageLayout layout{};  // the document page layout in force in body
    CPageLayoutStyle page{};
    // Declared last because it is built from model and uses layout; members are destroyed in
    // reverse order, so the context goes first.
    CBodyAreaContext body{model, AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}};
};

TEST_F(AreaParagraphTest, MarginsComeAsAGroupAndMirrorOnASplitSheet) {
    layout.TopMargin = 3000;
    layout.BottomMargin = 2000;
    layout.LeftMargin = 2500;
    layout.RightMargin = 1500;
    layout.CenterMargin = 700;
    struct Case {
        const char* Why;
        int32_t Split;
        bool PageSetsTop;
        PageMargins Expected;
    };
    // The top margin decides for the group: with it the page style supplies all five margins,
    // without it none. The split then copies one side onto the other. With 1 the right margin 1500
    // becomes the left one, 2500; with 2 the bottom margin 2000 becomes the top one, 3000, or 100
    // when the page style supplies the group.
    const Case cases[] = {
        {"a page style without its top margin", 0, false, {3000, 2000, 2500, 1500, 700}},
        {"a page style with its top margin", 0, true, {100, 200, 300, 400, 500}},
        {"left and right halves", 1, false, {3000, 2000, 2500, 2500, 700}},
        {"top and bottom halves", 2, false, {3000, 3000, 2500, 1500, 700}},
        {"top and bottom halves of the page style", 2, true, {100, 100, 300, 400, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        layout.DoublePrint = static_cast<uint8_t>(c.Split);
        // Clears the top margin set by an earlier case, which would otherwise make the next one
        // take the page style's group.
        UnsetPageLayoutStyle(page);
        page.BottomMargin = 200;  // set without the top margin: not taken
        page.LeftMargin = 300;
        page.RightMargin = 400;
        page.CenterMargin = 500;
        if (c.PageSetsTop) {
            page.TopMargin = 100;
        }
        body.SetPageStyleRecord(page);
        const PageMargins m = body.GetMargins();
        EXPECT_EQ(m.Top, c.Expected.Top);
        EXPECT_EQ(m.Bottom, c.Expected.Bottom);
        EXPECT_EQ(m.Left, c.Expected.Left);
        EXPECT_EQ(m.Right, c.Expected.Right);
        EXPECT_EQ(m.Center, c.Expected.Center);
    }
}

TEST_F(AreaParagraphTest, BodyWithoutAPageStyleAndNoPageLayoutManagerKeepsNone) {
    // Style 5 has to exist in the sheet so that SetPageStyle(5) below can put a record in force;
    // only then does the drop by UsePageStyleOfPage show.
    ASSERT_EQ(model.GetStyleSheet()->AddPageStyle(page, u"p", nullptr, 5), 0);
    for (const int32_t b : {0, 0xFFFF}) {
        CBodyAreaContext context(model, AreaDescriptor{AreaDescriptor::kBody, 0, b, 0});
        ASSERT_EQ(context.Open(), 1);
        EXPECT_EQ(context.GetPageStyleId(), CTextAreaContext::kNone) << b;
        EXPECT_EQ(context.GetPageStyleInForce(), nullptr) << b;
        // The document answers "none" for every page: a page style in force is dropped.
        EXPECT_EQ(context.SetPageStyle(5), 1);
        ASSERT_NE(context.GetPageStyleInForce(), nullptr);
        // Returns 1 although no style is found: giving up the style in force counts as success
        // here.
        EXPECT_EQ(context.UsePageStyleOfPage(3), 1);
        EXPECT_EQ(context.GetPageStyleId(), CTextAreaContext::kNone) << b;
        EXPECT_EQ(context.GetPageStyleInForce(), nullptr) << b;
    }
}

TEST_F(AreaParagraphTest, AnchoredContextOpensOnItsAnchorKeyOnly) {
    // The block has the anchor key of code 1 (key 128) holding "xy", no other anchor key.
    InsertParagraphBlock({128, 2, u'x', u'y'});
    struct Case {
        int32_t A;
        int32_t B;
        int32_t Opens;
    };
    // Opening needs both a block at A and the key of code B in it. Position 0 holds the letter a,
    // code 2 has no entry, and 0 and 8 are refused as well. 0x101 opens just as 1 does, so the
    // 0x100 bit plays no part in the choice of the key.
    const Case cases[] = {{2, 1, 1}, {2, 2, 0}, {0, 1, 0}, {2, 0, 0}, {2, 8, 0}, {2, 0x101, 1}};
    for (const Case& c : cases) {
        CAnchoredAreaContext anchored(model, AreaDescriptor{AreaDescriptor::kAnchored, c.A, c.B, 0});
        EXPECT_EQ(anchored.Open(), c.Opens) << c.A << " " << c.B;
    }

    CAnchoredAreaContext anchored(model, AreaDescriptor{AreaDescriptor::kAnchored, 2, 1, 0});
    ASSERT_EQ(anchored.Open(), 1);
    EXPECT_EQ(anchored.GetPageStyleInForce(), nullptr);
    int32_t position = -1;
    int32_t length = -1;
    // The text lies inside the block: from 2, past the 4 head units and the key and count, x
    // stands at position 8. The length counts the two letters only.
    EXPECT_EQ(anchored.GetAnchoredText(position, length), 1);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(anchored.GetTextStore()->GetChar(position), u'x');

    EXPECT_EQ(anchored.IsAnchorBitSet(), 0);  // no paragraph data loaded
    ASSERT_EQ(anchored.LoadParagraph(2), 1);
    EXPECT_EQ(anchored.IsAnchorBitSet(), 1);
    EXPECT_EQ(body.IsAnchorBitSet(), 0);

    // An attached anchor record gives the characters per line.
    const int32_t before = anchored.GetCharsPerLine();
    AnchorRecord record;
    record.CharsPerLine = 12;
    anchored.AttachAnchorRecord(&record);
    EXPECT_EQ(anchored.GetCharsPerLine(), 12);
    // Detaching brings back the earlier count, so the record overlays the value and does not
    // change what is stored.
    anchored.AttachAnchorRecord(nullptr);
    EXPECT_EQ(anchored.GetCharsPerLine(), before);
}

// A trial lays the paragraph out as the change would leave it: the stored entries it names are
// replaced or removed, the others stay; a style trial only touches paragraphs of its style.
TEST_F(AreaParagraphTest, ATrialChangeLoadsTheParagraphAsTheChangeWouldLeaveIt) {
    // Characters per line 20 (count mode), alignment 1.
    InsertParagraphBlock({2, 3, 0, 0, 20, 36, 1, 1});
    // The trial below loads the current paragraph again, so one has to be loaded first.
    ASSERT_EQ(body.LoadParagraph(2), 1);
    ASSERT_EQ(body.GetCharsPerLine(), 20);
    const int32_t alignment = body.GetAlignment().Value;

    ParagraphTrial narrower;
    // Key 2 is replaced as a whole, so its two leading values are given again along with the new
    // count 12. Key 36 is not named and keeps its stored alignment.
    narrower.Entries.push_back({2, {0, 0, 12}});
    body.TryParagraphChange(narrower);
    EXPECT_EQ(body.GetCharsPerLine(), 12) << "the loaded paragraph is loaded again";
    EXPECT_EQ(body.GetAlignment().Value, alignment);
    EXPECT_TRUE(body.TrialTouchesParagraph());

    ParagraphTrial removed;
    // An entry without values removes the stored one, so the count falls back to what the
    // paragraph has without key 2. Dropping all stored entries must lead to the same count.
    removed.Entries.push_back({2, {}});
    body.TryParagraphChange(removed);
    const int32_t unset = body.GetCharsPerLine();
    EXPECT_NE(unset, 20);
    ParagraphTrial dropped;
    dropped.DropStored = true;
    body.TryParagraphChange(dropped);
    EXPECT_EQ(body.GetCharsPerLine(), unset);

    // A style trial: the paragraph names no style, so the record does not reach it.
    CTextLayoutStyle style{};
    ParagraphTrial styled;
    styled.StyleId = 7;
    styled.StyleRecord = &style;
    // A new trial replaces the one before it. The count is 20 again because the drop has ended and
    // the record for style 7 does not apply to this paragraph.
    body.TryParagraphChange(styled);
    EXPECT_FALSE(body.TrialTouchesParagraph());
    EXPECT_EQ(body.GetCharsPerLine(), 20);

    // The paragraph is loaded anew after the reset, so the count is read from the stored block
    // alone.
    body.ResetState();
    ASSERT_EQ(body.LoadParagraph(2), 1);
    EXPECT_EQ(body.GetCharsPerLine(), 20) << "ResetState ends the trial";
}

TEST(ParagraphTrialTest, MergesStoredEntriesWithTheTrials) {
    struct Case {
        const char* name;
        std::u16string stored;
        ParagraphTrial trial;
        std::u16string merged;
    };
    const auto trial = [](std::vector<ParagraphTrialEntry> entries, bool drop = false) {
        ParagraphTrial t;
        t.Entries = std::move(entries);
        t.DropStored = drop;
        return t;
    };
    // In each expected result the lower key comes first, even where 36 was stored before 2.
    // Entries behind the end key are not read, so key 2 with value 9 is missing from that row. In
    // the overrun row key 2 claims 9 values with only one left; the entry is dropped and the
    // complete one before it stays.
    const Case cases[] = {
        {"replaced", {36, 1, 1, 2, 3, 0, 0, 20}, trial({{2, {0, 0, 12}}}), {2, 3, 0, 0, 12, 36, 1, 1}},
        {"removed", {36, 1, 1, 2, 3, 0, 0, 20}, trial({{36, {}}}), {2, 3, 0, 0, 20}},
        {"added", {}, trial({{0, {5}}}), {0, 1, 5}},
        {"dropped", {36, 1, 1}, trial({{0, {5}}}, true), {0, 1, 5}},
        {"end key", {36, 1, 1, 0xFFFF, 0, 2, 1, 9}, trial({{0, {5}}}), {0, 1, 5, 36, 1, 1}},
        {"overrun", {36, 1, 1, 2, 9, 0}, trial({}), {36, 1, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<char16_t> merged = MergeTrialEntries(c.stored, c.trial);
        EXPECT_EQ(std::u16string(merged.begin(), merged.end()), c.merged) << c.name;
    }
}

TEST_F(AreaParagraphTest, LineGapInCountModeDerivesAMissingLineCountOnce) {
    layout.TextFlow = 0;
    layout.DoublePrint = 0;
    layout.PaperHeight = 29700;
    layout.TopMargin = 3000;
    layout.BottomMargin = 2700;
    layout.Body.ColumnType = 0;
    layout.Body.CharSize = 360;
    layout.Body.CharVRatio = 100;
    layout.Body.LineSpaceMode = 0;
    layout.Body.LineSpace = 1000;  // per mille of the character height
    layout.LineCount = 0;
    // The text height is 24000. One line takes 360 plus a gap of 1000 per mille of 360, so 720,
    // and 24000 / 720 gives 33 lines after rounding down.
    const int32_t extent = 29700 - 3000 - 2700;
    const int32_t count = extent / (360 + 360);
    EXPECT_EQ(body.GetDocLineCount(), 0);  // not derived before a line-gap query

    // The gap is worked back from the rounded count, so it is wider than the 360 asked for: 24000
    // / 33 = 727, less the character height 360, is 367. The same query makes the count available
    // to GetDocLineCount.
    const SpacingPair gap = body.GetPageLineGap();
    EXPECT_EQ(gap.Absolute, 1);
    EXPECT_EQ(gap.Value, extent / count - 360);
    EXPECT_EQ(body.GetDocLineCount(), count);
    EXPECT_EQ(body.GetPageLineCount(), count);
    EXPECT_EQ(body.GetPageLinePitch(), body.CalcPageTextSize().Height / count);
    int32_t value = 0;
    EXPECT_EQ(body.GetLineGap(value), 1);  // no paragraph: the page level's absolute gap
    EXPECT_EQ(value, gap.Value);
    EXPECT_EQ(body.GetDocLineGap().Value, gap.Value);

    // A stored count is taken as it is.
    layout.LineCount = 40;
    // With 40 lines each has 24000 / 40 = 600, which leaves a gap of 240.
    EXPECT_EQ(body.GetPageLineGap().Value, extent / 40 - 360);
    EXPECT_EQ(body.GetDocLineCount(), 40);
}

TEST_F(AreaParagraphTest, ParagraphLineSpacingAndPitchLength) {
    layout.Body.ColumnType = 1;  // pitch mode: page line pitch = height + gap
    layout.Body.CharSize = 400;
    layout.Body.CharVRatio = 100;
    layout.Body.LineSpaceMode = 1;
    layout.Body.LineSpace = 200;
    // Character height 400 plus the absolute gap 200.
    const int32_t pagePitch = 600;
    EXPECT_EQ(body.GetPageLinePitch(), pagePitch);

    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    body.ImposeParagraphStyle(style);
    // Unset type: height + gap, against which the pitch length is the page pitch.
    EXPECT_EQ(body.GetLineSpacing().Value, 600);
    EXPECT_EQ(body.GetLinePitchLength(), pagePitch);

    // Changing style is enough, as the imposed record is read in place. Type 2 halves the pitch
    // length from 600 to 300, while type 8 takes the style's own 777 for both the spacing and the
    // pitch length.
    style.LineSpacingType = 2;
    EXPECT_EQ(body.GetLinePitchLength(), pagePitch / 2);
    style.LineSpacingType = 8;
    style.LineSpacing = 777;
    EXPECT_EQ(body.GetLineSpacing().Value, 777);
    EXPECT_EQ(body.GetLinePitchLength(), 777);

    // The style's line gap is relative to the character height.
    style.StyleFlag11 = 0;
    // With flag 0 the value counts per mille of the character height: 400 * 500 / 1000 = 200.
    style.StyleValue12 = 500;
    EXPECT_EQ(body.GetLineGapAbsolute(), 200);
}

// In pitch mode the number of characters is not stored but divided out of the line length; the
// integer division drops a last cell that does not fit whole.
TEST_F(AreaParagraphTest, AParagraphThatGivesItsPitchFitsCharactersByIt) {
    layout.Body.CharSize = 200;
    layout.Body.CharHRatio = 100;
    body.SetDocPageLayout(layout);
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    style.LineLengthMode = 1;  // the pitch is given
    style.CharSpaceMode = 1;
    style.CharSpace = 150;
    body.ImposeParagraphStyle(style);
    ASSERT_EQ(body.GetPitchMode(), 1);
    // Cells of half the width plus the spacing: 100 + 150.
    EXPECT_EQ(body.GetCharsPerLine(), body.GetLineLength() / 250);
}

TEST_F(AreaParagraphTest, IndentsOfAnUnsetDocumentModeLeaveTheOutputs) {
    layout.Body.AreaFlag24 = 0xFF;
    int32_t a = 1, b = 2, c = 3, d = 4;
    EXPECT_EQ(body.GetIndents(a, b, c, d), 0xFF);
    // The sum is still 1 + 2 + 3 + 4, so the call has reported the unset mode without writing to
    // its outputs.
    EXPECT_EQ(a + b + c + d, 10);

    layout.Body.AreaFlag24 = 0;  // relative: counted in half pitches
    // Slot 0 is the head indent and comes out in the third output; in pitch terms it is three half
    // pitches.
    layout.Body.AreaValues28[0] = 3;
    int32_t result = -1;
    EXPECT_EQ(body.GetIndentsInto(result, a, b, c, d), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(body.GetIndentInPitch(IndentKind::Head), 3 * body.GetHalfPitch());
    EXPECT_EQ(body.GetIndentHead().Source, AttrSource::DocPageLayout);
}

// The page is in count mode while the imposed style gives pitch mode, so the column figures are
// taken with the paragraph's own mode in force.
TEST_F(AreaParagraphTest, ColumnsRestartTheLayoutFlags) {
    layout.Body.ColumnType = 0;
    layout.Body.CharCount = 40;
    // With this value in Block2CharGap the column gap is read from ColumnGaps, here 1000.
    layout.Block2CharGap = 0x7FFFFFFF;
    layout.ColumnGaps[0] = 1000;
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    style.LineLengthMode = 1;  // the paragraph gives pitch mode
    body.ImposeParagraphStyle(style);
    ASSERT_EQ(body.SetColumnGapCount(1), 1);
    EXPECT_EQ(body.GetLayoutFlags(), 0x20);
    // Setting the same count again still answers 1, so a caller cannot tell from the result
    // whether anything changed.
    EXPECT_EQ(body.SetColumnGapCount(1), 1);  // unchanged
    EXPECT_EQ(body.GetColumnGap(), 1000);
    // Once columns are set the line is fitted to the column's width and no longer to the whole
    // line.
    const LineFit split = body.GetLineFitSplit();
    EXPECT_EQ(split.Length, body.GetColumnMetrics().Width);
    EXPECT_EQ(split.Rest, 1);
    EXPECT_EQ(body.GetCharsFitting(), body.GetCharsPerColumnLine());
}

// Records whose counts, pitches, ratios and line counts are 0 answer 0 instead of failing.
TEST_F(AreaParagraphTest, ZeroCountsPitchesAndRatiosDivideToZero) {
    // These fields end up as divisors or factors in the queries below; each query has to give a
    // defined answer where a plain division by 0 would be undefined.
    layout.Body.ColumnType = 0;
    layout.Body.CharCount = 0;
    layout.Body.CharSize = 0;
    layout.Body.CharHRatio = 0;
    layout.Body.CharVRatio = 0;
    layout.Body.LineSpace = 0;
    layout.LineCount = 0;
    EXPECT_EQ(body.GetHalfPitch(), 0);
    EXPECT_EQ(body.GetPageHalfPitch(), 0);
    EXPECT_EQ(body.GetDocHalfPitch(), 0);
    EXPECT_EQ(body.GetCharSpace().Value, 0);
    EXPECT_EQ(body.GetDocCharSpace().Value, 0);
    EXPECT_EQ(body.GetPageLineGap().Value, 0);  // no line count can be derived
    EXPECT_EQ(body.GetPageLinePitch(), 0);
    EXPECT_EQ(body.GetDocLinePitch(), 0);
    EXPECT_EQ(body.GetLineFitChars(), 0);
    EXPECT_EQ(body.GetCharsFitting(), 1);  // no grid: the whole line is left over
    layout.Body.AreaFlag8 = 0;              // relative to a character size of 0
    layout.Body.AreaValue12 = 512;
    EXPECT_EQ(body.GetParaTopSpaceLength(), 0);
    ASSERT_EQ(body.SetColumnGapCount(2), 1);
    // The characters of a column line are kept at 1 or more even without a usable character size,
    // unlike the pitches and gaps, which go to 0.
    EXPECT_GE(body.GetCharsPerColumnLine(), 1);
    EXPECT_EQ(body.GetColumnCharStep().Value, 0);
}

class AreaHooksTest : public AreaParagraphTest {
protected:
    // Runs after the base constructor, so the model is already open. The values set here are the
    // page-level answers that the hooks compete with.
    AreaHooksTest() {
        EXPECT_EQ(hooked.Open(), 1);
        layout.Body.ColumnType = 0;
        layout.Body.CharCount = 40;
        layout.Body.AreaFlag44 = 0;
        layout.HangingMode = 1;
        layout.AutoExpand = 0;
        hooked.SetDocPageLayout(layout);
    }

    HookedAreaContext hooked{model, AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}};
};

TEST_F(AreaHooksTest, TheAreaAnswersWhereTheParagraphIsSilent) {
    // With no hook set and no paragraph loaded, these answers come from the page layout.
    EXPECT_EQ(hooked.GetPitchMode(), 0);
    EXPECT_EQ(hooked.GetCharsPerLine(), 40);
    EXPECT_EQ(hooked.GetAlignment().Value, 0);
    EXPECT_EQ(hooked.GetHangingMode().Value, 1);
    EXPECT_EQ(hooked.GetAutoExpand(), 0);

    // From here the hooks outrank the page level: 25 replaces 40 characters. Mirroring turns the
    // page's alignment 0 into 2, and refusing hanging gives 0 although the layout has HangingMode
    // 1.
    hooked.PitchMode = 1;
    hooked.CharsPerLine = 25;
    hooked.CharSpace = SpacingPair{1, 77};
    hooked.LineGap = SpacingPair{1, 333};
    hooked.AutoExpand = 1;
    hooked.Mirror = true;
    hooked.Hanging = false;
    EXPECT_EQ(hooked.GetPitchMode(), 1);
    EXPECT_EQ(hooked.ResolvePitchModeHere().Source, AttrSource::AreaRecord);
    EXPECT_EQ(hooked.GetPagePitchMode(), 1);
    EXPECT_EQ(hooked.GetCharsPerLine(), 25);
    EXPECT_EQ(hooked.GetPageCharsPerLine(), 25);
    EXPECT_EQ(hooked.GetPageCharSpace().Value, 77);
    EXPECT_EQ(hooked.GetCharSpace().Value, 77);
    EXPECT_EQ(hooked.GetLineGapFallback().Value, 333);
    int32_t gap = 0;
    EXPECT_EQ(hooked.GetLineGap(gap), 1);
    EXPECT_EQ(gap, 333);
    EXPECT_EQ(hooked.GetAutoExpand(), 1);
    EXPECT_EQ(hooked.GetAlignment().Value, 2);
    EXPECT_EQ(hooked.GetHangingMode().Value, 0);

    // 255 from the area is no answer: the page level decides.
    hooked.PitchMode = 0xFF;
    EXPECT_EQ(hooked.GetPitchMode(), 0);

    // A paragraph that sets its own values is not overridden.
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    // Mode 0 makes LineLength a character count, so 30 wins over the hook's 25. Flag 1 makes the
    // gap absolute, so 150 wins over 333.
    style.LineLengthMode = 0;
    style.LineLength = 30;
    style.StyleFlag11 = 1;
    style.StyleValue12 = 150;
    hooked.ImposeParagraphStyle(style);
    EXPECT_EQ(hooked.GetCharsPerLine(), 30);
    EXPECT_EQ(hooked.GetLineGap(gap), 1);
    EXPECT_EQ(gap, 150);
}

TEST_F(AreaHooksTest, PageLevelSizeRatiosFontsAndAlignmentTakeTheAreaRecordFirst) {
    CAreaFormat area{};
    // A zeroed record would count as one that sets its fields to 0; marking them unset first lets
    // the page layout show through.
    UnsetAreaFormat(area);
    hooked.UseAreaRecord(&area);
    EXPECT_EQ(hooked.GetPageCharSize(), layout.Body.CharSize);
    EXPECT_EQ(hooked.GetPageAlignment(), 0);

    // The record is already in use, so these fields take effect on the next query without another
    // UseAreaRecord.
    area.CharSize = 500;
    area.CharHRatio = 50;
    area.CharVRatio = 200;
    area.FontIds[0] = 7;
    area.FontIds[2] = -2;  // same as slot 0
    area.AreaFlag44 = 3;
    EXPECT_EQ(hooked.GetPageCharSize(), 500);
    // Ratios are stored in percent and answered per mille, so 50 becomes 500 and 200 becomes 2000.
    // The height follows as 500 * 2000 / 1000 = 1000.
    EXPECT_EQ(hooked.GetPageCharHRatio(), 500);
    EXPECT_EQ(hooked.GetPageCharVRatio(), 2000);
    EXPECT_EQ(hooked.GetPageCharHeight(), 1000);
    EXPECT_EQ(hooked.GetPageFont(2), 7);
    // Slot 4 was left unset and answers -1; only a slot holding -2 borrows the font of slot 0.
    EXPECT_EQ(hooked.GetPageFont(4), -1);
    EXPECT_EQ(hooked.GetPageAlignment(), 3);
    // The paragraph cascade reads the area record between the style and the page.
    EXPECT_EQ(hooked.GetAlignment().Value, 3);
    EXPECT_EQ(hooked.GetAlignment().Source, AttrSource::AreaRecord);
}

}  // namespace
}  // namespace vlk
