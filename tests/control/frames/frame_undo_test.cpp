/*
 * Drives a document's frame table through the undo journal of its control and compares the table
 * before and after each replay. A test opens a step with StoreUndoStep, changes frames through the
 * table, then calls Undo or Redo; whatever was recorded since the last StoreUndoStep is taken back
 * as one block. Set-up that must survive an undo therefore needs a step of its own, which Fill
 * opens for itself. The fake site shares the control's journal and lists the frames that were
 * relaid. The malformed-record test writes to the journal directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_layout.h"
#include "tests/control/core/shell/fake_undo_control_site.h"
#include "tests/control/frames/frame_test_support.h"

namespace vlk {
namespace {

using test::MakeFrame;
using test::TestFrame;

// A document whose frame table replays the frame records of its control's journal.
class FrameUndoTest : public ::testing::Test {
protected:
    // ASSERT_ macros return from the enclosing function, which a constructor cannot do, so a
    // failed engine is reported by EXPECT and construction goes on.
    FrameUndoTest() {
        EXPECT_EQ(CreateEngine(control, site), 1);
        site.journal = control.GetUndoJournal();
    }

    // Fetched from the model on each call and dereferenced unchecked, so it needs the engine that
    // the constructor creates.
    CDocFrameTable& Table() { return *GetDocumentModel(control)->GetFrameTable(); }
    CUndoJournal& Journal() { return *control.GetUndoJournal(); }
    // n chainable frames of kind 4, 100 wide, in one step.
    void Fill(int32_t n) {
        // Opens its own step, so a test that stores another step afterwards can undo its changes
        // and keep the frames. The frames take slots 0 to n - 1 in order, which lets the tests use
        // plain numbers as indices.
        Journal().StoreUndoStep();
        for (int32_t i = 0; i < n; ++i) {
            ASSERT_EQ(Table().RegisterFrame(MakeFrame(CDocFrame::kFigure, {0, 0, 100, 100})), i);
        }
    }
    // Element i is the order of slot i, counted from 1 at the back. An empty slot stays in the
    // list with order 0, as the deletion test shows.
    std::vector<int32_t> ZOrders() {
        std::vector<int32_t> orders;
        for (int32_t i = 0; i < Table().GetSlotCount(); ++i) orders.push_back(Table().GetFrameZOrder(i));
        return orders;
    }
    // Searches the list as it has grown since it was last cleared. To tie a relayout to one undo,
    // clear the list just before that undo.
    bool Relaid(int32_t frame) const {
        return std::find(site.relaidFrames.begin(), site.relaidFrames.end(), frame) != site.relaidFrames.end();
    }

    // Declared before the control because members are destroyed in reverse order: the control goes
    // first, while the site it was given still exists.
    test::FakeUndoControlSite site;
    CVireonControl control;
};

TEST_F(FrameUndoTest, PropertyChangesUndoAndRedoAsOneBlock) {
    Fill(1);
    Journal().StoreUndoStep();
    // Size, alignment and name change within one step, so the single Undo below has to restore all
    // three.
    Table().SetSize(0, 300, 400);
    Table().SetTextAlign(0, CDocFrame::kWrapNone);
    ASSERT_EQ(Table().SetName(0, u"Pic"), 1);
    const uint32_t before = Table().GetFrame(0)->GetStateBits();
    // The direct size change leaves no resize mark behind, so the same check after the undo speaks
    // for the replay alone.
    EXPECT_EQ(before & CDocFrame::kResizedState, 0u);

    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Table().GetWidth(0), 100);
    EXPECT_EQ(Table().GetHeight(0), 100);
    EXPECT_EQ(Table().GetTextAlign(0), CDocFrame::kWrapBothSides);
    // Starts with a nonzero unit, so a zero in name[0] shows that GetName wrote the empty name and
    // did not just leave the buffer alone.
    char16_t name[kFrameNameUnits + 1] = {1};
    Table().GetName(0, name);
    EXPECT_EQ(name[0], 0);
    // The resize mark is consumed by the OLE extent refresh at the replay's end.
    EXPECT_EQ(Table().GetFrame(0)->GetStateBits() & CDocFrame::kResizedState, 0u);

    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(Table().GetWidth(0), 300);
    EXPECT_EQ(Table().GetTextAlign(0), CDocFrame::kWrapNone);
    Table().GetName(0, name);
    EXPECT_EQ(std::u16string(name), u"Pic");
}

TEST_F(FrameUndoTest, AnUnchangedValueRecordsNothingAndASuspendedJournalNothingAtAll) {
    Fill(1);
    Journal().StoreUndoStep();
    // Fill made the frame 100 wide, so this sets the value it already has.
    Table().SetWidth(0, 100);
    Table().MoveToFront(0);  // already in front
    {
        // The braces end the suspension before the undo. The width does become 200, but no record
        // of it may exist.
        CUndoSuspension suspension(&Journal());
        Table().SetWidth(0, 200);
    }
    // the later step holds nothing, so the undo takes back the creation
    ASSERT_EQ(Journal().Undo(), 1);
    // If one of the calls above had left a record, the undo would have stopped at the later step
    // and the frame would still be here.
    EXPECT_EQ(Table().GetFrame(0), nullptr);
}

TEST_F(FrameUndoTest, LinkAndLayerChangesUndoAndRedo) {
    Fill(3);
    Journal().StoreUndoStep();
    // The first step builds the chain 0, 1, 2 and lifts frame 1 in front of the text; the second
    // only takes frame 1 out of the chain. Two undos must separate them again.
    ASSERT_EQ(Table().LinkFrames(0, 1), 1);
    ASSERT_EQ(Table().LinkFrames(1, 2), 1);
    ASSERT_EQ(Table().BringInFrontOfText(1), 1);
    Journal().StoreUndoStep();
    ASSERT_EQ(Table().ReleaseLink(1), 1);

    ASSERT_EQ(Journal().Undo(), 1);  // B is back between A and C
    EXPECT_EQ(Table().GetNextLink(0), 1);
    EXPECT_EQ(Table().GetPrevLink(2), 1);
    EXPECT_EQ(Table().GetNextLink(1), 2);
    EXPECT_TRUE(Relaid(1));
    ASSERT_EQ(Journal().Undo(), 1);
    // Only the links and the layer are taken back. The frames come from the step in Fill and
    // remain.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Table().IsFrameChained(i), 0) << i;
    EXPECT_EQ(Table().IsFrontLayer(1), 0);

    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(Table().GetNextLink(1), 2);
    EXPECT_EQ(Table().IsFrontLayer(1), 1);
    ASSERT_EQ(Journal().Redo(), 1);
    // Releasing the middle frame joins its neighbours: frame 0 now points straight at 2, and frame
    // 1 has no predecessor, shown as -1.
    EXPECT_EQ(Table().GetNextLink(0), 2);
    EXPECT_EQ(Table().GetPrevLink(1), -1);
}

TEST_F(FrameUndoTest, ZOrderMovesAndSwapsUndoAndRedo) {
    Fill(4);
    Journal().StoreUndoStep();
    // From {1, 2, 3, 4}, moving slot 3 to the back gives {2, 3, 4, 1}, since the others each rise
    // by one. Swapping slots 0 and 1 then gives {3, 2, 4, 1}.
    Table().MoveToBack(3);
    Table().SwapZOrder(0, 1);
    const std::vector<int32_t> after = ZOrders();
    EXPECT_EQ(after, (std::vector<int32_t>{3, 2, 4, 1}));
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(ZOrders(), (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(ZOrders(), after);
}

TEST_F(FrameUndoTest, DeletionAndCreationUndoAndRedo) {
    Journal().StoreUndoStep();
    // Creation, size, margin and layer all belong to the first step, and the deletion stands alone
    // in the second. The first undo must therefore bring frame 1 back with the properties it had
    // when deleted, not those it was created with.
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(Table().RegisterFrame(Table().CreateFrame(CDocFrame::kLayoutBox)), i);
    Table().SetSize(1, 700, 800);
    Table().SetTextMargin(1, 25);
    ASSERT_EQ(Table().BringInFrontOfText(1), 1);
    Journal().StoreUndoStep();
    ASSERT_EQ(Table().DeleteFrame(1), 1);
    EXPECT_EQ(Table().GetFrame(1), nullptr);
    // The emptied slot reports 0, and the frame above it drops from 3 to 2, leaving no gap in the
    // orders.
    EXPECT_EQ(ZOrders(), (std::vector<int32_t>{1, 0, 2}));

    ASSERT_EQ(Journal().Undo(), 1);
    ASSERT_NE(Table().GetFrame(1), nullptr);
    EXPECT_EQ(Table().GetFrameKind(1), CDocFrame::kLayoutBox);
    EXPECT_EQ(Table().GetWidth(1), 700);
    EXPECT_EQ(Table().GetTextMargin(1), 25);
    EXPECT_EQ(Table().IsFrontLayer(1), 1);
    EXPECT_EQ(ZOrders(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Table().GetLiveFrameCount(), 3);

    // A second round of redo and undo checks that the deletion can be replayed again after it has
    // been taken back once.
    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(Table().GetFrame(1), nullptr);
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Table().GetWidth(1), 700);

    // the step that made the frames takes them away again, and brings them back
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Table().GetLiveFrameCount(), 0);
    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(Table().GetLiveFrameCount(), 3);
    EXPECT_EQ(Table().GetFrameKind(2), CDocFrame::kLayoutBox);
}

TEST_F(FrameUndoTest, DeletingEveryFrameWithUndoCanBeTakenBack) {
    Fill(3);
    Journal().StoreUndoStep();
    // Passing true makes the deletions undoable, and they form one step: a single Undo returns all
    // three frames.
    Table().DeleteAllFrames(true);
    EXPECT_EQ(Table().GetLiveFrameCount(), 0);

    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Table().GetLiveFrameCount(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Table().GetWidth(i), 100);
}

// A page layout that logs the frames whose layout objects it is asked to remove.
class RemovalLog final : public IFrameLayout {
public:
    // The queries give the table no page, paper or rectangle for a frame, so RemoveFrame is the
    // only call that leaves a trace.
    int32_t GetFramePage(int32_t /*frameIndex*/) override { return -1; }
    int32_t PageToPaper(int32_t /*page*/) override { return -1; }
    bool GetFrameObjectRect(int32_t /*frameIndex*/, FrameRect& /*out*/) override { return false; }
    void InvalidatePaperRect(int32_t /*paper*/, const FrameRect& /*rect*/) override {}
    void RemoveFrame(int32_t frameIndex) override { removed.push_back(frameIndex); }

    std::vector<int32_t> removed;
};

TEST_F(FrameUndoTest, AChainedBoxComesBackIntoItsChainAndIsLaidOutAgain) {
    Journal().StoreUndoStep();
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(Table().RegisterFrame(Table().CreateFrame(CDocFrame::kLayoutBox)), i);
    ASSERT_EQ(Table().LinkFrames(0, 1), 1);
    ASSERT_EQ(Table().LinkFrames(1, 2), 1);
    Journal().StoreUndoStep();
    ASSERT_EQ(Table().DeleteFrame(1), 1);
    // Drops the relayouts caused by linking and deleting, so that Relaid(1) below can only be true
    // because of the undo.
    site.relaidFrames.clear();
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Table().GetNextLink(0), 1);
    EXPECT_EQ(Table().GetPrevLink(1), 0);
    EXPECT_EQ(Table().GetNextLink(1), 2);
    EXPECT_EQ(Table().GetPrevLink(2), 1);
    EXPECT_TRUE(Relaid(1));

    // taking back the creation removes the layout objects first
    RemovalLog layout;
    Table().SetLayout(&layout);
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Table().GetLiveFrameCount(), 0);
    // One removal for each of the three boxes; the order is not checked.
    EXPECT_EQ(layout.removed.size(), 3u);
    // The layout is a local object and the table outlives it, so the pointer is taken back before
    // the test returns.
    Table().SetLayout(nullptr);
}

TEST_F(FrameUndoTest, DescriptorGivesTheFrameItsPropertiesInOneRecord) {
    CFrameDescriptor descriptor;
    descriptor.Kind = CDocFrame::kMergeField;
    // Left, top, right, bottom: the horizontal offset is 10 and the height 220 - 20 = 200, as read
    // back below.
    descriptor.SetFromRect({10, 20, 110, 220});
    descriptor.TextMargin = 30;
    descriptor.CharFrameBasePosition = 2;  // not applied
    Journal().StoreUndoStep();
    ASSERT_EQ(Table().CreateFromDescriptor(Table().CreateFrame(CDocFrame::kMergeField), descriptor), 1);
    // CreateFromDescriptor returns only success or failure; the slot it chose comes back in the
    // descriptor.
    const int32_t index = descriptor.FrameIndex;
    ASSERT_GE(index, 0);
    EXPECT_EQ(Table().GetHOffset(index), 10);
    EXPECT_EQ(Table().GetHeight(index), 200);
    EXPECT_EQ(Table().GetTextMargin(index), 30);
    EXPECT_EQ(Table().GetFrame(index)->GetCharFrameBase(), 0);
    EXPECT_EQ(Table().CreateFromDescriptor(nullptr, descriptor), 0);
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Table().GetFrame(index), nullptr);
}

TEST_F(FrameUndoTest, DeleteFrameAnswersOnceTheFrameIsGoneWhateverTheJournalDoes) {
    Fill(2);
    {
        CUndoSuspension suspension(&Journal());
        EXPECT_EQ(Table().DeleteFrame(0), 1);
    }
    EXPECT_EQ(Table().GetFrame(0), nullptr);
    // A table built with nullptr still deletes its frame and answers 1. The second call finds the
    // slot empty and answers 0.
    CDocFrameTable alone(nullptr);
    ASSERT_EQ(alone.RegisterFrame(std::make_unique<TestFrame>()), 0);
    EXPECT_EQ(alone.DeleteFrame(0), 1);
    EXPECT_EQ(alone.DeleteFrame(0), 0);
}

TEST_F(FrameUndoTest, ShortRecordsFailTheReplayCleanly) {
    const int32_t frameIndex = 0;
    const struct {
        const char* name;
        uint32_t code;
        std::vector<uint8_t> data;  // the record's own data
        bool pushIndex;             // a frame index record follows the data
    } cases[] = {
        {"z-order move of 8 bytes", undo_code::kFrameZOrderMoved, std::vector<uint8_t>(8), false},
        {"swap of 4 bytes", undo_code::kFrameZOrderSwapped, std::vector<uint8_t>(4), false},
        {"deletion of 12 bytes", undo_code::kFrameDeleted, std::vector<uint8_t>(12), false},
        {"creation of 2 bytes", undo_code::kFrameCreated, std::vector<uint8_t>(2), false},
        {"property block of 20 bytes", undo_code::kFramePropertiesChanged, std::vector<uint8_t>(20), true},
        {"link of 2 bytes", undo_code::kFramePrevLinkChanged, std::vector<uint8_t>(2), true},
        {"frame order without its list", undo_code::kFrameOrderEnd, {3, 0}, false},
        {"no data at all", undo_code::kFrameLayerChanged, {}, false},
    };
    // Each case gets its own site, control and journal, so a failed replay leaves nothing behind
    // for the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeUndoControlSite caseSite;
        CVireonControl caseControl;
        ASSERT_EQ(CreateEngine(caseControl, caseSite), 1);
        CUndoJournal& journal = *caseControl.GetUndoJournal();
        CDocFrameTable& table = *GetDocumentModel(caseControl)->GetFrameTable();
        journal.StoreUndoStep();
        ASSERT_EQ(table.RegisterFrame(MakeFrame(CDocFrame::kLayoutBox, {0, 0, 100, 100})), frameIndex);
        // Puts the malformed record in a later step than the creation. The undo then meets only
        // that record, and the frame must still be there afterwards.
        journal.StoreUndoStep();
        // For these codes the data goes in first as a plain data record, and the record with the
        // code carries the frame index. The short link case is thus 2 bytes of data followed by a
        // 4-byte index. For the other codes the data sits in the coded record itself, with a null
        // pointer when it is empty.
        if (c.pushIndex) {
            if (!c.data.empty()) { ASSERT_EQ(journal.AddDataRecord(c.data.data(), static_cast<uint32_t>(c.data.size())), 1); }
            ASSERT_EQ(journal.AddRecord(c.code, &frameIndex, sizeof frameIndex), 1);
        } else {
            ASSERT_EQ(journal.AddRecord(c.code, c.data.empty() ? nullptr : c.data.data(), static_cast<uint32_t>(c.data.size())), 1);
        }
        // The replay must report failure and also leave the frame alone: same slot, width still
        // 100, one live frame.
        EXPECT_EQ(journal.Undo(), 0);
        ASSERT_NE(table.GetFrame(frameIndex), nullptr);
        EXPECT_EQ(table.GetWidth(frameIndex), 100);
        EXPECT_EQ(table.GetLiveFrameCount(), 1);
    }
}

}  // namespace
}  // namespace vlk
