/*
 * Checks the lookups that tell an area's direction, margins, paper and decorations from the
 * document layout, a page style or a layout box record. The fixture opens a model with a
 * horizontal document, one page style with its own settings, one that leaves them unset, and one
 * box. The numbers differ from source to source, so a result shows which record it was read from.
 * Area queries go through the style sheet and frame table, while decoration queries work on a
 * DecorationRecords bundle that tests fill by hand or take from an opened area context.
 */
#include <gtest/gtest.h>

#include <memory>

#include "control/areas/area_queries.h"
#include "control/areas/decoration_queries.h"
#include "control/areas/sub_area_contexts.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {
namespace {

constexpr uint16_t kVerticalStyle = 5;  // sets its text flow and margins
constexpr uint16_t kUnsetStyle = 6;     // leaves them to the document
// Never added to the sheet, so a lookup with this number has to fall back to the document.
constexpr uint16_t kMissingStyle = 77;

// Margin belongs to the side named by the placement, and the far value to the opposite side. For a
// right placement with 800 and 600, the right margin is 800 and the left 600.
void SetDecoration(CHeaderFooterRecord& record, uint8_t placement, int32_t margin, int32_t far) {
    record.Position = placement;
    record.Margin = margin;
    record.DecoValue16 = far;
}

// Builds the shared document anew for each test. The numbers set here are the ones the tables
// below expect, so changing one means changing those rows too.
class AreaQueriesTest : public ::testing::Test {
protected:
    AreaQueriesTest() {
        EXPECT_EQ(model.Open(nullptr), 1);
        sheet = model.GetStyleSheet();

        CDocPageLayout doc{};
        // Starts from the layout the opened model already has, so fields not set below keep their
        // values when it is written back.
        CopyDocPageLayout(doc, sheet->DocPageLayout());
        doc.TextFlow = 0;
        doc.DoublePrint = 0;
        doc.TopMargin = 2000;
        doc.BottomMargin = 2100;
        doc.LeftMargin = 2200;
        doc.RightMargin = 2300;
        doc.CenterMargin = 0;
        // Record 0 is the page number. It and record 3 sit at the left and right here but at the
        // bottom and top in the page style, so a margin also reveals which record was used.
        SetDecoration(doc.HeaderFooter[0], CHeaderFooterRecord::kLeft, 500, 400);
        SetDecoration(doc.HeaderFooter[3], CHeaderFooterRecord::kRight, 800, 600);
        EXPECT_EQ(sheet->SetDocPageLayout(doc, 0), 1);

        CPageLayoutStyle vertical{};
        // The reset puts the fields into the state the queries read as unset. The second style
        // gets nothing more than this, which is why it falls back to the document.
        ResetPageLayoutStyle(vertical, 0, 0, 0);
        vertical.TextFlow = 1;
        vertical.TopMargin = 1000;
        vertical.BottomMargin = 1100;
        vertical.LeftMargin = 1200;
        vertical.RightMargin = 1300;
        vertical.CenterMargin = 50;
        vertical.PaperWidth = 20000;
        vertical.PaperHeight = 30000;
        vertical.DoublePrint = 1;
        SetDecoration(vertical.HeaderFooter[0], CHeaderFooterRecord::kBottom, 300, 200);
        SetDecoration(vertical.HeaderFooter[3], CHeaderFooterRecord::kTop, 900, 100);
        EXPECT_EQ(sheet->AddPageStyle(vertical, u"v", nullptr, kVerticalStyle), 0);
        CPageLayoutStyle unset{};
        ResetPageLayoutStyle(unset, 0, 0, 0);
        EXPECT_EQ(sheet->AddPageStyle(unset, u"u", nullptr, kUnsetStyle), 0);

        uint16_t store = 0;
        CTextStore* made = nullptr;
        // The text store has to exist before the frame, because the frame is built with the
        // store's number.
        EXPECT_TRUE(model.GetTextStores()->CreateStore(0, store, made));
        // The table takes over the frame and returns the index that box areas carry in their A
        // field.
        box = model.GetFrameTable()->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
        CFrameTextFormat& record = *model.GetFrameTable()->GetFrameBoxRecord(box);
        record.TextFlow = 1;
        // These four are read as the top, bottom, left and right margins, in this order.
        record.FrameValues[0] = 10;
        record.FrameValues[1] = 20;
        record.FrameValues[2] = 30;
        record.FrameValues[3] = 40;
    }

    CDocumentModel model;
    CLayoutStyleSheet* sheet = nullptr;
    int32_t box = -1;
};

TEST_F(AreaQueriesTest, DirectionAndMarginsOfEveryKind) {
    const PageMargins doc{2000, 2100, 2200, 2300, 0};
    const PageMargins none{};
    struct Case {
        AreaDescriptor area;
        int32_t vertical;
        PageMargins margins;
    };
    // B names the page style, C the decoration record and A the box. A decoration at the left or
    // right runs vertically and one at the top or bottom horizontally, whatever the body does.
    // Footnotes take their direction from the page style but have no margins. A record index of 9
    // or -1 and an unregistered box give horizontal and zero margins.
    const Case cases[] = {
        {{AreaDescriptor::kBody, 0, 0, 0}, 0, doc},
        {{AreaDescriptor::kBody, 0, kVerticalStyle, 0}, 1, {1000, 1100, 1200, 1300, 50}},
        {{AreaDescriptor::kBody, 0, kUnsetStyle, 0}, 0, doc},
        {{AreaDescriptor::kBody, 0, kMissingStyle, 0}, 0, doc},
        {{AreaDescriptor::kFootnote, 0, kVerticalStyle, 0}, 1, none},
        {{AreaDescriptor::kFootnote, 0, 0xFFFF, 0}, 0, none},
        // Decorations: the record's Margin on its own side, the far margin opposite.
        {{AreaDescriptor::kDecoration, 0, 0, 3}, 1, {0, 0, 600, 800, 0}},
        {{AreaDescriptor::kDecoration, 0, kVerticalStyle, 3}, 0, {900, 100, 0, 0, 0}},
        {{AreaDescriptor::kDecoration, 0, kMissingStyle, 3}, 1, {0, 0, 600, 800, 0}},
        {{AreaDescriptor::kDecoration, 0, 0, 0}, 1, {0, 0, 500, 400, 0}},
        // The page number of a page style: its own record while it sets its text flow, else the
        // document's with the sides read as bottom and top.
        {{AreaDescriptor::kDecoration, 0, kVerticalStyle, 0}, 0, {200, 300, 0, 0, 0}},
        {{AreaDescriptor::kDecoration, 0, kUnsetStyle, 0}, 0, {400, 500, 0, 0, 0}},
        {{AreaDescriptor::kDecoration, 0, 0, 9}, 0, none},
        {{AreaDescriptor::kDecoration, 0, 0, -1}, 0, none},
        {{AreaDescriptor::kLayoutBox, box, 0, 0}, 1, {10, 20, 30, 40, 0}},
        {{AreaDescriptor::kLayoutBox, box + 1, 0, 0}, 0, none},
        {{AreaDescriptor::kAnchored, 0, 0, 0}, 0, none},
    };
    for (const Case& c : cases) {
        // Adds the four descriptor fields to a failure message, since the rows have no names.
        SCOPED_TRACE(testing::Message() << c.area.Kind << " " << c.area.A << " " << c.area.B << " " << c.area.C);
        EXPECT_EQ(IsAreaVertical(*sheet, model.GetFrameTable(), c.area), c.vertical);
        const PageMargins m = GetAreaMargins(*sheet, model.GetFrameTable(), c.area);
        EXPECT_EQ(m.Top, c.margins.Top);
        EXPECT_EQ(m.Bottom, c.margins.Bottom);
        EXPECT_EQ(m.Left, c.margins.Left);
        EXPECT_EQ(m.Right, c.margins.Right);
        EXPECT_EQ(m.Center, c.margins.Center);
    }
    // Without a frame table a box has no record to read.
    const AreaDescriptor boxArea{AreaDescriptor::kLayoutBox, box, 0, 0};
    EXPECT_EQ(IsAreaVertical(*sheet, nullptr, boxArea), 0);
    EXPECT_EQ(GetAreaMargins(*sheet, nullptr, boxArea).Top, 0);
}

TEST_F(AreaQueriesTest, PaperOfAPageStyleFallsBackToTheDocument) {
    const CDocPageLayout& doc = sheet->DocPageLayout();
    // 0 and 0xFFFF name no page style, one style leaves its paper unset and one does not exist.
    // All four must answer with the document's paper.
    for (int32_t id : {0, 0xFFFF, int32_t{kUnsetStyle}, int32_t{kMissingStyle}}) {
        const PagePaper paper = GetPageStylePaper(*sheet, {AreaDescriptor::kBody, 0, id, 0});
        EXPECT_EQ(paper.Size.Width, doc.PaperWidth) << id;
        EXPECT_EQ(paper.Size.Height, doc.PaperHeight) << id;
        EXPECT_EQ(paper.Split, doc.DoublePrint) << id;
    }
    const PagePaper own = GetPageStylePaper(*sheet, {AreaDescriptor::kBody, 0, kVerticalStyle, 0});
    EXPECT_EQ(own.Size.Width, 20000);
    EXPECT_EQ(own.Size.Height, 30000);
    EXPECT_EQ(own.Split, 1);

    DocFootnoteLayout footnotes;
    // Comparing addresses shows that the document layout itself is returned and not a copy. The
    // second argument is an optional output and may be null, as the last check does.
    EXPECT_EQ(&GetDocFootnoteLayout(*sheet, &footnotes), &doc);
    EXPECT_EQ(footnotes.Margin, doc.FootNoteMargin);
    EXPECT_EQ(footnotes.Shown, doc.FootNote);
    EXPECT_EQ(&GetDocFootnoteLayout(*sheet, nullptr), &doc);
}

TEST_F(AreaQueriesTest, DecorationQueriesReadThePageStyleInForce) {
    // Works on a copy, so the changes to visibility and mirroring below do not reach the sheet.
    CDocPageLayout doc{};
    CopyDocPageLayout(doc, sheet->DocPageLayout());
    CPageLayoutStyle style{};
    ResetPageLayoutStyle(style, 0, 0, 0);
    style.TextFlow = 0;
    // Set to a different side than the document's record 0, so that reading the style's record by
    // mistake would give top and not bottom.
    SetDecoration(style.HeaderFooter[0], CHeaderFooterRecord::kTop, 0, 0);
    SetDecoration(style.HeaderFooter[3], CHeaderFooterRecord::kLeft, 0, 0);
    SetDecoration(style.HeaderFooter[4], CHeaderFooterRecord::kRight, 0, 0);
    style.HeaderFooter[4].Visible = 1;
    doc.HeaderFooter[4].Visible = 0;
    // The mirror value differs too: the document has 2 and the style 1, and the expected 2 proves
    // which one was read.
    doc.HeaderFooter[0].Format.DecoFlag21 = 2;
    style.HeaderFooter[0].Format.DecoFlag21 = 1;

    // The last number is the index of the area's own decoration record. The second set has no page
    // style, so its sides are returned as they are stored.
    const DecorationRecords withStyle{&doc, &style, 3};
    const DecorationRecords documentOnly{&doc, nullptr, 1};
    // Record 0 is the document's whatever the page style; the sides of a horizontal page style
    // read as bottom and top.
    EXPECT_EQ(GetDecorationPlacement(withStyle, 0), CHeaderFooterRecord::kBottom);  // the document's left
    // Index -1 is a valid request here, while 9 and -2 below are rejected with the result -1.
    EXPECT_EQ(GetDecorationPlacement(withStyle, -1), CHeaderFooterRecord::kBottom);
    EXPECT_EQ(GetDecorationPlacement(withStyle, 4), CHeaderFooterRecord::kTop);
    EXPECT_EQ(GetDecorationPlacement(documentOnly, 3), CHeaderFooterRecord::kRight);
    EXPECT_EQ(GetDecorationMirror(withStyle, 0), 2);
    EXPECT_EQ(GetDecorationPlacement(withStyle, 9), -1);
    EXPECT_EQ(GetDecorationMirror(withStyle, -2), -1);
    // A vertical page style has real left and right sides, so record 3 is now reported as left and
    // not turned into bottom.
    style.TextFlow = 1;
    EXPECT_EQ(GetDecorationPlacement(withStyle, 3), CHeaderFooterRecord::kLeft);

    // The 9 can be told apart from either result. It is overwritten for a valid index but must
    // survive the call with index 10, which returns 0 and leaves the output alone.
    uint8_t visible = 9;
    EXPECT_EQ(GetDecorationVisible(withStyle, 4, visible), 1);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(GetDecorationVisible(documentOnly, 4, visible), 0);
    EXPECT_EQ(visible, 0);
    visible = 9;
    EXPECT_EQ(GetDecorationVisible(documentOnly, 10, visible), 0);
    EXPECT_EQ(visible, 9);
}

TEST_F(AreaQueriesTest, DecorationInfoGivesThePageNumberHeight) {
    CDocPageLayout doc{};
    CopyDocPageLayout(doc, sheet->DocPageLayout());
    // The height is the character size times the vertical ratio in percent: 500 * 50 / 100 = 250.
    doc.HeaderFooter[0].Format.CharSize = 500;
    doc.HeaderFooter[0].Format.CharVRatio = 50;
    DecorationInfo info;
    // An ASSERT is used because info holds no meaningful height if the call fails.
    ASSERT_EQ(GetDecorationInfo({&doc, nullptr, 1}, sheet, 1, info), 1);
    EXPECT_EQ(info.PageNumberHeight, 250);
    EXPECT_EQ(sheet->GetStateFlags() & CLayoutStyleSheet::kInitialised, 0u);  // the texts are made

    // Unset fields come from the page level.
    doc.HeaderFooter[0].Format.CharSize = 0x7FFFFFFF;
    doc.HeaderFooter[0].Format.CharVRatio = 0xFFFF;
    doc.Body.CharSize = 400;
    doc.Body.CharVRatio = 100;
    // The style sheet may be null here, and the height is still worked out from the records alone.
    ASSERT_EQ(GetDecorationInfo({&doc, nullptr, 1}, nullptr, -1, info), 1);
    EXPECT_EQ(info.PageNumberHeight, 400);
    EXPECT_EQ(GetDecorationInfo({&doc, nullptr, 1}, nullptr, 9, info), 0);

    // The context has to be opened before its records are read. Its C field becomes the own index,
    // 6 here, and the layout pointer refers to the sheet's own document layout.
    CHeaderFooterAreaContext footer(model, {AreaDescriptor::kDecoration, 0, 0, 6});
    ASSERT_EQ(footer.Open(), 1);
    const DecorationRecords own = DecorationRecordsOf(footer);
    EXPECT_EQ(own.OwnIndex, 6);
    EXPECT_EQ(own.DocLayout, &sheet->DocPageLayout());
    CFootnoteAreaContext footnotes(model, {AreaDescriptor::kFootnote, 0, 0, 0});
    ASSERT_EQ(footnotes.Open(), 1);
    // A footnote area has no decoration record of its own and gets index 1.
    EXPECT_EQ(DecorationRecordsOf(footnotes).OwnIndex, 1);
}

}  // namespace
}  // namespace vlk
