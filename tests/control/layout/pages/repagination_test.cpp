// Pagination is repaired lazily: an edit flags lines and only the paper that holds them is laid
// out again when it is asked for; a reset lays the document out again to the same pages.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/layout/line_services.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

class RepaginationTest : public LineFlowFixture {
protected:
    // Lays out a document of many short paragraphs (one line each) and remembers each page's
    // page root and first line.
    void LayOut(int32_t paragraphs, int32_t length) {
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(paragraphs, length)));
        ASSERT_EQ(document.manager->LayoutAll(), 1);
        pages = document.manager->GetPageCount();
        ASSERT_GE(pages, 8);
        for (int32_t page = 0; page <= pages; ++page) {
            roots.push_back(document.manager->GetPageRoot(page));
            firstLines.push_back(document.manager->GetPage(page)->FirstLine);
        }
    }

    // Inserts units into the body at a line's start and tells the layout.
    void InsertAtLine(int32_t line, const std::u16string& units) {
        const int32_t position = document.MainTable()->GetLine(line)->StartPos();
        ASSERT_EQ(document.body->InsertChars(position, static_cast<int32_t>(units.size()), units.data()),
                  static_cast<int32_t>(units.size()));
        document.manager->NoteTextChanged(*document.manager->GetMainArea(), position,
                                          static_cast<int32_t>(units.size()));
    }

    // Every line's latest box, and the lines past the text, as the scan of every page from the
    // last back finds them: the box of the last page that holds the line.
    void ExpectLatestBoxesAsTheScanFindsThem(const char* stage) {
        const CALayoutManager& manager = *document.manager;
        const CAAreaLayout* main = manager.GetMainArea();
        ASSERT_NE(main, nullptr);
        for (int32_t line = 0; line < document.MainTable()->LineCount() + 2; ++line) {
            CALayoutBoxOnPage scanned;
            for (int32_t page = manager.GetPageCount(); page >= 0 && scanned.Box == nullptr; --page) {
                if (CALayoutObject* box = manager.FindObjectForLineOnPage(page, main, line)) scanned = {box, page};
            }
            const CALayoutBoxOnPage found = manager.FindLatestBoxOfLine(main, line);
            EXPECT_EQ(found.Box, scanned.Box) << stage << ", line " << line;
            EXPECT_EQ(found.Page, scanned.Page) << stage << ", line " << line;
        }
    }

    FlowDocument document;
    int32_t pages = 0;
    std::vector<const CALayoutObject*> roots;
    std::vector<int32_t> firstLines;
};

TEST_F(RepaginationTest, AnEditLaysOutOnlyThePaperThatHoldsIt) {
    LayOut(400, 20);
    const int32_t edited = pages / 2;
    const int32_t line = firstLines[static_cast<size_t>(edited)] + 3;
    document.manager->ResetFlowCounters();
    InsertAtLine(line, u"字");
    EXPECT_EQ(document.manager->GetFlowCounters().PagesSetUp, 0);
    EXPECT_EQ(document.manager->IsPaperUpToDate(document.manager->PageToPaper(edited)), 0);

    // Asking for the edited paper lays it out again, nothing else; a later line is found
    // without laying out anything more.
    ASSERT_EQ(document.manager->LayoutPapersTo(document.manager->PageToPaper(edited), 0), 1);
    const int32_t later = firstLines[static_cast<size_t>(pages - 1)];
    ASSERT_NE(document.manager->LayoutUntilLine(*document.manager->GetMainArea(), later), nullptr);
    const CALayoutManager::CAFlowCounters& counters = document.manager->GetFlowCounters();
    EXPECT_EQ(counters.PagesSetUp, 1);
    EXPECT_EQ(counters.LowestPageSetUp, edited);
    for (int32_t page = 0; page <= pages; ++page) {
        if (page == edited) continue;
        EXPECT_EQ(document.manager->GetPageRoot(page), roots[static_cast<size_t>(page)]) << page;
        EXPECT_EQ(document.manager->GetPage(page)->FirstLine, firstLines[static_cast<size_t>(page)]) << page;
    }
    EXPECT_EQ(document.manager->IsPaperUpToDate(document.manager->PageToPaper(edited)), 1);
    EXPECT_EQ(document.manager->GetPageCount(), pages);
    EXPECT_EQ(document.manager->IsMainTextComplete(), 1);
    // The edited line holds the inserted unit.
    const CALayoutLine& edit = *document.MainTable()->GetLine(line);
    EXPECT_EQ(edit.NextStart - edit.StartPos(), 22);
}

TEST_F(RepaginationTest, AQueryOnAFlaggedLineLaysItsPaperOutFirst) {
    LayOut(400, 20);
    const int32_t edited = pages / 3;
    const int32_t line = firstLines[static_cast<size_t>(edited)] + 5;
    InsertAtLine(line, u"字字");
    document.manager->ResetFlowCounters();
    CAAreaLayout& main = *document.manager->GetMainArea();
    EXPECT_EQ(main.IsLineFlaggedForRelayout(line - 1), 1);
    (void)main.LinesAt(line - 1).GetLineDraftY(line - 1);
    EXPECT_EQ(main.IsLineFlaggedForRelayout(line - 1), 0);
    EXPECT_EQ(document.manager->GetFlowCounters().PagesSetUp, 1);
    EXPECT_EQ(document.manager->GetFlowCounters().LowestPageSetUp, edited);
    const CALayoutLine& edit = *document.MainTable()->GetLine(line);
    EXPECT_EQ(edit.NextStart - edit.StartPos(), 23);
}

TEST_F(RepaginationTest, AnEditThatMovesPageBreaksKeepsThePagesBeforeIt) {
    LayOut(400, 20);
    const int32_t edited = pages / 2;
    const int32_t nextFirst = firstLines[static_cast<size_t>(edited + 1)];
    const int32_t lastStartBefore = document.MainTable()->GetLine(nextFirst - 1)->StartPos();
    document.manager->ResetFlowCounters();
    // A whole paragraph more moves every later line one on.
    const std::u16string paragraph = JapaneseParagraphs(1, 20);
    InsertAtLine(firstLines[static_cast<size_t>(edited)] + 2, paragraph);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    EXPECT_EQ(document.manager->GetFlowCounters().LowestPageSetUp, edited);
    for (int32_t page = 0; page < edited; ++page) {
        EXPECT_EQ(document.manager->GetPageRoot(page), roots[static_cast<size_t>(page)]) << page;
    }
    // The pages after it moved by the line: the same layout as one from scratch.
    const int32_t after = document.manager->GetPageCount();
    std::vector<int32_t> edgesAfterEdit;
    for (int32_t page = 0; page <= after; ++page) edgesAfterEdit.push_back(document.manager->GetPage(page)->FirstLine);
    // The edited page's last line now begins the next page.
    EXPECT_EQ(document.MainTable()->GetLine(nextFirst)->StartPos(),
              lastStartBefore + static_cast<int32_t>(paragraph.size()));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    ASSERT_EQ(document.manager->GetPageCount(), after);
    for (int32_t page = 0; page <= after; ++page) {
        EXPECT_EQ(document.manager->GetPage(page)->FirstLine, edgesAfterEdit[static_cast<size_t>(page)]) << page;
    }
}

TEST_F(RepaginationTest, ADeletionAcrossLinesIsRepairedToTheLayoutFromScratch) {
    LayOut(400, 20);
    const int32_t edited = pages / 2;
    // Two whole paragraphs (two lines) and the start of the next go.
    const int32_t line = firstLines[static_cast<size_t>(edited)] + 4;
    const int32_t position = document.MainTable()->GetLine(line)->StartPos();
    ASSERT_EQ(document.body->DeleteChars(position, 45), 45);
    document.manager->NoteTextChanged(*document.manager->GetMainArea(), position, -45);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    for (int32_t page = 0; page < edited; ++page) {
        EXPECT_EQ(document.manager->GetPageRoot(page), roots[static_cast<size_t>(page)]) << page;
    }
    const int32_t after = document.manager->GetPageCount();
    std::vector<int32_t> starts;
    for (int32_t page = 0; page <= after; ++page) {
        starts.push_back(document.MainTable()->GetLine(document.manager->GetPage(page)->FirstLine)->StartPos());
    }
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    ASSERT_EQ(document.manager->GetPageCount(), after);
    for (int32_t page = 0; page <= after; ++page) {
        const int32_t first = document.manager->GetPage(page)->FirstLine;
        EXPECT_EQ(document.MainTable()->GetLine(first)->StartPos(), starts[static_cast<size_t>(page)]) << page;
    }
}

// Every page's first line and every laid-out line's start and end: the layout to compare with
// one made from scratch.
std::vector<int32_t> LayoutEdges(FlowDocument& document) {
    std::vector<int32_t> edges;
    for (int32_t page = 0; page <= document.manager->GetPageCount(); ++page) {
        edges.push_back(document.manager->GetPage(page)->FirstLine);
    }
    CALineTable& table = *document.MainTable();
    for (int32_t line = 0; line <= table.LastLaidOutLine; ++line) {
        edges.push_back(table.GetLine(line)->StartPos());
        edges.push_back(table.GetLine(line)->NextStart);
    }
    return edges;
}

TEST_F(RepaginationTest, AnEditThatMovesLinesOnKeepsTheBuildsOfTheLaterPages) {
    LayOut(400, 20);
    CALayoutManager& manager = *document.manager;
    const int32_t edited = pages / 2;
    const int32_t line = firstLines[static_cast<size_t>(edited)] + 2;
    const int32_t position = document.MainTable()->GetLine(line)->StartPos();
    // Two paragraphs more move every later line two on: the pages after the edited one go.
    InsertAtLine(line, JapaneseParagraphs(2, 20));
    manager.RelayoutEditAt(position);
    EXPECT_LT(manager.GetPageCount(), pages);
    // Later edits on the page keep them too.
    InsertAtLine(line + 1, JapaneseParagraphs(1, 20));
    manager.RelayoutEditAt(position + 21);
    InsertAtLine(line, u"字字");
    manager.RelayoutEditAt(position);
    manager.ResetFlowCounters();
    ASSERT_EQ(manager.LayoutAll(), 1);
    // The later pages place the lines as they were built: only the lines around a page's end
    // that now stands elsewhere could be built again.
    EXPECT_LT(manager.GetFlowCounters().LinesBuilt, 2 * (pages - edited));
    const std::vector<int32_t> kept = LayoutEdges(document);
    ASSERT_EQ(manager.ResetLayout(0), 1);
    ASSERT_EQ(manager.LayoutAll(), 1);
    EXPECT_EQ(kept, LayoutEdges(document));
}

// Text of many lines put in front of a paragraph: the flow puts the lines it needs in together,
// whether the length of the line before it makes it count too many lines or too few, and the
// layout, lines and pages, is the one from scratch.
class LinesPutInTogetherTest : public RepaginationTest {
protected:
    void ExpectTheLayoutFromScratch(int32_t paragraphs, int32_t length, int32_t lineOffset) {
        LayOut(400, 20);
        CALayoutManager& manager = *document.manager;
        const int32_t line = firstLines[static_cast<size_t>(pages / 2 + 1)] - 1 + lineOffset;
        const int32_t position = document.MainTable()->GetLine(line)->StartPos();
        InsertAtLine(line, JapaneseParagraphs(paragraphs, length));
        manager.RelayoutEditAt(position);
        ASSERT_EQ(manager.LayoutAll(), 1);
        const std::vector<int32_t> laidOut = LayoutEdges(document);
        const int32_t lines = document.MainTable()->LineCount();
        ASSERT_EQ(manager.ResetLayout(0), 1);
        ASSERT_EQ(manager.LayoutAll(), 1);
        EXPECT_EQ(laidOut, LayoutEdges(document));
        EXPECT_EQ(lines, document.MainTable()->LineCount());
    }
};

TEST_F(LinesPutInTogetherTest, ShortLinesAfterALongOne) { ExpectTheLayoutFromScratch(6, 3, 2); }
TEST_F(LinesPutInTogetherTest, LongParagraphsAfterAShortLine) { ExpectTheLayoutFromScratch(3, 150, 2); }
TEST_F(LinesPutInTogetherTest, AcrossThePagesEnd) { ExpectTheLayoutFromScratch(4, 90, 0); }

TEST_F(RepaginationTest, ALaterEditForgetsTheKeptBuilds) {
    LayOut(400, 20);
    CALayoutManager& manager = *document.manager;
    const int32_t edited = pages / 2;
    const int32_t line = firstLines[static_cast<size_t>(edited)] + 2;
    const int32_t position = document.MainTable()->GetLine(line)->StartPos();
    InsertAtLine(line, JapaneseParagraphs(1, 20));
    manager.RelayoutEditAt(position);
    // A paragraph two pages on, past the laid-out lines now, takes a unit more: its line is
    // built again when the flow reaches it, not placed as it was.
    const int32_t later = firstLines[static_cast<size_t>(edited + 2)] + 3;
    InsertAtLine(later, u"字");
    ASSERT_EQ(manager.LayoutAll(), 1);
    const std::vector<int32_t> laidOut = LayoutEdges(document);
    ASSERT_EQ(manager.ResetLayout(0), 1);
    ASSERT_EQ(manager.LayoutAll(), 1);
    EXPECT_EQ(laidOut, LayoutEdges(document));
}

// Records changed over many pages flag their lines and papers: a paper is laid out when it is
// asked for, and the layout then is the one from scratch.
TEST_F(RepaginationTest, ARangeOfChangedRecordsFlagsItsLinesAndPapers) {
    LayOut(400, 20);
    CALayoutManager& manager = *document.manager;
    CAAreaLayout& main = *manager.GetMainArea();
    const int32_t firstPage = pages / 3;
    const int32_t first = firstLines[static_cast<size_t>(firstPage)] + 1;
    const int32_t last = firstLines[static_cast<size_t>(firstPage + 3)] + 2;
    CALineTable& table = *document.MainTable();
    manager.ResetFlowCounters();
    const CAEditedLines flagged =
        manager.FlagLinesOfRange(main, table.GetLine(first)->StartPos() + 1, table.GetLine(last)->StartPos());
    EXPECT_EQ(flagged.First, first);
    EXPECT_EQ(flagged.Last, last);
    EXPECT_EQ(manager.GetFlowCounters().LinesBuilt, 0);
    for (int32_t n = first; n <= last; ++n) EXPECT_EQ(main.IsLineFlaggedForRelayout(n), 1) << n;
    EXPECT_EQ(main.IsLineFlaggedForRelayout(last + 1), 0);
    for (int32_t page = firstPage; page <= firstPage + 3; ++page) {
        EXPECT_EQ(manager.IsPaperUpToDate(manager.PageToPaper(page)), 0) << page;
    }
    EXPECT_EQ(manager.IsPaperUpToDate(manager.PageToPaper(firstPage + 5)), 1);
    // Past the laid-out text nothing is flagged.
    EXPECT_EQ(manager.FlagLinesOfRange(main, table.TextEnd() + 10, table.TextEnd() + 20).Last, -1);
    ASSERT_EQ(manager.LayoutPapersTo(manager.PageToPaper(firstPage + 2), 0), 1);
    EXPECT_EQ(manager.IsPaperUpToDate(manager.PageToPaper(firstPage + 2)), 1);
    ASSERT_EQ(manager.LayoutAll(), 1);
    const std::vector<int32_t> laidOut = LayoutEdges(document);
    ASSERT_EQ(manager.ResetLayout(0), 1);
    ASSERT_EQ(manager.LayoutAll(), 1);
    EXPECT_EQ(laidOut, LayoutEdges(document));
}

// The page index answers for the box of a main-text line as the scan of every page did, also
// while an edit waits for its re-layout, after its paper alone is laid out again (it then shows
// lines that the next pages show too) and when the pagination has caught up.
TEST_F(RepaginationTest, TheLatestBoxOfALineIsTheOneTheScanOfEveryPageFinds) {
    LayOut(400, 20);
    ExpectLatestBoxesAsTheScanFindsThem("laid out");
    const int32_t edited = pages / 2;
    CALayoutManager& manager = *document.manager;
    InsertAtLine(firstLines[static_cast<size_t>(edited)] + 2, JapaneseParagraphs(3, 20));
    ExpectLatestBoxesAsTheScanFindsThem("inserted");
    ASSERT_EQ(manager.LayoutPapersTo(manager.PageToPaper(edited), 0), 1);
    ExpectLatestBoxesAsTheScanFindsThem("inserted, its paper laid out");
    ASSERT_EQ(manager.LayoutAll(), 1);
    ExpectLatestBoxesAsTheScanFindsThem("inserted, all laid out");

    const int32_t position = document.MainTable()->GetLine(firstLines[static_cast<size_t>(edited)])->StartPos();
    ASSERT_EQ(document.body->DeleteChars(position, 130), 130);
    manager.NoteTextChanged(*manager.GetMainArea(), position, -130);
    ExpectLatestBoxesAsTheScanFindsThem("deleted");
    ASSERT_EQ(manager.LayoutPapersTo(manager.PageToPaper(edited), 0), 1);
    ExpectLatestBoxesAsTheScanFindsThem("deleted, its paper laid out");
    ASSERT_EQ(manager.LayoutAll(), 1);
    ExpectLatestBoxesAsTheScanFindsThem("deleted, all laid out");
}

TEST_F(RepaginationTest, ResetLayoutThenLayoutPapersToReachesTheSamePages) {
    LayOut(200, 70);
    const int32_t papers = document.manager->GetPaperCount();
    EXPECT_EQ(document.manager->ResetLayout(0), 1);
    EXPECT_EQ(document.manager->GetPageCount(), 1);
    ASSERT_EQ(document.manager->LayoutPapersTo(papers, 0), 1);
    EXPECT_EQ(document.manager->GetPageCount(), pages);
    EXPECT_EQ(document.manager->GetPaperCount(), papers);
    for (int32_t page = 0; page <= pages; ++page) {
        EXPECT_EQ(document.manager->GetPage(page)->FirstLine, firstLines[static_cast<size_t>(page)]) << page;
    }
    // Past the last paper nothing more is laid out.
    document.manager->ResetFlowCounters();
    EXPECT_EQ(document.manager->LayoutPapersTo(papers + 5, 0), 1);
    EXPECT_EQ(document.manager->GetFlowCounters().PagesSetUp, 0);
}

TEST_F(RepaginationTest, AReflowAfterUndoFlowsFromTheBoxOfItsLineAndPaginationCatchesUp) {
    LayOut(200, 70);
    CALayoutManager::CAFlowRecord record{CALayoutKey{layout_kind::kBody, 0, 0, 0, 0},
                                         firstLines[3] + 2, -2};
    document.manager->ReflowAfterUndo(record);
    EXPECT_EQ(record.FromLine, firstLines[3] + 2);
    // The pages after the flowed one wait for the next driver.
    EXPECT_EQ(document.manager->GetPageCount(), 4);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    // A record from the first line of a box flows from the line before it.
    record.FromLine = firstLines[5];
    document.manager->ReflowAfterUndo(record);
    EXPECT_EQ(record.FromLine, firstLines[5] - 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    ASSERT_EQ(document.manager->GetPageCount(), pages);
    for (int32_t page = 0; page <= pages; ++page) {
        EXPECT_EQ(document.manager->GetPage(page)->FirstLine, firstLines[static_cast<size_t>(page)]) << page;
    }
}

TEST_F(RepaginationTest, AnEditsReflowIsKeptWithItsStepAndHandedBackByItsUndo) {
    LayOut(200, 70);
    CUndoJournal& journal = *document.control.GetUndoJournal();
    document.site.journal = &journal;
    CALayoutManager& manager = *document.manager;
    // A range from the last laid-out line of a text laid out to its end is not kept; one from
    // the line before it is.
    journal.StoreUndoStep();
    const uint8_t skipped[4] = {};  // a record for the step to hold
    ASSERT_EQ(journal.AddRecord(CUndoJournal::kSkippedWord, skipped, sizeof skipped), 1);
    const CAAreaLayout& main = *manager.GetMainArea();
    const int32_t last = document.MainTable()->LastLaidOutLine;
    manager.NoteFlowRange(CALayoutKey{layout_kind::kBody, 0, 0, 0, 0}, main, last, -2);
    manager.NoteFlowRange(CALayoutKey{layout_kind::kBody, 1, 0, 0, 0}, main, last - 1, -2);
    EXPECT_EQ(journal.Undo(), 1);
    ASSERT_EQ(document.site.appliedPositions.size(), 1u);
    EXPECT_EQ(document.site.appliedPositions[0].words, (std::array<int32_t, 7>{layout_kind::kBody, 1, 0, 0, 0, last - 1, -2}));
    document.site.appliedPositions.clear();
    document.site.modesWhileApplying.clear();

    // An edit on page 3: the page is laid out again in place and, as it took a line more, the
    // pages after it are flowed anew, one step a page. The step keeps the range of those steps,
    // widened over both.
    journal.StoreUndoStep();
    const int32_t edited = firstLines[3] + 2;
    const std::u16string paragraph = std::u16string(40, u'亜') + u"\n";
    const int32_t count = document.body->GetCount();
    InsertAtLine(edited, paragraph);
    ASSERT_EQ(manager.LayoutPapersTo(manager.PageToPaper(3), 0), 1);
    ASSERT_EQ(manager.LayoutPapersTo(manager.PageToPaper(5), 0), 1);
    journal.StoreUndoStep();
    ASSERT_EQ(journal.Undo(), 1);
    ASSERT_EQ(journal.Undo(), 1);
    ASSERT_EQ(document.site.appliedPositions.size(), 1u);
    EXPECT_EQ(document.site.modesWhileApplying[0], CUndoJournal::kRerecording);
    CALayoutManager::CAFlowRecord record =
        CALayoutManager::CAFlowRecord::FromWords(document.site.appliedPositions[0].words);
    EXPECT_EQ(record.Key.Kind, layout_kind::kBody);
    EXPECT_EQ(record.FromLine, firstLines[4]);
    EXPECT_EQ(record.End, firstLines[6]);

    // The text is back; the range handed back lays the pages out as they were.
    ASSERT_EQ(document.body->GetCount(), count);
    manager.NoteTextChanged(*manager.GetMainArea(), document.MainTable()->GetLine(edited)->StartPos(),
                            -static_cast<int32_t>(paragraph.size()));
    manager.ReflowAfterUndo(record);
    ASSERT_EQ(manager.LayoutAll(), 1);
    ASSERT_EQ(manager.GetPageCount(), pages);
    for (int32_t page = 0; page <= pages; ++page) {
        EXPECT_EQ(manager.GetPage(page)->FirstLine, firstLines[static_cast<size_t>(page)]) << page;
    }
}

// Flipping the break values of a page range toggles each paper's value and keeps, with the
// step, a re-flow from the first page's first line to the page's end; a page waiting to be set
// up is toggled and keeps nothing.
TEST_F(RepaginationTest, FlippingBreakValuesTogglesThePapersAndKeepsAReflow) {
    LayOut(200, 70);
    CALayoutManager& manager = *document.manager;
    CUndoJournal& journal = *document.control.GetUndoJournal();
    document.site.journal = &journal;
    const auto values = [&] {
        std::vector<int32_t> out;
        for (int32_t paper = 0; paper <= manager.GetPaperCount(); ++paper) {
            out.push_back(manager.GetPaperBreakValue(paper));
        }
        return out;
    };
    const std::vector<int32_t> before = values();
    journal.StoreUndoStep();
    const uint8_t skipped[4] = {};  // a record for the step to hold
    ASSERT_EQ(journal.AddRecord(CUndoJournal::kSkippedWord, skipped, sizeof skipped), 1);
    manager.FlipPaperBreakValues(3, 5);
    std::vector<int32_t> flipped = before;
    for (int32_t paper = manager.PageToPaper(3); paper <= manager.PageToPaper(5); ++paper) {
        flipped[static_cast<size_t>(paper)] = 1 - flipped[static_cast<size_t>(paper)];
    }
    EXPECT_EQ(values(), flipped);
    EXPECT_EQ(journal.Undo(), 1);
    ASSERT_EQ(document.site.appliedPositions.size(), 1u);
    const CALayoutManager::CAFlowRecord record =
        CALayoutManager::CAFlowRecord::FromWords(document.site.appliedPositions[0].words);
    EXPECT_EQ(record.Key, manager.FindObjectForLine(manager.GetMainArea(), firstLines[3])->GetKey());
    EXPECT_EQ(record.FromLine, firstLines[3]);
    EXPECT_EQ(record.End, -2);
    document.site.appliedPositions.clear();

    // Flipping again gives the values back; pages past the last record and reversed or negative
    // ranges toggle nothing they should not.
    manager.FlipPaperBreakValues(3, 5);
    manager.FlipPaperBreakValues(-7, -1);
    manager.FlipPaperBreakValues(5, 3);
    EXPECT_EQ(values(), before);

    CALayoutPage& waiting = *manager.GetPage(6);
    waiting.Flags = static_cast<uint16_t>(waiting.Flags & ~CALayoutPage::kSetUp);
    journal.StoreUndoStep();
    ASSERT_EQ(journal.AddRecord(CUndoJournal::kSkippedWord, skipped, sizeof skipped), 1);
    manager.FlipPaperBreakValues(6, 6);
    EXPECT_EQ(manager.GetPageBreakValue(6), 1 - before[static_cast<size_t>(manager.PageToPaper(6))]);
    EXPECT_EQ(journal.Undo(), 1);
    EXPECT_TRUE(document.site.appliedPositions.empty());
}

TEST_F(RepaginationTest, ClearPaginationFreesEverythingAndLayoutStartsAfresh) {
    LayOut(200, 70);
    EXPECT_EQ(document.manager->ClearPagination(), 1);
    EXPECT_EQ(document.manager->GetPage(0), nullptr);
    EXPECT_EQ(document.manager->GetMainArea(), nullptr);
    EXPECT_EQ(document.manager->AreaLayoutCount(), 0);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    EXPECT_EQ(document.manager->GetPageCount(), pages);
}

}  // namespace
}  // namespace vlk::testing
