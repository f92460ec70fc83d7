// The memo object of IVLKelto.Memo: the character information shown in the panes, read from the
// first pane and set in every pane, called by name as a host calls it.

#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/tile_child.h"
#include "tests/control/automation/kelto/kelto_host_fixture.h"
#include "tests/support/pane_fixture.h"

namespace vlk::test {
namespace {

using kelto::invoke_flag::kPropertyGet;
using kelto::invoke_flag::kPropertyPut;

// The memo object of a kelto object; null when the read gives none.
kelto::CDispatchPart* MemoOf(kelto::CDispatchPart& kelto) {
    // A property get takes no arguments, so the list is made with a count of zero.
    kelto::CMacroArgs none(0);
    kelto::CMacroValue value;
    kelto.InvokeByDispid(kelto.GetDispidOfName(u"Memo"), u"Memo", kPropertyGet, none, value);
    // The pointer is returned without a reference of its own, and value is gone once this returns.
    // The memo stays valid because the kelto object keeps it, so callers must hold that object.
    return value.GetType() == kelto::macro_type::kObject ? static_cast<kelto::CDispatchPart*>(value.GetObject())
                                                         : nullptr;
}

class MemoObjectTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        kelto_ = MakeKeltoAutomation(Control());
        memo_ = MemoOf(*kelto_);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use memo_
        // without checking it.
        ASSERT_NE(memo_, nullptr);
    }
    void TearDown() override {
        kelto_.Reset();
        PaneFixture::TearDown();
    }

    std::string Shown() { return CallMember(*memo_, u"DisplayCharInformation", kPropertyGet); }
    void Show(int32_t on) { (void)CallMember(*memo_, u"DisplayCharInformation", kPropertyPut, {on}); }
    // Reads the tile's own settings and goes around the memo object, so a put can be checked
    // independently of the get.
    static int32_t TileValue(CTileChild& tile) { return tile.GetViewPacket()->GetViewSettings()->displayCharInfo; }
    void SetTileValue(CTileChild& tile, int32_t on) {
        // Works on a copy and applies it to this one tile, which lets a test give two panes
        // different values; a put through the memo would change both.
        CViewSettings settings(*tile.GetViewPacket()->GetViewSettings());
        settings.displayCharInfo = on;
        ASSERT_EQ(Manager().ApplySettingsToTile(&tile, &settings), 1);
    }

    plat::ComPtr<kelto::CDispatchPart> kelto_;
    kelto::CDispatchPart* memo_ = nullptr;  // kept by kelto_
};

TEST_F(MemoObjectTest, ThePutReachesEveryPaneAndTheGetAnswersFromTheFirst) {
    CTileChild& first = FirstTile();
    CTileChild* second = Manager().SplitTileAtX(&first, 300, 0);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(Manager().GetTileCount(), 2);
    // The panes are taken in the manager's order rather than as first and second from the split,
    // because it is the manager's first tile whose answer is tested.
    CTileChild& head = *Manager().GetFirstTile();
    CTileChild& next = *Manager().GetNextTile(&head);

    Show(0);
    EXPECT_EQ(TileValue(head), 0);
    EXPECT_EQ(TileValue(next), 0);
    EXPECT_EQ(Shown(), "B0");
    Show(1);
    EXPECT_EQ(TileValue(head), 1);
    EXPECT_EQ(TileValue(next), 1);

    // The two panes now differ, first as 1 and 0, then as 0 and 1. The answers B1 and B0 follow
    // the first pane both times, which a rule such as "any pane" or "all panes" would not give.
    SetTileValue(next, 0);
    EXPECT_EQ(Shown(), "B1") << "the first pane answers";
    SetTileValue(head, 0);
    SetTileValue(next, 1);
    EXPECT_EQ(Shown(), "B0");
}

TEST_F(MemoObjectTest, OneObjectWhoseParentIsTheKeltoObject) {
    // A second read must give the same object and not a new one for each get.
    EXPECT_EQ(MemoOf(*kelto_), memo_);
    kelto::CMacroArgs none(0);
    kelto::CMacroValue parent;
    memo_->InvokeByDispid(memo_->GetDispidOfName(u"Parent"), u"Parent", kPropertyGet, none, parent);
    ASSERT_EQ(parent.GetType(), kelto::macro_type::kObject);
    // Both sides are compared as IUnknown pointers, so this tests for the same object and not for
    // an equal one.
    EXPECT_EQ(parent.GetObject(), static_cast<plat::IUnknown*>(kelto_.Get()));
    EXPECT_EQ(CallMember(*memo_, u"Application", kPropertyGet), "E") << "the host has set no application object";

    // A client that keeps the memo after the kelto object went reads no parent.
    Show(1);
    // memo_ holds no reference, so the memo needs this one to outlive the kelto object.
    const plat::ComPtr<kelto::CDispatchPart> kept(memo_);
    // The value refers to the kelto object too. It has to be cleared first, or the reset below
    // would not drop the last reference the test holds.
    parent.Clear();
    kelto_.Reset();
    EXPECT_EQ(CallMember(*kept, u"Parent", kPropertyGet), "E");
    // The control and its panes are still there, so the memo goes on answering from them: B1 is
    // the value put above.
    EXPECT_EQ(CallMember(*kept, u"DisplayCharInformation", kPropertyGet), "B1");
}

TEST(MemoWithoutPanesTest, AControlWithoutPanesAnswersEmptyAndTakesNoPut) {
    CVireonControl control;
    plat::ComPtr<kelto::CDispatchPart> kelto = MakeKeltoAutomation(control);
    // The variable kelto does not hide the namespace here, since a name before :: is looked up
    // among namespaces and types only.
    kelto::CDispatchPart* memo = MemoOf(*kelto);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(CallMember(*memo, u"DisplayCharInformation", kPropertyGet), "E");
    EXPECT_EQ(CallMember(*memo, u"DisplayCharInformation", kPropertyPut, {1}), "E");
}

}  // namespace
}  // namespace vlk::test
