// The direct layout queries of the rest of the control: columns at a line, the column of an
// object, frames in the way of a rectangle, set-up pages, header and footer bits, the first
// footnote of a page, and the page of a text position on a laid-out document.

#include <gtest/gtest.h>

#include <memory>

#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/object_context.h"
#include "tests/control/layout/pages/laid_out_pages_fixture.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/support/footnote_document.h"

namespace vlk::testing {
namespace {

class LayoutQueries : public LaidOutPagesFixture {
protected:
    // Page 0: three columns 2000 wide with gaps of 500 (lines 0-4, 5-9, 10-14); page 1: one
    // column (lines 15-19); lines 0-19 laid out.
    void SetUp() override {
        LaidOutPagesFixture::SetUp();
        LayOutPapers({1, 1});
        main = MainArea(20, {0, 5, 10, 15});
        main->SetLastLaidOutLine(19);
        for (int32_t page = 0; page < 2; ++page) {
            manager->GetPage(page)->FirstLine = page == 0 ? 0 : 15;
            manager->GetPage(page)->LastLine = page == 0 ? 14 : 19;
        }
        root0 = AddRoot(0, {1000, 1000, 8500, 12000});
        AddColumns(*root0, {{0, 4}, {5, 9}, {10, 14}}, 2000, 500);
        CALayoutObject* root1 = AddRoot(1, {1000, 1000, 8500, 12000});
        AddColumns(*root1, {{15, 19}}, 7500, 0);
    }

    CAAreaLayout* main = nullptr;
    CALayoutObject* root0 = nullptr;
};

TEST_F(LayoutQueries, ColumnsAtALineCountTheColumnsOfItsBox) {
    const struct {
        int32_t line;
        int32_t columns;
    } cases[] = {{0, 3}, {7, 3}, {14, 3}, {15, 1}, {19, 1}, {30, -1}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(manager->GetColumnCountAtLine(c.line), c.columns) << c.line;
}

TEST_F(LayoutQueries, AnObjectBelongsToTheColumnItOverlapsWithTheSmallestFirstLineElseTheNearest) {
    const CALayoutObjectList& columns = root0->GetChildren();
    CALayoutObject& first = Child(*root0, 0);   // absolute 1000-3000
    CALayoutObject& second = Child(*root0, 2);  // absolute 3500-5500
    CALayoutObject& third = Child(*root0, 4);   // absolute 6000-8000
    const struct {
        CALayoutRect rect;
        CALayoutObject* column;
    } cases[] = {
        {{2500, 2000, 4000, 3000}, &first},    // over the first two: the smaller first line
        {{5000, 2000, 6500, 3000}, &second},   // over the second and third
        {{3300, 2000, 3450, 3000}, &second},   // in the gap, nearer the second
        {{8100, 2000, 8400, 3000}, &third},    // right of every column: the nearest
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CALayoutObject> object = Make(layout_kind::kLayoutBoxFrame, 1, c.rect);
        EXPECT_EQ(manager->PickColumnBox(object.get(), &columns), c.column) << c.rect.Left;
    }
    // Columns that hold no laid-out line are never chosen.
    main->SetLastLaidOutLine(4);
    const std::unique_ptr<CALayoutObject> overThird = Make(layout_kind::kLayoutBoxFrame, 1, {6500, 0, 7000, 100});
    EXPECT_EQ(manager->PickColumnBox(overThird.get(), &columns), &first);
    main->SetLastLaidOutLine(-1);
    EXPECT_EQ(manager->PickColumnBox(overThird.get(), &columns), nullptr);
    EXPECT_EQ(manager->PickColumnBox(nullptr, &columns), nullptr);
}

TEST_F(LayoutQueries, TheMainListIsSearchedByTheWholeKeyAndOnlyItsTopObjects) {
    EXPECT_EQ(manager->FindObjectInMainList(0, {layout_kind::kPageRoot, 0, 0, 0, 0}), root0);
    EXPECT_EQ(manager->FindObjectInMainList(0, {layout_kind::kPageRoot, 0, 1, 0, 0}), nullptr);
    EXPECT_EQ(manager->FindObjectInMainList(0, {layout_kind::kBody, 0, 0, 0, 0}), nullptr);
    EXPECT_EQ(manager->FindObjectInMainList(2, {layout_kind::kPageRoot, 0, 0, 0, 0}), nullptr);
    EXPECT_EQ(manager->FindObjectInMainList(-1, {layout_kind::kPageRoot, 0, 0, 0, 0}), nullptr);
}

TEST_F(LayoutQueries, AFrameObstructsWhatMeetsItOutsideItsOwnText) {
    // A frame box in the first column, absolute {1500, 3000, 2500, 4000}.
    CALayoutObject& column = Child(*root0, 0);
    CALayoutObject& frame = column.AddChild(Make(layout_kind::kLayoutBoxFrame, 7, {500, 2000, 1500, 3000}));
    const struct {
        CALayoutRect rect;
        int obstructs;
    } cases[] = {
        {{1000, 1000, 1400, 2000}, 0},  // wholly above and beside
        {{1000, 1000, 1500, 3000}, 1},  // touches the corner: meets
        {{2000, 3500, 3000, 4500}, 1},  // overlaps
        {{1600, 3100, 2400, 3900}, 0},  // inside the frame's own text area
    };
    const CALayoutKey columnKey = column.GetKey();
    for (const auto& c : cases) {
        EXPECT_EQ(manager->FrameObstructsRect(frame, c.rect), c.obstructs) << c.rect.Left << "," << c.rect.Top;
        EXPECT_EQ(manager->IsRectFreeInSubtree(column, c.rect), 1 - c.obstructs) << c.rect.Left;
        EXPECT_EQ(manager->IsRectFreeOnPage(columnKey, 0, c.rect), 1 - c.obstructs) << c.rect.Left;
    }
    // A figure frame never obstructs.
    const std::unique_ptr<CALayoutObject> figure = Make(layout_kind::kFigureFrame, 8, {0, 0, 5000, 5000});
    EXPECT_EQ(manager->FrameObstructsRect(*figure, {100, 100, 200, 200}), 0);
    // A block from the last column of page 0 on to the column of page 1: it meets a frame of
    // that column on page 0, or passes below it; a key no page holds breaks the chain.
    CALayoutObject& last = Child(*root0, 4);  // absolute 6000-8000
    last.AddChild(Make(layout_kind::kLayoutBoxFrame, 9, {500, 2000, 1500, 3000}));
    const CALayoutKey lastKey = last.GetKey();
    EXPECT_EQ(manager->IsRangeRectFree(lastKey, 0, 6000, 3500, 1, 7000, 2000), 0);
    EXPECT_EQ(manager->IsRangeRectFree(lastKey, 0, 6000, 4500, 1, 7000, 2000), 1);
    EXPECT_EQ(manager->IsRangeRectFree({layout_kind::kBody, 0, 99, 0, 0}, 0, 0, 0, 1, 10, 10), 0);
}

TEST_F(LayoutQueries, PagesWaitingToBeSetUpArePassedOverAndElementBitsCleared) {
    LayOutPapers({1, 1, 1, 1, 1, 1});
    for (int32_t page = 3; page <= 5; ++page) manager->GetPage(page)->Flags = 0;
    const struct {
        int32_t from;
        int32_t answer;
    } cases[] = {{5, 2}, {3, 2}, {2, 2}, {0, 0}, {9, 9}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(manager->GetLastSetUpPage(c.from), c.answer) << c.from;
    manager->GetPage(0)->Flags = 0;
    EXPECT_EQ(manager->GetLastSetUpPage(0), 0);

    for (int32_t page = 0; page <= 5; ++page) {
        manager->GetPage(page)->Style = page % 2 == 0 ? 1 : 2;
        manager->GetPage(page)->ElementMask = 0x1FF;
    }
    manager->ClearElementBits(1, 0x0F);
    for (int32_t page = 0; page <= 5; ++page) {
        EXPECT_EQ(manager->GetPage(page)->ElementMask, page % 2 == 0 ? 0x1F0u : 0x1FFu) << page;
    }
}

TEST_F(LayoutQueries, TheFirstFootnoteOfAPageHasTheSmallestFirstLine) {
    std::unique_ptr<CALayoutObjectContext> context = manager->CreateObjectContext();
    ASSERT_NE(context, nullptr);
    CALayoutKey key;
    EXPECT_EQ(context->GetFirstFootnoteKey(0, key), 0);
    EXPECT_EQ(context->GetFirstFootnoteKey(7, key), 0);
    const CAAreaKey notes{CAAreaKey::kFootnote, 0, 0, 0};
    manager->AddToPage(MakeBox(layout_kind::kFootnote, 1, {0, 0, 10, 10}, notes, nullptr, 12, 14), 0);
    manager->AddToPage(MakeBox(layout_kind::kFootnote, 2, {0, 0, 10, 10}, notes, nullptr, 7, 9), 0);
    manager->AddToPage(MakeBox(layout_kind::kFootnote, 3, {0, 0, 10, 10}, notes, nullptr, 7, 8), 0);
    ASSERT_EQ(context->GetFirstFootnoteKey(0, key), 1);
    EXPECT_EQ(key.Number, 2);
    // Without an attached object a page rectangle stays as it is.
    const CALayoutRect rect{1, 2, 3, 4};
    EXPECT_EQ(context->PageRectToLocal(rect), rect);
    // No footnote area box: no start.
    EXPECT_EQ(manager->GetFootnoteAreaStart(), -1);
}

TEST_F(LayoutQueries, HeaderAndFooterBoxesAreFoundByTheSideTheirAreaTakes) {
    CLayoutStyleSheet* sheet = GetDocumentModel(control)->GetStyleSheet();
    CDocPageLayout layout{};
    ASSERT_EQ(sheet->GetDocPageLayout(layout), 1);
    layout.HeaderFooter[0].Position = CHeaderFooterRecord::kTop;
    layout.HeaderFooter[1].Position = CHeaderFooterRecord::kBottom;
    layout.HeaderFooter[2].Position = CHeaderFooterRecord::kRight;
    ASSERT_EQ(sheet->SetDocPageLayout(layout, 0), 1);
    CALayoutObject* boxes[3] = {};
    for (int32_t n = 0; n < 3; ++n) {
        std::unique_ptr<CALayoutObject> box = Make(layout_kind::kHeaderFooter, n, {0, 0, 100, 100});
        box->SetAreaKey(CAAreaKey{CAAreaKey::kHeaderFooter, 0, 0, n});
        boxes[n] = manager->AddToPage(std::move(box), 0);
    }
    const struct {
        int32_t code;
        CALayoutObject* box;
    } cases[] = {{0, nullptr}, {1, boxes[1]}, {2, nullptr}, {3, boxes[2]}};  // area 0 is never found
    std::unique_ptr<CALayoutObjectContext> context = manager->CreateObjectContext();
    for (const auto& c : cases) {
        EXPECT_EQ(manager->FindHeaderFooterBoxByCode(0, c.code), c.box) << c.code;
        CALayoutKey key;
        EXPECT_EQ(context->GetHeaderFooterKey(0, c.code, key), c.box != nullptr ? 1 : 0) << c.code;
        if (c.box != nullptr) { EXPECT_EQ(key, c.box->GetKey()); }
    }
    CALayoutKey key;
    EXPECT_EQ(context->GetHeaderFooterKey(0, 4, key), 0);
    EXPECT_EQ(manager->FindHeaderFooterBoxByCode(9, 1), nullptr);
}

using LaidOutDocumentQueries = LineFlowFixture;

TEST_F(LaidOutDocumentQueries, APositionFindsItsPageAndTheStartOfTheNextPage) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    CALayoutRect rect{5, 6, 7, 8};
    document.manager->GetFirstPageContentRect(rect);
    EXPECT_EQ(rect, (CALayoutRect{5, -1, 7, 8}));  // no pagination yet: only the top written

    ASSERT_TRUE(document.SetText(JapaneseParagraphs(120, 70)));
    // Asked before the text is laid out, the question paginates the whole document.
    int32_t page = -1;
    int32_t nextStart = -1;
    ASSERT_EQ(document.manager->GetPageOfPosition(0, &nextStart, &page), 1);
    EXPECT_EQ(page, 0);
    ASSERT_EQ(document.manager->IsMainTextComplete(), 1);
    ASSERT_GE(document.manager->GetLastTextPage(), 2);
    CALineTable* table = document.MainTable();
    EXPECT_EQ(nextStart, table->GetLine(document.manager->LastLineOfPage(0))->NextStart);
    EXPECT_EQ(nextStart, table->GetLine(document.manager->FirstLineOfPage(1))->StartPos());

    // A position on the last page: that page, and the end of its last laid-out line.
    const int32_t end = document.body->GetCount() - 2;
    ASSERT_EQ(document.manager->GetPageOfPosition(end, &nextStart, &page), 1);
    EXPECT_EQ(page, document.manager->GetLastTextPage());
    EXPECT_GT(nextStart, end);
    EXPECT_EQ(document.manager->GetPageOfPosition(end, nullptr, nullptr), 1);

    // The content of page 0 spans the body plus two pitches, from a leading above the text to
    // a leading below the column's last line.
    CALayoutRect body;
    ASSERT_TRUE(document.manager->GetBodyRect(0, document.manager->GetPageStyle(0), body));
    const CALayoutLine& first = *table->GetLine(0);
    document.manager->GetFirstPageContentRect(rect);
    EXPECT_EQ(rect.Left, body.Left);
    EXPECT_EQ(rect.Top, body.Top - first.Leading);
    EXPECT_GT(rect.Right, body.Right);
    const CALayoutObject& column = *document.Column(0);
    EXPECT_EQ(rect.Bottom, document.manager->GetColumnContentEnd(column) + first.Leading);
    const CALayoutLine& lastLine = *table->GetLine(column.GetLastLine());
    EXPECT_EQ(document.manager->GetColumnContentEnd(column),
              column.GetInnerRect().Top + lastLine.Y + lastLine.Height + lastLine.SpaceBefore);
    EXPECT_EQ(document.manager->GetColumnCountAtLine(0), 1);
}

// The footnote area box stands on page 0 after the last footnote's lines; the footnote area
// starts there. Without page-foot placement the boxes stay out of sight and it stands too.
TEST_F(LaidOutDocumentQueries, TheFootnoteAreaStartsAfterTheLastFootnote) {
    for (const uint8_t position : {uint8_t{1}, uint8_t{0}}) {
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        std::vector<test_support::BodyPiece> pieces;
        for (int32_t p = 0; p < 40; ++p) {
            pieces.push_back({JapaneseParagraphs(1, 60), p % 8 == 3 ? u"脚注の本文です。" : u""});
        }
        ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(document.control, 1, 400));
        CDocPageLayout layout{};
        CLayoutStyleSheet* sheet = GetDocumentModel(document.control)->GetStyleSheet();
        ASSERT_EQ(sheet->GetDocPageLayout(layout), 1);
        layout.FootNotePosition = position;
        ASSERT_EQ(sheet->SetDocPageLayout(layout, 0), 1);
        ASSERT_TRUE(test_support::AddBodyWithFootnotes(document.control, pieces));
        ASSERT_EQ(document.manager->LayoutAll(), 1);

        int32_t last = CALayoutManager::kNoFootnote;
        for (int32_t id = document.manager->GetFirstFootnote(); id != CALayoutManager::kNoFootnote;
             id = document.manager->GetNextFootnote(id)) {
            last = id;
        }
        ASSERT_NE(last, CALayoutManager::kNoFootnote);
        int32_t page = -1;
        const CALayoutObject* box = document.manager->FindFootnoteBox(last, page);
        ASSERT_NE(box, nullptr) << int{position};
        CALayoutObject* area = document.manager->FindObjectInMainList(0, kFootnoteAreaBoxKey);
        ASSERT_NE(area, nullptr) << int{position};
        EXPECT_EQ(area->GetFirstLine(), box->GetLastLine() + 1);
        EXPECT_LT(area->GetRect().Right, 0);  // out of sight
        const CALayoutLine* after = document.manager->GetFootnoteArea()->GetLine(box->GetLastLine() + 1);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(document.manager->GetFootnoteAreaStart(), after->StartPos()) << int{position};
        EXPECT_GT(document.manager->GetFootnoteAreaStart(), 0);
        // Set up again at its own first line, the box stands as it is.
        const int32_t shownLast = area->GetLastLine();
        EXPECT_EQ(document.manager->SetUpFootnoteArea(area->GetFirstLine()), area);
        EXPECT_EQ(area->GetLastLine(), shownLast);
        EXPECT_EQ(document.manager->FindObjectInMainList(0, kFootnoteAreaBoxKey), area);
    }
}

}  // namespace
}  // namespace vlk::testing
