// The hyperlink toolbar's address combo and history button: a pick from the list jumps once
// (the Enter after it does not jump again), an address is jumped to as the part before its first
// "#" with the rest as anchor, Escape only gives the focus back; the history popup lists at most
// ten links ("&1" ... "&0") with the current one checked, then the whole-history item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/menus/grayout_modes.h"
#include "library/menus/link_history_popup.h"
#include "library/menus/toolbox_state.h"
#include "library/menus/url_combo.h"
#include "tests/library/menus/link_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using LinkLog = std::vector<std::string>;

// A single fake host stands for all four global objects and for the combo itself, so focus
// changes, jumps and menu calls fall into one log and their order can be checked.
class UrlComboTest : public ::testing::Test {
protected:
    UrlComboTest() {
        for (const char16_t* name : {u"Windows", u"ToolBars", u"MenuBars", u"KeltoStatus"}) {
            kelto::RegisterGlobalObject(name, host_->GetDispatch());
        }
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeLinkProcedures));
        // The combo value takes a reference of its own, apart from the one the fixture got by
        // creating the host.
        combo_.SetObject(&host_->DispatchPart(), kelto::macro_ref::kAddRef);
    }
    // The busy mark, the link state and the pending Enter mark are shared beyond one test, so each
    // is reset. The fixture's own reference to the host goes last, after the global objects and
    // combo_ have let go of theirs.
    ~UrlComboTest() override {
        ClearUrlComboState();
        TheToolboxState().closeListBusy = 0;
        TheLinkState() = LinkProcedureState{};
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
        combo_.Clear();
        host_->ExternalRelease();
    }

    template <class Procedure, class... Specs>
    // The procedure's result read as a boolean.
    static bool Call(Procedure procedure, const Specs&... specs) {
        // The closing nullptr keeps the array from having zero length when a procedure takes no
        // arguments. The span covers only the real specs, so the procedure never sees it.
        const CMacroArgSpec* list[] = {&specs..., nullptr};
        kelto::CMacroArgs args(static_cast<uint16_t>(sizeof...(Specs)));
        args.SetFromSpecs(std::span<const CMacroArgSpec* const>(list, sizeof...(Specs)));
        CMacroValue result;
        procedure(args, result);
        return result.ToBool();
    }

    bool CloseList(int32_t index, bool flag) {
        // Truth goes in as -1, the automation convention for a true boolean.
        return Call(InputUrlCloseListProcedure, CMacroArgSpec().SetLong(index), CMacroArgSpec().SetBool(flag ? -1 : 0),
                    CMacroArgSpec().SetValueRef(&combo_));
    }
    bool KeyPress(int32_t key) {
        return Call(InputUrlKeyPressProcedure, CMacroArgSpec().SetLong(key), CMacroArgSpec().SetValueRef(&combo_));
    }
    // Empties the log while reading it, so each expectation sees only the calls made since the
    // last one.
    static LinkLog TakeLog() { return std::exchange(TheLinkState().log, {}); }

    CFakeLinkHost* host_ = new CFakeLinkHost;
    CMacroValue combo_;
};

// Choosing from the list is followed by an Enter for the same choice. The pick leaves a mark that
// swallows exactly one Enter: the first returns true with an empty log, and the next jumps to
// "next".
TEST_F(UrlComboTest, APickThenEnterJumpsOnce) {
    host_->selText = u"a#b";
    EXPECT_FALSE(CloseList(1, true));  // the jump's answer
    EXPECT_EQ(TakeLog(), (LinkLog{"focus", "assist a#b", "jump a|b 1"}));
    EXPECT_EQ(TheToolboxState().closeListBusy, 0);
    EXPECT_TRUE(KeyPress(13));
    EXPECT_TRUE(TakeLog().empty());
    host_->text = u"next";
    EXPECT_FALSE(KeyPress(13));
    EXPECT_EQ(TakeLog(), (LinkLog{"focus", "assist next", "jump next| 1"}));
}

// Only the first "#" divides, so "a#b#c" gives the address "a" and the anchor "b#c", and "#only"
// gives an empty address. The last row shows that completion comes before the split, since its "#"
// is in the completed text only.
TEST_F(UrlComboTest, AddressesSplitAtTheirFirstMark) {
    TheLinkState().known = {u"example.org/page#top"};
    const struct {
        const char16_t* typed;
        const char* jump;
    } cases[] = {
        {u"a#b", "jump a|b 1"},
        {u"plain", "jump plain| 1"},
        {u"a#b#c", "jump a|b#c 1"},
        {u"#only", "jump |only 1"},
        {u"example", "jump example.org/page|top 1"},  // completed by the library
    };
    for (const auto& c : cases) {
        host_->text = c.typed;
        KeyPress(13);
        EXPECT_EQ(TakeLog().back(), c.jump);
    }
}

// An answer of true means the event was left alone. Index 0, a flag of false and a busy list each
// stop the jump on their own.
TEST_F(UrlComboTest, CloseListWithoutAPickOrWhileBusyAndOtherKeysDoNothing) {
    host_->selText = u"a";
    EXPECT_TRUE(CloseList(0, true));
    EXPECT_TRUE(CloseList(2, false));
    TheToolboxState().closeListBusy = 1;
    EXPECT_TRUE(CloseList(1, true));
    // The call that was turned away must not clear a busy mark it did not set.
    EXPECT_EQ(TheToolboxState().closeListBusy, 1);
    TheToolboxState().closeListBusy = 0;
    EXPECT_TRUE(KeyPress(65));
    EXPECT_TRUE(TakeLog().empty());
    // Escape gives the focus back and jumps nowhere; with no window the focus stays.
    EXPECT_TRUE(KeyPress(27));
    EXPECT_EQ(TakeLog(), (LinkLog{"focus"}));
    host_->windows = 0;
    host_->text = u"x";
    KeyPress(13);
    // The missing "focus" entry is the only difference: the jump itself needs no window.
    EXPECT_EQ(TakeLog(), (LinkLog{"assist x", "jump x| 1"}));
    // A combo that is no object jumps nowhere, and marks no Enter.
    EXPECT_TRUE(Call(InputUrlKeyPressProcedure, CMacroArgSpec().SetLong(13), CMacroArgSpec().SetLong(0)));
    EXPECT_TRUE(Call(InputUrlCloseListProcedure, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetBool(-1), CMacroArgSpec().SetLong(0)));
    EXPECT_TRUE(TakeLog().empty());
    // If the failed list close had left its mark, this Enter would be swallowed and the log would
    // stay empty.
    KeyPress(13);
    EXPECT_EQ(TakeLog(), (LinkLog{"assist x", "jump x| 1"}));
}

TEST_F(UrlComboTest, SetUpGivesTheHintAndAControlThatIsNoObjectNothing) {
    Call(AddHLinkComboMacrosProcedure, CMacroArgSpec().SetWide(u"URL"), CMacroArgSpec().SetValueRef(&combo_));
    EXPECT_EQ(TakeLog(), (LinkLog{"hint tip URL"}));
    Call(AddHLinkComboMacrosProcedure, CMacroArgSpec().SetWide(u"URL"), CMacroArgSpec().SetLong(3));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UrlComboTest, HistoryPopupShowsAtMostTenLinksAndTheWholeHistoryItem) {
    // Makes the names "pa" to "pl" with positions 11 down to 0. Position 10 therefore belongs to k
    // = 2, the entry renamed below, and the last two entries are beyond the ten that are shown.
    for (int32_t k = 1; k <= 12; ++k) TheLinkState().history.push_back({u"p" + std::u16string(1, u'a' + (k - 1)), 12 - k});
    TheLinkState().history[1].first = u"doc#mark";
    TheLinkState().currentPosition = 10;  // the second entry
    host_->menubarAdded = true;           // a popup left from before
    Call(TbxHLinkHistoryProcedure);
    LinkLog expected = {"pos 9", "delete", "add HLinkHistory 2", "item &1 <pa> BAP 0 1", "item &2 <doc#mark> BAQ 0 1", "checked"};
    const char* commands[] = {"BAR", "BAS", "BAT", "BAU", "BAV", "BAW", "BAX", "BAY"};
    for (int k = 3; k <= 10; ++k) {
        // The key letter is k % 10, so the tenth link gets "&0". The commands run on from BAP and
        // BAQ above: k = 3 takes BAR and k = 10 takes BAY.
        expected.push_back("item &" + std::to_string(k % 10) + " <p" + std::string(1, static_cast<char>('a' + k - 1)) + "> " +
                           commands[k - 3] + " 0 1");
    }
    expected.push_back("item 全ての履歴を表示(&A)... BAZ 0 1");
    // "grayout-off" is noted while the popup is open, and the check below finds greying on again,
    // so it is switched off only for as long as the menu shows.
    expected.push_back("popup 1 1 40 50 grayout-off");
    EXPECT_EQ(TakeLog(), expected);
    EXPECT_FALSE(IsGrayoutDisabled());
}

// No popup is left from before, so there is no "delete" entry, and without links the whole-history
// item is left out as well.
TEST_F(UrlComboTest, EmptyHistoryShowsAnEmptyPopup) {
    Call(TbxHLinkHistoryProcedure);
    EXPECT_EQ(TakeLog(), (LinkLog{"pos 9", "add HLinkHistory 2", "popup 1 1 40 50 grayout-off"}));
}

// 1 to 10 stand for the links, so 11 is the item after them and opens the dialog instead of
// jumping.
TEST_F(UrlComboTest, HistoryItemsJumpAndTheLastOpensTheDialog) {
    Call(TbxHLinkBrowseFromHistoryProcedure, CMacroArgSpec().SetLong(3));
    Call(TbxHLinkBrowseFromHistoryProcedure, CMacroArgSpec().SetLong(11));
    EXPECT_EQ(TakeLog(), (LinkLog{"history-jump 3", "dialog INetRecord"}));
}

}  // namespace
}  // namespace klib::test
