#include <gtest/gtest.h>

#include <string>

#include "control/clipboard/transfer_op.h"
#include "control/core/shell/undo_journal.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

class TransferRollbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine.Create(), 1);
        engine.SetBodyText(u"abc");
    }

    CEditPublic& Root() { return *GetEditRoot(engine.Control()); }
    CUndoJournal& Journal() { return *engine.Control().GetUndoJournal(); }
    std::u16string Body() {
        CTextStore& store = *engine.Body();
        std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
        EXPECT_EQ(store.GetChars(0, store.GetCount() - 1, units.data()), store.GetCount() - 1);
        return units;
    }
    void Insert(const std::u16string& units) {
        ASSERT_EQ(engine.Body()->InsertChars(0, static_cast<int32_t>(units.size()), units.data()),
                  static_cast<int32_t>(units.size()));
    }

    testing::FixedEngine engine;
};

// A rollback takes back what was done since the point and nothing before it; a dropped point
// leaves the operation's changes in the caller's step.
TEST_F(TransferRollbackTest, RollBackStopsAtThePointAndDropJoinsTheStep) {
    Journal().StoreUndoStep();
    Insert(u"x");
    CTransferOp operation(&Root());
    operation.SetRollbackPoint();
    ASSERT_TRUE(operation.HasRollbackPoint());
    Insert(u"yz");
    EXPECT_EQ(operation.RollBack(), 1);
    EXPECT_FALSE(operation.HasRollbackPoint());
    EXPECT_EQ(Body(), u"xabc");
    EXPECT_EQ(operation.RollBack(), 0);

    operation.SetRollbackPoint();
    Insert(u"w");
    operation.DropRollbackPoint();
    EXPECT_FALSE(operation.HasRollbackPoint());
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Body(), u"abc");
}

// A journal that records nothing gets no point, so that a rollback cannot take back the steps
// recorded before.
TEST_F(TransferRollbackTest, NoPointWhileTheJournalIsSuspended) {
    Journal().StoreUndoStep();
    Insert(u"x");
    CTransferOp operation(&Root());
    {
        CUndoSuspension suspended(&Journal());
        operation.SetRollbackPoint();
        EXPECT_FALSE(operation.HasRollbackPoint());
        Insert(u"y");
        EXPECT_EQ(operation.RollBack(), 0);
    }
    EXPECT_EQ(Body(), u"yxabc");
}

}  // namespace
}  // namespace vlk
