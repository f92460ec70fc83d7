// Footnotes at the page foot: the block of footnote boxes stacked above the page's separator
// with the page root ending above it, the placement of a footnote with its reference (moved,
// continued on pages of its own, or taking its reference line to the next page) and the
// results of the placement.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/layout/line_table.h"
#include "tests/control/layout/pages/laid_out_pages_fixture.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/support/footnote_document.h"
#include "tests/support/vertical_writing.h"

namespace vlk::testing {
namespace {

constexpr int32_t kSeparator = 300;

// ---- the block operations over boxes set up by hand ----

class FootnoteBlockTest : public LaidOutPagesFixture {
protected:
    void SetUp() override {
        LaidOutPagesFixture::SetUp();
        LayOutPapers({1});
        ASSERT_NE(MainArea(40), nullptr);
        ASSERT_TRUE(manager->GetBodyRect(0, manager->GetPageStyle(0), body));
        root = AddRoot(0, body);
        ASSERT_NE(root, nullptr);
        AddColumns(*root, {{0, 39}}, body.Width(), 0);
    }
    // A footnote box of the extent at the end of page 0's main list, its reference in `anchor`.
    CALayoutObject& Footnote(int32_t id, int32_t extent, int32_t anchor) {
        CALayoutPage& page = *manager->GetPage(0);
        page.MainList.push_back(Make(layout_kind::kFootnote, id, {body.Left, 0, body.Right, extent}));
        CALayoutObject& box = *page.MainList.back();
        box.SetOwner(&page.MainList, std::prev(page.MainList.end()), nullptr);
        box.SetAnchorLine(anchor);
        return box;
    }
    int32_t CountKind(int32_t kind) {
        int32_t count = 0;
        for (const auto& object : manager->GetPage(0)->MainList) count += object->Kind() == kind ? 1 : 0;
        return count;
    }

    CALayoutRect body;
    CALayoutObject* root = nullptr;
};

TEST_F(FootnoteBlockTest, BoxesStackUpwardFromTheEdgeAndTheRootEndsAboveThem) {
    CALayoutObject& first = Footnote(1, 300, 2);
    CALayoutObject& second = Footnote(2, 200, 5);
    CALayoutManager::CAFootnoteBlock list;
    ASSERT_EQ(manager->CollectFootnoteBoxes(list, manager->GetPage(0)->MainList, 0x7FFFFFFF, 1, 0), 2);
    ASSERT_EQ(list.front(), &second);
    EXPECT_EQ(manager->StackBoxes(list, 0, 1, 10000), 500);
    EXPECT_EQ(second.GetRect().Top, 9800);
    EXPECT_EQ(second.GetRect().Bottom, 10000);
    EXPECT_EQ(first.GetRect().Top, 9500);
    EXPECT_EQ(first.GetRect().Bottom, 9800);

    // Against the real body the page root ends where the block begins.
    EXPECT_EQ(manager->RestackFootnotesAtEnd(0, 40), 1);
    EXPECT_EQ(second.GetRect().Bottom, body.Bottom);
    EXPECT_EQ(first.GetRect().Top, body.Bottom - 500);
    EXPECT_EQ(root->GetRect().Bottom, body.Bottom - 500);
    CALayoutRect block;
    ASSERT_EQ(manager->GetFootnoteBlockRect(0, block), 0) << "no footnote settings yet";
}

TEST_F(FootnoteBlockTest, TheFootnoteBoxSearchFollowsEveryAddAndRemoval) {
    ASSERT_NE(manager->GetOrAddPage(3), nullptr);
    for (int32_t p = 1; p <= 3; ++p) manager->GetPage(p)->Flags |= CALayoutPage::kSetUp;
    const auto put = [&](CALayoutObjectList& list, int32_t id) -> CALayoutObject& {
        list.push_back(Make(layout_kind::kFootnote, id, {body.Left, 0, body.Right, 100}));
        list.back()->SetOwner(&list, std::prev(list.end()), nullptr);
        return *list.back();
    };
    // Footnote 7 begins on page 2 and continues on page 3; footnote 9 is parked.
    CALayoutObject& first = put(manager->GetPage(2)->MainList, 7);
    CALayoutObject& second = put(manager->GetPage(3)->MainList, 7);
    first.SetNextPart(&second);
    second.SetPrevPart(&first);
    CALayoutObject& parked = put(manager->GetParkedObjects(), 9);
    int32_t page = 99;
    for (const int32_t near : {0, 2, 3, 50}) {
        EXPECT_EQ(manager->FindFootnoteBox(7, page, near), &first) << near;
        EXPECT_EQ(page, 2) << near;
    }
    EXPECT_EQ(manager->FindFootnoteBox(9, page, 3), &parked);
    EXPECT_EQ(page, -1);
    EXPECT_EQ(manager->FindFootnoteBox(8, page, 3), nullptr) << "never placed";
    EXPECT_EQ(page, -1);

    // Of two first boxes the last at or before the page asked about wins, else the first after.
    CALayoutObject& early = put(manager->GetPage(1)->MainList, 8);
    CALayoutObject& late = put(manager->GetPage(3)->MainList, 8);
    EXPECT_EQ(manager->FindFootnoteBox(8, page, 2), &early);
    EXPECT_EQ(manager->FindFootnoteBox(8, page, 0), &early);
    EXPECT_EQ(manager->FindFootnoteBox(8, page, 3), &late);
    EXPECT_EQ(page, 3);

    // A key that changes moves the box from one footnote to the other; a box deleted leaves.
    late.SetKey(CALayoutKey{layout_kind::kFootnote, 9, 0, 0, 0}, 0, 0, 0);
    EXPECT_EQ(manager->FindFootnoteBox(8, page, 3), &early);
    EXPECT_EQ(manager->FindFootnoteBox(9, page, 0), &late) << "a page before the parked box";
    early.Detach().reset();
    EXPECT_EQ(manager->FindFootnoteBox(8, page, 0), nullptr);
    // The part continued on a set-up page stays and leads the footnote now.
    EXPECT_EQ(manager->DeleteFootnote(7), 2);
    EXPECT_EQ(manager->FindFootnoteBox(7, page, 0), &second);
    EXPECT_EQ(page, 3);
    // Pages that go take their boxes with them.
    manager->GetPage(3)->MainList.clear();
    EXPECT_EQ(manager->FindFootnoteBox(7, page, 0), nullptr);
    EXPECT_EQ(manager->FindFootnoteBox(9, page, 0), &parked);
    manager->GetParkedObjects().clear();
    EXPECT_EQ(manager->FindFootnoteBox(9, page, 0), nullptr);
}

TEST_F(FootnoteBlockTest, StackingFromTheTailReadsDownward) {
    CALayoutObject& first = Footnote(1, 300, 2);
    CALayoutObject& second = Footnote(2, 200, 5);
    CALayoutManager::CAFootnoteBlock list{&second, &first};
    EXPECT_EQ(manager->StackBoxes(list, 0, 0, 1000), 500);
    EXPECT_EQ(first.GetRect().Top, 1000);
    EXPECT_EQ(second.GetRect().Top, 1300);
    EXPECT_EQ(second.GetRect().Bottom, 1500);
    EXPECT_EQ(manager->StackBoxes({}, 0, 1, 1000), 0);
}

TEST_F(FootnoteBlockTest, CollectingEverythingWithoutBoxesDeletesTheSeparator) {
    ASSERT_NE(manager->GetFootnoteSeparator(0, 1), nullptr);
    ASSERT_EQ(CountKind(layout_kind::kFootnoteSeparator), 1);
    CALayoutManager::CAFootnoteBlock list;
    EXPECT_EQ(manager->CollectFootnoteBoxes(list, manager->GetPage(0)->MainList, 0x7FFFFFFF, 1, 1), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(CountKind(layout_kind::kFootnoteSeparator), 0);
}

TEST_F(FootnoteBlockTest, BoxesWhoseReferencesLeftThePageGoAtItsEnd) {
    CALayoutObject& stays = Footnote(1, 300, 2);
    Footnote(2, 200, 30);
    // Collecting up to line 10 leaves the later reference's box waiting for its placement.
    CALayoutManager::CAFootnoteBlock list;
    ASSERT_EQ(manager->CollectFootnoteBoxes(list, manager->GetPage(0)->MainList, 10, 1, 0), 1);
    EXPECT_EQ(list.front(), &stays);
    EXPECT_EQ(CountKind(layout_kind::kFootnote), 2);
    // Its placement never came: the page's end drops it, and the block is the one box.
    EXPECT_EQ(manager->RestackFootnotesAtEnd(0, 40), 1);
    EXPECT_EQ(CountKind(layout_kind::kFootnote), 1);
    EXPECT_EQ(root->GetRect().Bottom, body.Bottom - 300);
}

// ---- footnotes placed by the line flow in a laid-out document ----

std::u16string Paragraph(int32_t length, char16_t first) {
    std::u16string text;
    for (int32_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(first + i % 40));
    return text + u"\n";
}

class FootnoteFlowTest : public LineFlowFixture {
protected:
    // A document of paragraphs with footnotes, laid out to its end.
    void LayOut(FlowDocument& document, uint8_t continuation, const std::vector<test_support::BodyPiece>& pieces) {
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(document.control, continuation, kSeparator));
        ASSERT_TRUE(test_support::AddBodyWithFootnotes(document.control, pieces));
        ASSERT_EQ(document.manager->ResetLayout(0), 1);
        ASSERT_EQ(document.manager->LayoutAll(), 1);
        ASSERT_EQ(document.manager->IsMainTextComplete(), 1);
    }
    static CALayoutObject* BoxOf(FlowDocument& document, int32_t id, int32_t& page) {
        return document.manager->FindFootnoteBox(id, page);
    }
    // The footnote line after the last part of the footnote whose first part is `box`.
    static int32_t LineAfterLast(const CALayoutObject* box) {
        for (int32_t guard = 0; box->GetNext() != nullptr && guard < 100; ++guard) box = box->GetNext();
        return box->GetLastLine() + 1;
    }
    static int32_t CountOnPage(FlowDocument& document, int32_t page, int32_t kind) {
        int32_t count = 0;
        for (const auto& object : document.manager->GetPage(page)->MainList) count += object->Kind() == kind ? 1 : 0;
        return count;
    }
    static int32_t PageOfMainLine(FlowDocument& document, int32_t line) {
        return document.manager->FindPageOfLine(document.manager->GetMainArea(), line);
    }
    // The line that holds the text position.
    static int32_t LineAt(FlowDocument& document, int32_t position) {
        CALineTable* table = document.MainTable();
        int32_t line = -1;
        for (int32_t i = 0; i + 1 < table->LineCount() && table->GetLine(i)->StartPos() <= position; ++i) line = i;
        return line;
    }
};

TEST_F(FootnoteFlowTest, AFittingFootnoteStandsAboveTheSeparatorAndTheRootEndsAboveIt) {
    FlowDocument document;
    LayOut(document, 0, {{Paragraph(30, u'亜'), u"脚注の本文です。"}, {Paragraph(30, u'伊'), u""}});
    CALayoutManager& manager = *document.manager;
    int32_t page = -1;
    CALayoutObject* box = BoxOf(document, manager.GetFirstFootnote(), page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(page, 0);
    CALayoutRect body;
    ASSERT_TRUE(manager.GetBodyRect(0, manager.GetPageStyle(0), body));
    // The box ends at the body's foot and shows the footnote's one line.
    EXPECT_EQ(box->GetRect().Bottom, body.Bottom);
    EXPECT_EQ(box->GetFirstLine(), 0);
    EXPECT_EQ(box->GetLastLine(), 0);
    EXPECT_GT(box->GetRect().Height(), 0);
    EXPECT_EQ(box->GetAnchorLine(), 0);
    // The separator stands on it and the page root ends on the separator.
    CALayoutObject* separator = manager.GetFootnoteSeparator(0, 0);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->GetRect().Bottom, box->GetRect().Top);
    EXPECT_EQ(separator->GetRect().Height(), kSeparator);
    EXPECT_EQ(manager.GetPageRoot(0)->GetRect().Bottom, separator->GetRect().Top);
    CALayoutRect block;
    ASSERT_EQ(manager.GetFootnoteBlockRect(0, block), 1);
    EXPECT_EQ(block.Top, separator->GetRect().Top);
    EXPECT_EQ(manager.FootnotesVisible(), 1);
    // The footnote's line ends its footnote.
    const CALayoutLine* line = manager.GetFootnoteArea()->GetLine(0);
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->Flags & line_flag::kEndsAtCode13, 0u);
}

TEST_F(FootnoteFlowTest, InVerticalWritingTheBlockStandsAtTheBodysLeft) {
    FlowDocument document;
    ASSERT_TRUE(test_support::SetVerticalWriting(document.control));
    LayOut(document, 0, {{Paragraph(30, u'亜'), u"縦書きの脚注。"}, {Paragraph(30, u'伊'), u""}});
    CALayoutManager& manager = *document.manager;
    int32_t page = -1;
    CALayoutObject* box = BoxOf(document, manager.GetFirstFootnote(), page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(page, 0);
    CALayoutRect body;
    ASSERT_TRUE(manager.GetBodyRect(0, manager.GetPageStyle(0), body));
    EXPECT_EQ(box->GetRect().Left, body.Left);
    EXPECT_GT(box->GetRect().Width(), 0);
    CALayoutObject* separator = manager.GetFootnoteSeparator(0, 0);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->GetValue2(), 1);
    EXPECT_EQ(separator->GetRect().Left, box->GetRect().Right);
    EXPECT_EQ(separator->GetRect().Width(), kSeparator);
    EXPECT_EQ(manager.GetPageRoot(0)->GetRect().Left, separator->GetRect().Right);
    EXPECT_EQ(manager.GetPageRoot(0)->GetRect().Right, body.Right);
}

// Lines of body text that fill pages, with footnote references placed in given paragraphs.
std::vector<test_support::BodyPiece> Pages(int32_t paragraphs, const std::vector<std::pair<int32_t, std::u16string>>& notes) {
    std::vector<test_support::BodyPiece> pieces;
    for (int32_t p = 0; p < paragraphs; ++p) {
        std::u16string note;
        for (const auto& [at, text] : notes) {
            if (at == p) note = text;
        }
        pieces.push_back({Paragraph(20, static_cast<char16_t>(u'亜' + p % 30)), note});
    }
    return pieces;
}

std::u16string LongNote(int32_t lines) {
    std::u16string text;
    for (int32_t i = 0; i < lines; ++i) text += u"脚注の長い本文が何行にも渡って続き、頁の下に収まらない量になります。";
    return text;
}

TEST_F(FootnoteFlowTest, TheTextOfEveryPageEndsAboveItsFootnoteBlock) {
    FlowDocument document;
    std::vector<std::pair<int32_t, std::u16string>> notes;
    for (int32_t p = 3; p < 120; p += 9) notes.push_back({p, u"頁ごとの脚注です。"});
    LayOut(document, 0, Pages(120, notes));
    CALayoutManager& manager = *document.manager;
    ASSERT_GE(manager.GetPageCount(), 2);
    int32_t placed = 0;
    for (int32_t id = manager.GetFirstFootnote(); id != CALayoutManager::kNoFootnote; id = manager.GetNextFootnote(id)) {
        int32_t page = -1;
        CALayoutObject* box = BoxOf(document, id, page);
        ASSERT_NE(box, nullptr) << id;
        ++placed;
        // On the page of its reference, below every line of that page.
        EXPECT_EQ(page, PageOfMainLine(document, box->GetAnchorLine())) << id;
        const CALayoutObject* root = manager.GetPageRoot(page);
        ASSERT_NE(root, nullptr);
        EXPECT_LE(root->GetRect().Bottom, box->GetRect().Top) << id;
        const int32_t last = manager.LastLineOfPage(page);
        const CALayoutLine* line = document.MainTable()->GetLine(last);
        ASSERT_NE(line, nullptr);
        EXPECT_LE(int64_t{root->GetInnerRect().Top} + line->Y + line->SpaceBefore + line->Height, root->GetRect().Bottom)
            << "page " << page;
    }
    EXPECT_EQ(placed, static_cast<int32_t>(notes.size()));
}

TEST_F(FootnoteFlowTest, APaperLaidOutAgainAfterTheWholeTextKeepsRoomForItsFootnotes) {
    FlowDocument document;
    std::vector<std::pair<int32_t, std::u16string>> notes;
    for (int32_t p = 3; p < 120; p += 9) notes.push_back({p, u"頁ごとの脚注です。"});
    // The last paragraph's footnote is the last one the layout placed.
    notes.push_back({119, u"最後の脚注です。"});
    LayOut(document, 1, Pages(120, notes));
    CALayoutManager& manager = *document.manager;
    int32_t page = -1;
    const CALayoutObject* first = BoxOf(document, manager.GetFirstFootnote(), page);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(page, 0);
    const CALayoutRect rootBefore = manager.GetPageRoot(0)->GetRect();
    const int32_t lastBefore = manager.LastLineOfPage(0);
    // The re-check of the first paper after the whole text was laid out places its footnotes
    // again: the page root stays above them and the page ends on the same line.
    manager.FlagLineForRelayout(*manager.GetMainArea(), 0);
    ASSERT_EQ(manager.RecheckPaper(0), 1);
    first = BoxOf(document, manager.GetFirstFootnote(), page);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(manager.GetPageRoot(0)->GetRect(), rootBefore);
    EXPECT_LE(manager.GetPageRoot(0)->GetRect().Bottom, first->GetRect().Top);
    EXPECT_EQ(manager.LastLineOfPage(0), lastBefore);
}

TEST_F(FootnoteFlowTest, AFlowOfFootnoteTextIsKeptWithItsStepAndItsUndoLaysThatTextOutAgain) {
    FlowDocument document;
    LayOut(document, 0, Pages(60, {{3, u"一つ目の脚注です。"}, {20, LongNote(2)}, {30, u"三つ目の脚注です。"}}));
    CALayoutManager& manager = *document.manager;
    CUndoJournal& journal = *document.control.GetUndoJournal();
    document.site.journal = &journal;
    int32_t page = -1;
    const CALayoutObject* second = BoxOf(document, manager.GetNextFootnote(manager.GetFirstFootnote()), page);
    ASSERT_NE(second, nullptr);
    const CALayoutRect rect = second->GetRect();
    const int32_t line = second->GetFirstLine();
    ASSERT_GT(line, 0);
    CAAreaLayout& notes = *manager.GetFootnoteArea();

    // A step whose layout flowed the footnote text from the second footnote's first line.
    journal.StoreUndoStep();
    const uint8_t skipped[4] = {};
    ASSERT_EQ(journal.AddRecord(CUndoJournal::kSkippedWord, skipped, sizeof skipped), 1);
    manager.FlagLineForRelayout(notes, line);
    int32_t out = 0;
    (void)manager.FlowStep(notes, line, -1, out);
    ASSERT_EQ(journal.Undo(), 1);
    ASSERT_EQ(document.site.appliedPositions.size(), 1u);
    CALayoutManager::CAFlowRecord record =
        CALayoutManager::CAFlowRecord::FromWords(document.site.appliedPositions[0].words);
    EXPECT_EQ(record.Key.Kind, layout_kind::kFootnote);
    EXPECT_EQ(record.FromLine, line);
    EXPECT_EQ(record.End, -1);

    // The record handed back lays that text out again, from the line before the box's first,
    // and the footnote stays where it stood.
    manager.FlagLineForRelayout(notes, line);
    manager.ResetFlowCounters();
    manager.ReflowAfterUndo(record);
    EXPECT_EQ(record.FromLine, line - 1);
    EXPECT_GT(manager.GetFlowCounters().LinesBuilt, 0);
    EXPECT_EQ(notes.IsLineFlaggedForRelayout(line), 0);
    second = BoxOf(document, manager.GetNextFootnote(manager.GetFirstFootnote()), page);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetRect(), rect);
    EXPECT_EQ(second->GetFirstLine(), line);
}

TEST_F(FootnoteFlowTest, AnUnfittingFootnoteTakesItsReferenceLineToTheNextPage) {
    // Lay the text out once to find the page's last line; a long footnote referenced there
    // cannot stand below it.
    FlowDocument plain;
    LayOut(plain, 0, Pages(80, {}));
    const int32_t lastLine = plain.manager->LastLineOfPage(0);
    const int32_t paragraph = lastLine;  // one line a paragraph

    FlowDocument document;
    LayOut(document, 0, Pages(80, {{paragraph, LongNote(6)}}));
    CALayoutManager& manager = *document.manager;
    int32_t page = -1;
    CALayoutObject* box = BoxOf(document, manager.GetFirstFootnote(), page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(PageOfMainLine(document, box->GetAnchorLine()), 1);
    EXPECT_EQ(manager.FirstLineOfPage(1), box->GetAnchorLine());
    EXPECT_EQ(CountOnPage(document, 0, layout_kind::kFootnoteSeparator), 0) << "page 0 keeps no block";
    EXPECT_EQ(CountOnPage(document, 0, layout_kind::kFootnote), 0);
    EXPECT_EQ(box->GetNext(), nullptr);
}

TEST_F(FootnoteFlowTest, AMovableFootnoteWithoutRoomLeavesThePageWithoutBlockOrSeparator) {
    FlowDocument plain;
    LayOut(plain, 1, Pages(80, {}));
    const int32_t lastLine = plain.manager->LastLineOfPage(0);

    // Referenced in the page's last line, the footnote finds no room: it is taken out, the
    // block of nothing but the separator is dropped, and the footnote opens a page of its own
    // under the separator.
    FlowDocument document;
    LayOut(document, 1, Pages(80, {{lastLine, u"頁の最後の行の脚注。"}}));
    CALayoutManager& manager = *document.manager;
    EXPECT_EQ(manager.LastLineOfPage(0), lastLine);
    EXPECT_EQ(CountOnPage(document, 0, layout_kind::kFootnote), 0);
    EXPECT_EQ(CountOnPage(document, 0, layout_kind::kFootnoteSeparator), 0);
    CALayoutRect body;
    ASSERT_TRUE(manager.GetBodyRect(0, manager.GetPageStyle(0), body));
    EXPECT_EQ(manager.GetPageRoot(0)->GetRect().Bottom, body.Bottom);
    int32_t page = -1;
    CALayoutObject* box = BoxOf(document, manager.GetFirstFootnote(), page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(manager.IsPageUnset(1), 1);
    EXPECT_EQ(box->GetAnchorLine(), lastLine);
    EXPECT_EQ(CountOnPage(document, 1, layout_kind::kFootnoteSeparator), 1);
    EXPECT_EQ(manager.FirstLineOfPage(2), lastLine + 1);
}

TEST_F(FootnoteFlowTest, AMovableFootnoteThatDoesNotFitContinuesOnAPageOfItsOwn) {
    FlowDocument document;
    // With the continuation switch every footnote may continue: one longer than a page goes on
    // after its reference's page, and the text goes on after that.
    LayOut(document, 1, Pages(80, {{2, LongNote(60)}}));
    CALayoutManager& manager = *document.manager;
    int32_t page = -1;
    CALayoutObject* box = BoxOf(document, manager.GetFirstFootnote(), page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(page, 0);
    ASSERT_NE(box->GetNext(), nullptr);
    EXPECT_EQ(manager.GetPageOfObject(box->GetNext()), 1);
    EXPECT_EQ(manager.IsPageUnset(1), 1);
    EXPECT_EQ(box->GetNext()->GetFirstLine(), box->GetLastLine() + 1);
    // Part after part to the footnote's end.
    const CALayoutObject* part = box;
    for (int32_t guard = 0; part->GetNext() != nullptr && guard < 10; ++guard) part = part->GetNext();
    const CALayoutLine* end = manager.GetFootnoteArea()->GetLine(part->GetLastLine());
    ASSERT_NE(end, nullptr);
    EXPECT_NE(end->Flags & line_flag::kEndsAtCode13, 0u);
    // The text after page 0 goes on after the footnote's pages.
    const int32_t footnotePage = manager.GetPageOfObject(part);
    EXPECT_EQ(manager.FirstLineOfPage(footnotePage + 1), manager.LastLineOfPage(0) + 1);
    EXPECT_NE(manager.GetPageRoot(footnotePage + 1), nullptr);
    EXPECT_EQ(manager.GetPageRoot(footnotePage), nullptr);
}

TEST_F(FootnoteFlowTest, PagesContinuingTheLastPagesFootnoteAreShown) {
    FlowDocument document;
    LayOut(document, 1, Pages(30, {{29, LongNote(60)}}));
    CALayoutManager& manager = *document.manager;
    int32_t page = -1;
    CALayoutObject* box = BoxOf(document, manager.GetFirstFootnote(), page);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetNext(), nullptr);
    const CALayoutObject* part = box;
    for (int32_t guard = 0; part->GetNext() != nullptr && guard < 10; ++guard) part = part->GetNext();
    const int32_t last = manager.GetPageOfObject(part);
    EXPECT_EQ(manager.GetPageCount(), page);
    EXPECT_EQ(manager.GetLastShownPage(), last);
    EXPECT_EQ(manager.PageToPaper(last), manager.GetPaperCount());
    // Laying out again asks for no page past the text.
    ASSERT_EQ(manager.LayoutAll(), 1);
    EXPECT_EQ(manager.GetLastShownPage(), last);
    EXPECT_EQ(manager.IsPageUnset(last), 1);
}

TEST_F(FootnoteFlowTest, PlacementResults) {
    FlowDocument document;
    // Footnote 1, referenced in the first line, takes the rest of page 0 and continues on a page
    // of its own; the text and the next reference go on after it.
    LayOut(document, 0, Pages(80, {{0, LongNote(60)}, {3, u"後の脚注。"}}));
    CALayoutManager& manager = *document.manager;
    const int32_t first = manager.GetFirstFootnote();
    const int32_t second = manager.GetNextFootnote(first);
    int32_t page = -1;
    CALayoutObject* box = BoxOf(document, first, page);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetNext(), nullptr);
    EXPECT_EQ(manager.LastLineOfPage(0), 0);
    const int32_t footnotePage = manager.GetPageOfObject(box->GetNext());
    CALayoutObject* next = BoxOf(document, second, page);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(page, footnotePage + 1);
    EXPECT_EQ(manager.FirstLineOfPage(page), 1);
    EXPECT_EQ(next->GetAnchorLine(), 3);
    EXPECT_EQ(next->GetFirstLine(), LineAfterLast(box));
    // A reference in a line within page 0's column, after the first footnote's: the footnote
    // would have to stand on a later page than its reference, which a line that does not
    // start its box cannot follow.
    CALayoutObject* column = manager.GetPageRoot(0)->GetChildren().front().get();
    EXPECT_EQ(manager.PlaceFootnoteOnPage(second, 0, 4, 0, 0, column), 5);
    // No such footnote: failure, nothing placed.
    EXPECT_EQ(manager.PlaceFootnote(-5, 0, 0, 0, nullptr), -1);
    EXPECT_EQ(manager.PlaceFootnote(CALayoutManager::kNoFootnote, 0, 0, 0, nullptr), -1);
}

TEST_F(FootnoteFlowTest, FootnoteLinesPastThePlacedFootnotesGetAreaBoxesOneAfterTheOther) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(document.control, 0, kSeparator));
    ASSERT_TRUE(test_support::AddBodyWithFootnotes(
        document.control, Pages(200, {{0, u"一番目。"}, {100, u"二番目の脚注。"}, {150, u"三番目。"}, {190, u"四番目。"}})));
    CALayoutManager& manager = *document.manager;
    ASSERT_EQ(manager.ResetLayout(0), 1);
    ASSERT_EQ(manager.LayoutPagesTo(0), 1);
    const auto areaBoxes = [&] { return CountOnPage(document, 0, layout_kind::kFootnoteArea); };
    // Only the first footnote is placed; each footnote takes one line.
    CALayoutObject* placed = manager.GetFootnoteBox(0);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Kind(), layout_kind::kFootnote);
    CALayoutObject* fourth = manager.GetFootnoteBox(3);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->Kind(), layout_kind::kFootnoteArea);
    EXPECT_EQ(fourth->GetKey().Number, 1) << "after the boxes {17, -1} and {17, 0}";
    EXPECT_EQ(fourth->GetFirstLine(), 3);
    EXPECT_EQ(fourth->GetLastLine(), 3);
    EXPECT_EQ(areaBoxes(), 3);
    // Asked again, the parts stand; a line the text does not reach finds nothing.
    CALayoutObject* second = manager.GetFootnoteBox(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetKey(), kFootnoteAreaBoxKey);
    EXPECT_EQ(manager.GetFootnoteBox(3), fourth);
    EXPECT_EQ(areaBoxes(), 3);
    EXPECT_EQ(manager.GetFootnoteBox(40), nullptr);
    const int32_t toTheEnd = areaBoxes();
    EXPECT_LE(toTheEnd, 4) << "the text's last line at most";
    EXPECT_EQ(manager.GetFootnoteBox(40), nullptr);
    EXPECT_EQ(areaBoxes(), toTheEnd);
    // Through the editing's entry the lines are reachable.
    EXPECT_EQ(manager.EnsureLineLaidOut(*manager.GetFootnoteArea(), 2), 1);

    // Counting lays the document out to the last footnote: every footnote placed, the area
    // box after the last.
    const int32_t count = manager.CountFootnoteLines();
    EXPECT_EQ(count, manager.GetFootnoteArea()->GetLastLaidOutLine());
    EXPECT_GE(count, 3);
    for (int32_t line = 0; line < 4; ++line) {
        CALayoutObject* box = manager.GetFootnoteBox(line);
        ASSERT_NE(box, nullptr) << line;
        EXPECT_EQ(box->Kind(), layout_kind::kFootnote) << line;
    }
    EXPECT_EQ(areaBoxes(), 1);
}

}  // namespace
}  // namespace vlk::testing
