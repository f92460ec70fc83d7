/*
 * Checks the frame that stands for a figure in a document: it holds the index of an entry in the
 * table's figure manager, and saving or loading it passes that entry through the Figure stream.
 * The stream set's mode decides what happens to the entry on the way, such as a paste turning it
 * into a temporary or a selection save moving it to the body. A frame reaches the manager through
 * its table, so it has to be registered before it can load. Changes are recorded in the undo
 * journal of the control behind the table.
 */
#include "control/frames/figure_doc_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/fileio/doc_element_info.h"
#include "control/frames/chunk_buffer.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_record.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/layout_box_doc_frame.h"
#include "platform/com/hresult.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/frames/figure_test_support.h"

namespace vlk {
namespace {

class FigureDocFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
        manager = table.GetFigureManager();
        ASSERT_NE(manager, nullptr);
    }

    // Registers a figure frame for an entry added to the manager; the frame.
    CFigureDocFrame& AddFigureFrame(const CFigureEntry& entry) {
        // The table takes ownership, but the frame object itself does not move, so the reference
        // stays valid while the table keeps the frame.
        auto frame = std::make_unique<CFigureDocFrame>();
        CFigureDocFrame& added = *frame;
        // The frame's figure number is the index of the entry in the manager, not the entry's own
        // number on its page.
        frame->SetFigureNumber(manager->AddFigureEntry(entry));
        EXPECT_GE(table.RegisterFrame(std::move(frame)), 0);
        return added;
    }

    // The entry a figure frame read from the storage's Figure stream in a mode.
    const CFigureEntry* LoadBack(CFrameStreamSet::Mode mode) {
        // Each call opens a new stream set and so reads the first record of the stream again,
        // whatever was read before.
        CFrameStreamSet streams(&table, storage.Get(), mode);
        EXPECT_TRUE(streams.CheckVersions());
        auto frame = std::make_unique<CFigureDocFrame>();
        CFigureDocFrame& loaded = *frame;
        // Registration comes before Load because a frame outside a table has no manager to add the
        // entry to.
        EXPECT_GE(table.RegisterFrame(std::move(frame)), 0);
        if (loaded.Load(streams) != 1) return nullptr;
        return manager->GetFigureEntry(loaded.GetFigureNumber());
    }

    // Declared ahead of the table, which is given the address of this control when it is built.
    test::JournalOnlyControl engine;
    CDocFrameTable table{&engine.control};
    CFigureManager* manager = nullptr;
    plat::ComPtr<plat::IStorage> storage;
    CDocElementInfo elementInfo{};
};

TEST_F(FigureDocFrameTest, WithoutFigureManagerSaveAndLoadFail) {
    // The stream sets below get a null table as well, so neither side can supply a manager.
    CFigureDocFrame loose;  // in no table, so without a figure manager
    CFrameStreamSet saving(nullptr, storage.Get(), CFrameStreamSet::Mode::kSave, &elementInfo);
    EXPECT_EQ(loose.Save(saving), 0);
    CFrameStreamSet loading(nullptr, storage.Get(), CFrameStreamSet::Mode::kLoad);
    EXPECT_EQ(loose.Load(loading), 0);
    loose.Detach();  // nothing to remove, and no crash
    EXPECT_EQ(loose.IsFigureValid(), 0);
}

TEST_F(FigureDocFrameTest, RecordRoundTripsAndInsertionTurnsKindsIntoTemporaries) {
    // This frame is registered first and therefore saved first, which is why both LoadBack calls
    // below get the footnote record and not the body one.
    AddFigureFrame(test::EntryAt(CFigureManager::kFootnote, 3, 4, 2));
    CFigureDocFrame& body = AddFigureFrame(test::EntryAt(CFigureManager::kBody, 0, 1, 5));
    {
        // The inner scope ends the saving stream set before LoadBack opens another on the same
        // storage.
        CFrameStreamSet streams(&table, storage.Get(), CFrameStreamSet::Mode::kSave, &elementInfo);
        FrameIterator it;
        while (table.NextFrame(it, false) == 1) ASSERT_EQ(it.frame->Save(streams), 1);
    }
    EXPECT_EQ(table.HasFigures(), 1);
    EXPECT_EQ(body.IsFigureValid(), 1);

    const CFigureEntry* footnote = LoadBack(CFrameStreamSet::Mode::kLoad);
    ASSERT_NE(footnote, nullptr);
    EXPECT_EQ(footnote->destination.kind, CFigureManager::kFootnote);
    EXPECT_EQ(footnote->destination.id, 3);
    EXPECT_EQ(footnote->destination.page, 4);
    EXPECT_EQ(footnote->number, 2);

    // Pasted: kind 2 is added as 4 (and 0 as 3), the addition recorded for undo.
    CUndoJournal& journal = *engine.control.GetUndoJournal();
    // Opens the undo step that the paste is recorded in, so it has to come before the load.
    journal.StoreUndoStep();
    const CFigureEntry* pasted = LoadBack(CFrameStreamSet::Mode::kInsert);
    ASSERT_NE(pasted, nullptr);
    // The same record gave kFootnote in load mode; only insert mode changes the kind.
    EXPECT_EQ(pasted->destination.kind, CFigureManager::kTemporary2);
}

TEST_F(FigureDocFrameTest, SelectionSaveMovesFiguresOfBoxesBeyondTheChainHeadToTheBody) {
    auto head = std::make_unique<CLayoutBoxDocFrame>();
    auto next = std::make_unique<CLayoutBoxDocFrame>();
    CLayoutBoxDocFrame& nextBox = *next;
    const int32_t headIndex = table.RegisterFrame(std::move(head));
    const int32_t nextIndex = table.RegisterFrame(std::move(next));
    ASSERT_GE(nextIndex, 0);
    // Links the box to the head as its predecessor, with -1 for no successor, which makes it a box
    // beyond the head of the chain.
    nextBox.StoreLinks(headIndex, -1);

    CFigureMemory boxMemory;
    ASSERT_EQ(manager->SelectMemory(boxMemory, CFigureManager::kLayoutBox, nextIndex), 1);
    ASSERT_TRUE(test::PutFigure(*manager, boxMemory, 1, test::FigureData(0, 0, 99, 199)));
    // The selection save copies the box's figure into temporary memory 1, so the temporaries must
    // be ready first.
    ASSERT_EQ(manager->PrepareTemporaries(), 1);
    manager->ClearAreaFlags();
    CFigureDocFrame& figure = AddFigureFrame(test::EntryAt(CFigureManager::kLayoutBox, nextIndex, 1, 0));
    {
        CFrameStreamSet streams(&table, storage.Get(), CFrameStreamSet::Mode::kSaveSelection, &elementInfo);
        ASSERT_EQ(figure.Save(streams), 1);
    }
    // The save changes the manager's entry as well as the record: the figure now counts as a body
    // figure and no longer as one in a box.
    EXPECT_EQ(manager->HasFiguresIn(CFigureManager::kBody, false), 1);
    EXPECT_EQ(manager->HasFiguresIn(CFigureManager::kLayoutBox, false), 0);
    EXPECT_EQ(test::FiguresOnPage(*manager, manager->GetTemporaryMemory1(), 1), 1);

    const CFigureEntry* read = LoadBack(CFrameStreamSet::Mode::kLoad);
    ASSERT_NE(read, nullptr);
    // The record describes the figure's new place, body page 1 as number 0 with id 0, so it no
    // longer depends on the box's index.
    EXPECT_EQ(read->destination.kind, CFigureManager::kBody);
    EXPECT_EQ(read->destination.id, 0);
    EXPECT_EQ(read->destination.page, 1);
    EXPECT_EQ(read->number, 0);
}

TEST_F(FigureDocFrameTest, FigureNumberChangeIsUndone) {
    CFigureDocFrame& figure = AddFigureFrame(test::EntryAt(CFigureManager::kBody, 0, 1, 0));
    const int32_t before = figure.GetFigureNumber();
    CUndoJournal& journal = *engine.control.GetUndoJournal();
    journal.StoreUndoStep();
    // The number is stored without a check that such an entry exists; only one entry was added
    // here.
    figure.SetFigureNumber(before + 7);
    EXPECT_EQ(figure.GetFigureNumber(), before + 7);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(figure.GetFigureNumber(), before);
}

TEST_F(FigureDocFrameTest, AfterInsertLoadMapsTheBoxOrFails) {
    CFigureDocFrame& inBox = AddFigureFrame(test::EntryAt(CFigureManager::kLayoutBox, 4, 1, 0));
    CIndexMap map;
    ASSERT_TRUE(map.Add(4, 9));
    // Replaces the old box id by its mapped one, 4 to 9, in the manager's entry.
    ASSERT_EQ(inBox.AfterInsertLoad(map), 1);
    EXPECT_EQ(manager->GetFigureEntry(inBox.GetFigureNumber())->destination.id, 9);
    // The entry now holds 9, which the map does not list as an old id, so a second call fails. The
    // step is to be run once for each inserted frame.
    EXPECT_EQ(inBox.AfterInsertLoad(map), 0);  // box 9 was not among the inserted
}

}  // namespace
}  // namespace vlk
