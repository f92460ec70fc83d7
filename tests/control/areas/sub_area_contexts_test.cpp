/*
 * Checks the text contexts of footnotes, decorations (headers, footers and the page number) and
 * layout boxes, each of which puts a format record of its own between the paragraph and the page
 * level. A context is built from an AreaDescriptor, opened, and then queried or given other
 * records. Tests steer it in two ways: they change the fixture's copy of the document layout and
 * impose it with SetDocPageLayout, or they edit a box's record in place through Box(). The checks
 * run from the record that gets bound, over margins, mirroring and line metrics, to creation
 * through the model's factory.
 */
#include <gtest/gtest.h>

#include <memory>

#include "control/areas/sub_area_contexts.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/frame_text_format.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {
namespace {

constexpr uint16_t kStyleId = 5;
// Never added to the sheet, so a footnote or decoration context that names it must fail to open.
constexpr uint16_t kMissingStyleId = 77;

class SubAreaContextTest : public ::testing::Test {
protected:
    // The sheet is borrowed from the model and must not be used after it. Starting the layout as a
    // copy of the document's lets a test change just the fields it is about.
    SubAreaContextTest() {
        EXPECT_EQ(model.Open(nullptr), 1);
        sheet = model.GetStyleSheet();
        CopyDocPageLayout(layout, sheet->DocPageLayout());
    }

    // A page style under kStyleId whose decoration records 1-8 have texts of their own.
    CPageLayoutStyle* AddPageStyle() {
        // The loop starts at 1 because record 0, the page number, is taken from the document even
        // under a page style.
        CPageLayoutStyle style{};
        ResetPageLayoutStyle(style, 0, 0, 0);
        for (int32_t area = 1; area < CHeaderFooterRecord::kAreaCount; ++area) {
            uint16_t id = 0;
            CTextStore* made = nullptr;
            EXPECT_TRUE(model.GetTextStores()->CreateStore(0, id, made));
            style.HeaderFooter[area].StoreId = static_cast<int16_t>(id);
        }
        // Success is 0 here, whereas Open reports success as 1. The record is looked up afterwards
        // because the tests compare addresses with the one the sheet holds, and the local style is
        // gone after the return.
        EXPECT_EQ(sheet->AddPageStyle(style, u"p", nullptr, kStyleId), 0);
        return sheet->FindPageStyleRecord(kStyleId);
    }

    // A layout box of the given size; its index.
    int32_t AddBox(int32_t width, int32_t height) {
        // The text store comes first because the frame is constructed with its id. The frame table
        // then takes ownership of the frame, and the index it returns is what a layout box
        // descriptor and Box() expect.
        uint16_t store = 0;
        CTextStore* made = nullptr;
        EXPECT_TRUE(model.GetTextStores()->CreateStore(0, store, made));
        auto frame = std::make_unique<CLayoutBoxDocFrame>(store);
        frame->SetSize(width, height);
        return model.GetFrameTable()->RegisterFrame(std::move(frame));
    }
    // Gives the live record, so an edit is seen by an open context without opening it again. The
    // pointer is dereferenced unchecked; the index must come from AddBox.
    CFrameTextFormat& Box(int32_t index) { return *model.GetFrameTable()->GetFrameBoxRecord(index); }
    CLayoutBoxAreaContext BoxContext(int32_t index) {
        return CLayoutBoxAreaContext(model, {AreaDescriptor::kLayoutBox, index, 0, 0}, model.GetFrameTable());
    }

    // Declared before the sheet pointer that refers into it; a context made by a test is local to
    // that test and so is destroyed before the model.
    CDocumentModel model;
    CLayoutStyleSheet* sheet = nullptr;
    // An imposed layout is held by address: a field changed after SetDocPageLayout shows in the
    // next answer. The contexts are locals of the test body, so this member outlives them.
    CDocPageLayout layout{};  // a copy of the document page layout that tests change and impose
};

TEST_F(SubAreaContextTest, FootnoteAreaTakesTheRecordOfItsPageStyle) {
    const CPageLayoutStyle* style = AddPageStyle();
    // The third descriptor field names the page style, and 0 selects the footnote record of the
    // document.
    CFootnoteAreaContext ofDocument(model, {AreaDescriptor::kFootnote, 0, 0, 0});
    ASSERT_EQ(ofDocument.Open(), 1);
    EXPECT_EQ(ofDocument.Levels().AreaRecord, &sheet->DocPageLayout().FootnoteArea);

    CFootnoteAreaContext ofStyle(model, {AreaDescriptor::kFootnote, 0, kStyleId, 0});
    ASSERT_EQ(ofStyle.Open(), 1);
    EXPECT_EQ(ofStyle.Levels().AreaRecord, &style->FootnoteArea);
    EXPECT_EQ(ofStyle.GetPageStyleInForce(), nullptr);  // the record only, not the page style

    // An unknown style id makes Open return 0; it does not fall back on the document's record.
    CFootnoteAreaContext missing(model, {AreaDescriptor::kFootnote, 0, kMissingStyleId, 0});
    EXPECT_EQ(missing.Open(), 0);

    // A replaced document page layout rebinds only the document's record.
    ofDocument.SetDocPageLayout(layout);
    EXPECT_EQ(ofDocument.Levels().AreaRecord, &layout.FootnoteArea);
    // The record chosen through a style id stays bound, because the new layout replaces only what
    // came from the document.
    ofStyle.SetDocPageLayout(layout);
    EXPECT_EQ(ofStyle.Levels().AreaRecord, &style->FootnoteArea);
    // Imposing a page style record works on a context opened for the document too, and moves it to
    // that style's footnote record.
    ofDocument.SetPageStyleRecord(*style);
    EXPECT_EQ(ofDocument.Levels().AreaRecord, &style->FootnoteArea);
}

// Footnotes run in pitch mode even while the body is in count mode (column type 0), yet their line
// gap is still worked out from the body's settings. The top margin is the layout's FootNoteMargin.
TEST_F(SubAreaContextTest, FootnoteAreaAnswersFromThePageLevel) {
    layout.FootNoteMargin = 650;
    layout.Body.ColumnType = 0;
    layout.Body.CharCount = 40;
    layout.Body.CharSize = 400;
    layout.Body.CharVRatio = 100;
    layout.LineCount = 0;  // counts as 40 lines, and stays 0
    CFootnoteAreaContext footnotes(model, {AreaDescriptor::kFootnote, 0, 0, 0});
    ASSERT_EQ(footnotes.Open(), 1);
    footnotes.SetDocPageLayout(layout);
    EXPECT_EQ(footnotes.GetMargins().Top, 650);
    EXPECT_EQ(footnotes.GetMargins().Bottom, 0);
    EXPECT_EQ(footnotes.GetAreaPitchMode(), 1);
    EXPECT_EQ(footnotes.GetAreaCharsPerLine(), 40);
    // In count mode the gap is the line pitch less the character height: the paper height without
    // its top and bottom margins, divided by 40 lines, minus 400 x 100 percent. The division drops
    // the remainder, and the assumed 40 is not written back to the layout.
    const int32_t extent = layout.PaperHeight - layout.TopMargin - layout.BottomMargin;
    const std::optional<SpacingPair> gap = footnotes.GetAreaLineGap();
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->Absolute, 1);
    EXPECT_EQ(gap->Value, extent / 40 - 400);
    EXPECT_EQ(layout.LineCount, 0);

    // The gap is now passed on as stored, and mode 0 makes it a relative pair, so the 300 is not a
    // length.
    layout.Body.ColumnType = 1;  // pitch mode: the body's own line space
    layout.Body.LineSpaceMode = 0;
    layout.Body.LineSpace = 300;
    EXPECT_EQ(footnotes.GetAreaLineGap()->Value, 300);
    EXPECT_EQ(footnotes.GetAreaLineGap()->Absolute, 0);
}

// In the cases, b is the page style id, where both 0 and 0xFFFF mean no style, and c is the record
// number from 0 to 8. A style id of 5 with record 1 gives the style's record, but with record 0 it
// gives the document's.
TEST_F(SubAreaContextTest, DecorationRecordZeroIsAlwaysTheDocuments) {
    const CPageLayoutStyle* style = AddPageStyle();
    const CDocPageLayout& doc = sheet->DocPageLayout();
    struct Case {
        int32_t b;
        int32_t c;
        const CHeaderFooterRecord* record;
    };
    const Case cases[] = {
        {0, 0, &doc.HeaderFooter[0]},
        {0, 3, &doc.HeaderFooter[3]},
        {0xFFFF, 8, &doc.HeaderFooter[8]},
        {kStyleId, 0, &doc.HeaderFooter[0]},
        {kStyleId, 1, &style->HeaderFooter[1]},
        {kStyleId, 8, &style->HeaderFooter[8]},
    };
    for (const Case& c : cases) {
        CHeaderFooterAreaContext context(model, {AreaDescriptor::kDecoration, 0, c.b, c.c});
        ASSERT_EQ(context.Open(), 1) << c.b << "/" << c.c;
        EXPECT_EQ(context.GetDecorationRecord(), c.record) << c.b << "/" << c.c;
        // Compares one field by value, so this checks the content that reaches the cascade and not
        // where it is held.
        EXPECT_EQ(context.Levels().AreaRecord->CharSize, c.record->Format.CharSize);
    }
    CHeaderFooterAreaContext withStyle(model, {AreaDescriptor::kDecoration, 0, kStyleId, 2});
    ASSERT_EQ(withStyle.Open(), 1);
    EXPECT_EQ(withStyle.GetPageStyleId(), kStyleId);
    CHeaderFooterAreaContext missing(model, {AreaDescriptor::kDecoration, 0, kMissingStyleId, 2});
    EXPECT_EQ(missing.Open(), 0);

    // An imposed page-style record gives records 1-8; the page number stays the document's.
    CHeaderFooterAreaContext header(model, {AreaDescriptor::kDecoration, 0, 0, 3});
    CHeaderFooterAreaContext pageNumber(model, {AreaDescriptor::kDecoration, 0, 0, 0});
    ASSERT_EQ(header.Open(), 1);
    ASSERT_EQ(pageNumber.Open(), 1);
    header.SetPageStyleRecord(*style);
    pageNumber.SetPageStyleRecord(*style);
    EXPECT_EQ(header.GetDecorationRecord(), &style->HeaderFooter[3]);
    EXPECT_EQ(pageNumber.GetDecorationRecord(), &doc.HeaderFooter[0]);
    // A replaced document page layout rebinds the page number even under a page style.
    CHeaderFooterAreaContext styledNumber(model, {AreaDescriptor::kDecoration, 0, kStyleId, 0});
    ASSERT_EQ(styledNumber.Open(), 1);
    styledNumber.SetDocPageLayout(layout);
    EXPECT_EQ(styledNumber.GetDecorationRecord(), &layout.HeaderFooter[0]);
    // Record 2 came from the page style, so unlike the page number it is not rebound to the new
    // layout.
    withStyle.SetDocPageLayout(layout);
    EXPECT_EQ(withStyle.GetDecorationRecord(), &style->HeaderFooter[2]);
}

// Margin applies on the side where the area is placed and DecoValue16 on the opposite side; the
// other two margins are 0. For a right placement this gives 1500 on the right and 700 on the left.
// Left and right placements also turn the text vertical. The mirror flag is 0, so the stored
// placement is the one used.
TEST_F(SubAreaContextTest, DecorationMarginsAndDirectionFollowThePlacement) {
    CHeaderFooterAreaContext context(model, {AreaDescriptor::kDecoration, 0, 0, 7});
    ASSERT_EQ(context.Open(), 1);
    struct Case {
        uint8_t placement;
        int32_t vertical;
        PageMargins margins;
    };
    const Case cases[] = {
        {CHeaderFooterRecord::kTop, 0, {1500, 700, 0, 0, 0}},
        {CHeaderFooterRecord::kBottom, 0, {700, 1500, 0, 0, 0}},
        {CHeaderFooterRecord::kLeft, 1, {0, 0, 1500, 700, 0}},
        {CHeaderFooterRecord::kRight, 1, {0, 0, 700, 1500, 0}},
    };
    for (const Case& c : cases) {
        layout.HeaderFooter[7].Position = c.placement;
        layout.HeaderFooter[7].Margin = 1500;
        layout.HeaderFooter[7].DecoValue16 = 700;
        layout.HeaderFooter[7].Format.DecoFlag21 = 0;
        context.SetDocPageLayout(layout);  // rebinds record 7 of the new layout
        const PageMargins m = context.GetMargins();
        EXPECT_EQ(context.IsVertical(), c.vertical) << int{c.placement};
        EXPECT_EQ(m.Top, c.margins.Top) << int{c.placement};
        EXPECT_EQ(m.Bottom, c.margins.Bottom) << int{c.placement};
        EXPECT_EQ(m.Left, c.margins.Left) << int{c.placement};
        EXPECT_EQ(m.Right, c.margins.Right) << int{c.placement};
        EXPECT_EQ(m.Center, 0);
    }
}

// A mirroring record changes sides when the page parity equals StartPage: 1 with 1 and 0 with 0
// exchange, 0 with 1 does not. Mirror value 1 exchanges only top and bottom, and 2 only left and
// right, so a left area with value 1 stays on the left.
TEST_F(SubAreaContextTest, MirroredDecorationsChangeSidesOnTheStartPageParity) {
    CHeaderFooterAreaContext context(model, {AreaDescriptor::kDecoration, 0, 0, 1});
    ASSERT_EQ(context.Open(), 1);
    struct Case {
        uint8_t mirror;
        uint8_t stored;
        uint8_t startPage;
        int32_t parity;
        int32_t placed;
    };
    const Case cases[] = {
        {1, CHeaderFooterRecord::kTop, 1, 1, CHeaderFooterRecord::kBottom},
        {1, CHeaderFooterRecord::kTop, 0, 0, CHeaderFooterRecord::kBottom},
        {1, CHeaderFooterRecord::kTop, 1, 0, CHeaderFooterRecord::kTop},
        {1, CHeaderFooterRecord::kBottom, 0, 0, CHeaderFooterRecord::kTop},
        {1, CHeaderFooterRecord::kLeft, 1, 1, CHeaderFooterRecord::kLeft},
        {2, CHeaderFooterRecord::kLeft, 1, 1, CHeaderFooterRecord::kRight},
        {2, CHeaderFooterRecord::kTop, 1, 1, CHeaderFooterRecord::kTop},
        {0, CHeaderFooterRecord::kTop, 1, 1, CHeaderFooterRecord::kTop},
    };
    for (const Case& c : cases) {
        layout.HeaderFooter[1].Position = c.stored;
        layout.HeaderFooter[1].Format.DecoFlag21 = c.mirror;
        layout.StartPage = c.startPage;
        context.SetDocPageLayout(layout);
        context.SetPageParity(c.parity);
        EXPECT_EQ(context.GetPlacement(), c.placed)
            << int{c.mirror} << " " << int{c.stored} << " " << int{c.startPage} << " " << c.parity;
    }
    context.ResetState();
    EXPECT_EQ(context.GetPageParity(), 1);
}

// Only a record that mirrors exchanges alignments 0 and 2, on left-hand pages, for a top or
// bottom area unless the paper is split top and bottom; the page number never does.
TEST_F(SubAreaContextTest, AlignmentMirrorsOnLeftHandPagesOnlyForAMirroringRecord) {
    // Alignment 1 has no counterpart and stays as it is. A split of 1 does not prevent the
    // exchange, and neither does mirror value 2 on a top area, though that value leaves the
    // placement alone.
    struct Case {
        int32_t area;
        uint8_t mirror;
        int32_t parity;
        uint8_t split;
        int32_t alignment;
        int32_t shown;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, 2},
        {1, 1, 0, 0, 2, 0},
        {1, 1, 0, 0, 1, 1},
        {1, 2, 0, 1, 0, 2},
        {1, 0, 0, 0, 0, 0},  // a record that does not mirror
        {1, 0, 0, 0, 2, 2},
        {1, 1, 1, 0, 0, 0},  // a right-hand page
        {1, 1, 0, 2, 0, 0},  // a top area under a top-and-bottom split
        {0, 1, 0, 0, 0, 0},  // the page number
    };
    for (const Case& c : cases) {
        layout.DoublePrint = c.split;
        layout.HeaderFooter[c.area].Position = CHeaderFooterRecord::kTop;
        layout.HeaderFooter[c.area].Format.DecoFlag21 = c.mirror;
        // With StartPage at 1, a parity of 0 does not match and the area stays at the top, so
        // these rows test the alignment without a change of placement.
        layout.StartPage = 1;  // the mirror keeps the placement on left-hand pages
        // The area number is part of the descriptor, so each case needs a new context.
        CHeaderFooterAreaContext context(model, {AreaDescriptor::kDecoration, 0, 0, c.area});
        ASSERT_EQ(context.Open(), 1);
        context.SetDocPageLayout(layout);
        context.SetPageParity(c.parity);
        EXPECT_EQ(context.MirrorAlignment(c.alignment), c.shown)
            << c.area << " " << int{c.mirror} << " " << c.parity << " " << int{c.split} << " " << c.alignment;
    }
}

TEST_F(SubAreaContextTest, DecorationCountsCharactersFromTheFixedPitch) {
    CHeaderFooterAreaContext context(model, {AreaDescriptor::kDecoration, 0, 0, 1});
    ASSERT_EQ(context.Open(), 1);
    // The width is 400 x 50 percent = 200, but the relative space is taken from the full size of
    // 400 in steps of 1/1024. Half of each makes the half-width cell. Dividing the context's own
    // line length by it keeps the check independent of the paper size.
    layout.HeaderFooter[1].Format.CharSize = 400;
    layout.HeaderFooter[1].Format.CharHRatio = 50;  // w' = 200
    context.SetDocPageLayout(layout);
    // One half-width cell: 400 x 102 / 2048 + 200 / 2 = 119.
    EXPECT_EQ(context.GetAreaCharsPerLine(), context.GetLineLength() / 119);
    EXPECT_EQ(context.GetAreaCharSpace()->Value, 102);
    EXPECT_EQ(context.GetAreaCharSpace()->Absolute, 0);
    EXPECT_EQ(context.GetAreaLineGap()->Value, 200);
    EXPECT_EQ(context.GetAreaLineGap()->Absolute, 0);
    EXPECT_EQ(context.GetAreaPitchMode(), 1);
}

// Every record gets a size of its own, so a context that read a neighbour's record would answer
// with the wrong number.
TEST_F(SubAreaContextTest, AreaRecordSitsBetweenTheParagraphAndThePageLevel) {
    AddPageStyle();
    const int32_t box = AddBox(8000, 6000);
    layout.FootnoteArea.CharColor = 0x112233;
    layout.FootnoteArea.CharSize = 300;
    layout.HeaderFooter[2].Format.CharColor = 0x445566;
    layout.HeaderFooter[2].Format.CharSize = 310;
    Box(box).Format.CharColor = 0x778899;
    Box(box).Format.CharSize = 320;

    CFootnoteAreaContext footnotes(model, {AreaDescriptor::kFootnote, 0, 0, 0});
    CHeaderFooterAreaContext header(model, {AreaDescriptor::kDecoration, 0, 0, 2});
    CLayoutBoxAreaContext boxText = BoxContext(box);
    CSubAreaContext* contexts[] = {&footnotes, &header, &boxText};
    // Of the three formats only the box's carries a character colour into the effects.
    const uint32_t colors[] = {0, 0, 0x778899};
    const int32_t sizes[] = {300, 310, 320};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(contexts[i]->Open(), 1);
        contexts[i]->SetDocPageLayout(layout);
        EXPECT_EQ(contexts[i]->GetCharColor(), colors[i]);
        // No paragraph level sets a size here, so the fully resolved size and the size of the area
        // alone must agree.
        EXPECT_EQ(contexts[i]->GetCharSize(), sizes[i]);
        EXPECT_EQ(contexts[i]->GetAreaCharSize(), sizes[i]);
    }
    // An unset field leaves the attribute to the page level.
    layout.FootnoteArea.CharSize = 0x7FFFFFFF;
    // Differs from the former 300, which shows that the answer now comes from the body of the
    // document layout.
    layout.Body.CharSize = 330;
    footnotes.SetDocPageLayout(layout);
    EXPECT_EQ(footnotes.GetCharSize(), 330);
}

// Entry 3 of AreaFlags347 is what GetAreaFlag350 would find in the box format, but for a layout
// box the search skips it and reports the document's 0. The neighbouring entry 4 is not skipped:
// its 1 wins over the document's 0.
TEST_F(SubAreaContextTest, BracketFlagOfALayoutBoxPassesOverItsFormat) {
    const int32_t box = AddBox(8000, 6000);
    Box(box).Format.AreaFlags347[3] = 1;
    layout.DocFlag4881 = 0;
    CLayoutBoxAreaContext boxText = BoxContext(box);
    ASSERT_EQ(boxText.Open(), 1);
    boxText.SetDocPageLayout(layout);
    EXPECT_EQ(boxText.GetAreaFlag350().Value, 0);
    EXPECT_EQ(boxText.GetAreaFlag350().Source, AttrSource::DocPageLayout);
    // Its other flags read the format.
    Box(box).Format.AreaFlags347[4] = 1;
    layout.DocFlag4882 = 0;
    EXPECT_EQ(boxText.GetAreaFlag351().Value, 1);
}

TEST_F(SubAreaContextTest, LayoutBoxReadsItsBoxRecordAndIgnoresPageStyles) {
    AddPageStyle();
    const int32_t index = AddBox(8000, 6000);
    CFrameTextFormat& box = Box(index);
    box.FrameValues[0] = 100;  // top
    box.FrameValues[1] = 200;  // bottom
    box.FrameValues[2] = 300;  // left
    box.FrameValues[3] = 0;    // right
    box.AutoExpand = 0;
    CLayoutBoxAreaContext context = BoxContext(index);
    ASSERT_EQ(context.Open(), 1);
    // The call reports success but has no effect: no style is in force afterwards and the id stays
    // kNone.
    EXPECT_EQ(context.SetPageStyle(kStyleId), 1);
    EXPECT_EQ(context.GetPageStyleInForce(), nullptr);
    EXPECT_EQ(context.GetPageStyleId(), CTextAreaContext::kNone);
    EXPECT_EQ(context.GetLayoutFlags(), 1);
    EXPECT_EQ(context.GetBoxSize().Width, 8000);
    EXPECT_EQ(context.GetMargins().Left, 300);
    EXPECT_EQ(context.GetAreaAutoExpand(), 0);
    // The box less its margins: 8000 - 300 - 0 = 7700 wide and 6000 - 100 - 200 = 5700 high.
    EXPECT_EQ(context.GetBoxInnerSize().Width, 7700);
    EXPECT_EQ(context.GetBoxInnerSize().Height, 5700);
    EXPECT_FALSE(context.AllowsHanging());  // no right margin to hang into

    // The inner size is given in text directions, with the width along the line, so vertical flow
    // exchanges the two numbers. Hanging depends on the margin at the line's end, which is now the
    // bottom one of 200 and no longer the right one of 0.
    box.TextFlow = 1;  // vertical: lines run down the box and end at its bottom margin
    EXPECT_EQ(context.IsVertical(), 1);
    EXPECT_EQ(context.GetBoxInnerSize().Width, 5700);
    EXPECT_EQ(context.GetBoxInnerSize().Height, 7700);
    EXPECT_TRUE(context.AllowsHanging());

    // Without a box record the box answers nothing of its own.
    CLayoutBoxAreaContext withoutFrames(model, {AreaDescriptor::kLayoutBox, index, 0, 0}, nullptr);
    // A missing frame table does not stop Open. The getters then return empty optionals or 0, so a
    // caller has to check before using them.
    ASSERT_EQ(withoutFrames.Open(), 1);
    EXPECT_EQ(withoutFrames.GetBoxRecord(), nullptr);
    EXPECT_FALSE(withoutFrames.GetAreaPitchMode());
    EXPECT_FALSE(withoutFrames.GetAreaLineGap());
    EXPECT_EQ(withoutFrames.GetBoxSize().Width, 0);
}

TEST_F(SubAreaContextTest, LayoutBoxPitchModeComesFromItsColumnType) {
    const int32_t index = AddBox(8000, 6000);
    CFrameTextFormat& box = Box(index);
    CLayoutBoxAreaContext context = BoxContext(index);
    ASSERT_EQ(context.Open(), 1);
    // With no column type the box has no opinion on its pitch, and the three getters return empty
    // instead of a default.
    UnsetAreaFormat(box.Format);
    EXPECT_FALSE(context.GetAreaPitchMode());  // the paragraph or page level decides
    EXPECT_FALSE(context.GetAreaCharsPerLine());
    EXPECT_FALSE(context.GetBoxPitchPair());
    // In pitch mode there is a mode to report but no character count; only column type 0 makes
    // CharCount count.
    box.Format.ColumnType = 1;
    EXPECT_EQ(context.GetAreaPitchMode(), 1);
    EXPECT_FALSE(context.GetAreaCharsPerLine());
    box.Format.ColumnType = 0;
    box.Format.CharCount = 30;
    EXPECT_EQ(context.GetAreaPitchMode(), 0);
    EXPECT_EQ(context.GetAreaCharsPerLine(), 30);
    EXPECT_EQ(context.GetBoxCharCount(), 30);
    ASSERT_TRUE(context.GetBoxPitchPair());
    // The pair derived from a character count is relative to the character size, not a length.
    EXPECT_EQ(context.GetBoxPitchPair()->Absolute, 0);
}

// The GetDoc getters normally speak for the document, but for a layout box they prefer the box's
// own format, field by field, and fall back on the layout for what is unset.
TEST_F(SubAreaContextTest, LayoutBoxDocumentLevelIsItsFormatWhereItSetsOne) {
    const int32_t index = AddBox(8000, 6000);
    CLayoutBoxAreaContext context = BoxContext(index);
    ASSERT_EQ(context.Open(), 1);
    context.SetDocPageLayout(layout);
    // Left unset, the document answers.
    UnsetAreaFormat(Box(index).Format);
    EXPECT_EQ(context.GetDocCharSize(), layout.Body.CharSize);
    EXPECT_EQ(context.GetDocCharsPerLine(), layout.Body.CharCount);

    CAreaFormat& format = Box(index).Format;
    format.CharSize = 500;
    format.CharHRatio = 80;  // percent
    format.ColumnType = 0;
    format.CharCount = 12;
    format.AreaFlag8 = 1;  // absolute
    format.AreaValue12 = 300;
    format.AreaFlag9 = 0;  // relative: x the document's size / 1000
    format.AreaValue16 = 500;
    EXPECT_EQ(context.GetDocCharSize(), 500);
    // The format stores percent while this getter answers in thousandths: 80 becomes 800.
    EXPECT_EQ(context.GetDocCharHRatio(), 800);
    EXPECT_EQ(context.GetDocPitchMode(), 0);
    EXPECT_EQ(context.GetDocCharsPerLine(), 12);
    EXPECT_EQ(context.GetDocParaTopSpace(), 300);
    // The relative space is 500 thousandths of the layout's body size. The box's own size of 500
    // is not the base; it would give 250.
    EXPECT_EQ(context.GetDocParaBottomSpace(), layout.Body.CharSize / 2);
}

TEST_F(SubAreaContextTest, LayoutBoxLineCountIsComputedOnceAndStored) {
    const int32_t index = AddBox(8000, 5000);
    CFrameTextFormat& box = Box(index);
    box.FrameValues[0] = 200;
    box.FrameValues[1] = 300;  // inner height 4500
    box.Format.ColumnType = 0;
    box.Format.CharSize = 400;
    box.Format.CharVRatio = 100;
    box.Format.LineSpaceMode = 1;
    box.Format.LineSpace = 100;
    CLayoutBoxAreaContext context = BoxContext(index);
    ASSERT_EQ(context.Open(), 1);
    // A count of 0 means not computed yet. The call to GetAreaLineGap below does the computing and
    // writes the result into the box record, so this getter changes shared data.
    ASSERT_EQ(box.LineCount, 0);
    const std::optional<SpacingPair> gap = context.GetAreaLineGap();
    ASSERT_TRUE(gap);
    EXPECT_EQ(box.LineCount, 9);  // 4500 / (100 + 400)
    EXPECT_EQ(gap->Absolute, 1);
    // The 9 lines share 4500, a pitch of 500 each; less the character height of 400, this leaves
    // an absolute gap of 100.
    EXPECT_EQ(gap->Value, 4500 / 9 - 400);
    // A stored count is not refreshed when the spacing changes. Whoever edits the format has to
    // set LineCount back to 0 to get a new one.
    box.Format.LineSpace = 2000;  // the stored count stays
    EXPECT_EQ(context.GetAreaLineGap()->Value, 100);
    EXPECT_EQ(box.LineCount, 9);

    // A box too small for one line has no count and leaves the gap to the page level.
    box.LineCount = 0;
    // One line would need 10000 + 400 out of 4500, so the count is 0. An empty answer avoids
    // dividing by it.
    box.Format.LineSpace = 10000;
    EXPECT_FALSE(context.GetAreaLineGap());
    // In pitch mode the box's own line space answers.
    box.Format.ColumnType = 1;
    EXPECT_EQ(context.GetAreaLineGap()->Value, 10000);
}

// Opening again must keep the imposed record and not go back to the one in the frame table. The
// context holds its address, so the record has to live as long as the context; here it is declared
// first and destroyed last.
TEST_F(SubAreaContextTest, ImposedBoxRecordOutlivesOpen) {
    const int32_t index = AddBox(8000, 5000);
    CFrameTextFormat imposed{};
    ResetFrameTextFormat(imposed);
    imposed.Format.CharSize = 555;
    CLayoutBoxAreaContext context = BoxContext(index);
    ASSERT_EQ(context.Open(), 1);
    context.SetBoxRecord(imposed);
    ASSERT_EQ(context.Open(), 1);
    EXPECT_EQ(context.GetBoxRecord(), &imposed);
    EXPECT_EQ(context.Levels().AreaRecord, &imposed.Format);
    EXPECT_EQ(context.GetCharSize(), 555);
}

// The factory returns 1 with an object or 0 with a null pointer, so a failed case leaves nothing
// to free. Besides unknown styles, it refuses decoration number 9, as the records end at 8, and a
// box index for which no frame was registered.
TEST_F(SubAreaContextTest, FactoryMakesEachKindAndDropsThoseThatCannotOpen) {
    const int32_t box = AddBox(1000, 1000);
    struct Case {
        AreaDescriptor area;
        bool opens;
    };
    const Case cases[] = {
        {{AreaDescriptor::kFootnote, 0, 0, 0}, true},
        {{AreaDescriptor::kFootnote, 0, kMissingStyleId, 0}, false},
        {{AreaDescriptor::kDecoration, 0, 0, 4}, true},
        {{AreaDescriptor::kDecoration, 0, kMissingStyleId, 4}, false},
        {{AreaDescriptor::kDecoration, 0, 0, 9}, false},
        {{AreaDescriptor::kLayoutBox, box, 0, 0}, true},
        {{AreaDescriptor::kLayoutBox, box + 1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        void* out = nullptr;
        ASSERT_EQ(model.CreateAreaObject(area_object_type::kAreaContext, out, &c.area), c.opens ? 1 : 0)
            << c.area.Kind << " " << c.area.B << " " << c.area.C;
        if (!c.opens) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        // Ownership passes to the caller through the void pointer. It is cast to CAreaObject, the
        // base type, and a dynamic_cast then finds the actual kind; casting the void pointer
        // straight to a derived class would skip that check.
        std::unique_ptr<CAreaObject> object(static_cast<CAreaObject*>(out));
        auto* context = dynamic_cast<CSubAreaContext*>(object.get());
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->GetAreaDescriptor().Kind, c.area.Kind);
    }
    void* out = nullptr;
    const AreaDescriptor boxArea{AreaDescriptor::kLayoutBox, box, 0, 0};
    ASSERT_EQ(model.CreateAreaObject(area_object_type::kAreaContext, out, &boxArea), 1);
    std::unique_ptr<CAreaObject> object(static_cast<CAreaObject*>(out));
    // The reference form of dynamic_cast throws if the kind is wrong. The address check shows that
    // the factory gave the context the model's frame table, since a context without one has no box
    // record.
    EXPECT_EQ(dynamic_cast<CLayoutBoxAreaContext&>(*object).GetBoxRecord(), &Box(box));
}

}  // namespace
}  // namespace vlk
