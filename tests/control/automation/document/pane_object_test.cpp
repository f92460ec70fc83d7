// The panes collection and its pane objects over a control's tiles, driven by name: the pane
// objects follow the tiles, the display members work on each tile's view settings, split
// mode is steered through the splitter object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/macro_enum.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/vireon_pane.h"
#include "control/automation/document/vireon_panes.h"
#include "control/core/shell/point_mode_object.h"
#include "control/core/shell/undo_journal.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_resize_bar.h"
#include "tests/control/automation/document/member_answer.h"
#include "tests/support/pane_fixture.h"

namespace vlk::pane_object_test {
namespace {

using automation_test::CallMember;
using automation_test::kMethodCall;
using automation_test::kPropertyGet;
using automation_test::kPropertyPut;
using automation_test::MemberAnswer;
using kelto::CMacroArgSpec;
using test::Bool;
using test::Long;

// Drives a panes collection and its pane objects by member name over a live control window, then
// checks the outcome from the other side: tile manager, view settings blocks, status flags and
// undo journal. The fixture installs the collection before it makes the window a second time,
// because the pane objects come into being as tiles appear. Get and Put both go through Call,
// which keeps the last answer in the shared holder_. Tests that let a tile, a window or a mode go
// therefore first take a reference of their own to the object they go on calling.
CMacroArgSpec Object(kelto::CDispatchPart* part) { return CMacroArgSpec().SetObject(part); }

class PaneObjectTest : public testing::PaneFixture {
protected:
    plat::gfx::Size WindowSize() const override { return {500, 400}; }

    // The base set-up has to run first, since the collection is built over its Control(). Each
    // test then starts with exactly one tile and one pane object.
    void SetUp() override {
        PaneFixture::SetUp();
        panes_ = new CVireonPanes(Control());
        // AdoptDispatch takes over the reference from new, so panes_ is only a borrowed pointer
        // from here on and must not be released by the fixture.
        Control().SetAutomationObjects(plat::ComPtr<kelto::CDispatchPart>(), kelto::AdoptDispatch(panes_));
        // The window made again, so that the collection sees its first tile come.
        DestroyControlWindow(Control());
        // The same size as before: split positions and bar rectangles in the tests are worked out
        // from a 500 by 400 window.
        MakeWindow(WindowSize());
    }

    kelto::CDispatchPart& Panes() { return panes_->DispatchPart(); }
    // Every call without a holder of its own shares holder_, so an object pointer in the answer
    // should not be counted on past the next call unless something else, such as the collection or
    // a separate value, keeps the object.
    MemberAnswer Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                      std::initializer_list<CMacroArgSpec> arguments = {}) {
        return CallMember(part, name, flags, arguments, holder_);
    }
    // Item(index) of the collection; null for an empty answer.
    kelto::CDispatchPart* Item(int32_t index) { return Call(Panes(), u"Item", kMethodCall, {Long(index)}).object; }
    // Counts from 0, while Item counts from 1: PaneAt(0) is the object Item(1) answers. The pane
    // is dereferenced unchecked, so the index must be below GetPaneCount().
    kelto::CDispatchPart& PaneAt(int32_t index) { return panes_->GetPaneAt(index)->DispatchPart(); }
    int32_t Get(kelto::CDispatchPart& pane, const char16_t* name) { return Call(pane, name, kPropertyGet).ToLong(); }
    // The answer is dropped, so a put that the object ignores looks like one that worked; tests
    // read the member or the settings back to tell them apart. A refused put can still throw.
    void Put(kelto::CDispatchPart& pane, const char16_t* name, CMacroArgSpec value) {
        static_cast<void>(Call(pane, name, kPropertyPut, {value}));
    }
    // Looks the settings up by tile at each use and dereferences them unchecked, so the tile must
    // still be alive.
    const CViewSettings& Settings(const CTileChild& tile) { return *GetTileViewSettings(&tile); }
    // The first tile split at x = 250: the new tile stands left of it.
    CTileChild* SplitFirstTile() { return Manager().SplitTileAtX(&FirstTile(), 250, 0); }
    // A bar whose window yields no rectangle is left out, so a lost bar window shows up as a
    // shorter list in the comparison.
    std::vector<plat::gfx::Rect> BarRects() {
        std::vector<plat::gfx::Rect> rects;
        for (CTileResizeBar* bar : Manager().GetResizeBars()) {
            if (const auto rect = plat::win::GetWindowRect(bar->GetHandle())) rects.push_back(*rect);
        }
        return rects;
    }

    // Borrowed; the reference was handed over in SetUp.
    CVireonPanes* panes_ = nullptr;
    kelto::CMacroValue holder_;
};

TEST_F(PaneObjectTest, PaneObjectsFollowTheTilesInTheOrderTheyWereMade) {
    ASSERT_EQ(panes_->GetPaneCount(), 1);
    kelto::CDispatchPart* first = Item(1);
    ASSERT_NE(first, nullptr);
    // The number after "Pane" depends on how many panes the process has made before, so the test
    // reads it from the first name instead of expecting a fixed one.
    const std::u16string firstName = Call(*first, u"name", kPropertyGet).text;
    ASSERT_EQ(firstName.substr(0, 4), u"Pane");

    // The new tile stands left of the first but its pane becomes Item(2): the order is that of
    // making, not of position on the screen.
    CTileChild* made = SplitFirstTile();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Get(Panes(), u"Count"), 2);
    EXPECT_EQ(Item(1), first) << "the first pane made stays the first";
    kelto::CDispatchPart* second = Item(2);
    ASSERT_NE(second, nullptr);
    // The next number of the process's counter.
    const std::string next = std::to_string(std::stoi(std::string(firstName.begin() + 4, firstName.end())) + 1);
    EXPECT_EQ(Call(*second, u"name", kPropertyGet).text, u"Pane" + std::u16string(next.begin(), next.end()));
    // With two panes only 1 and 2 are valid; the values just outside that range and a negative one
    // give an empty answer, not an error.
    for (const int32_t index : {0, 3, -1}) EXPECT_EQ(Item(index), nullptr) << index;
    EXPECT_TRUE(Call(Panes(), u"Item", kMethodCall, {CMacroArgSpec().SetWide(u"1")}).empty) << "a name is no index";
    // The two flags mirror the pane count and swap as it crosses between one and two; the end of
    // the test checks the way back.
    EXPECT_TRUE(Control().TestStatusFlag(CVireonPanes::kFlagSeveralPanes));
    EXPECT_FALSE(Control().TestStatusFlag(CVireonPanes::kFlagSinglePane));

    // The current page is the active tile's pane; a rename is the pane's own.
    static_cast<void>(Manager().ActivateTile(made->GetHandle()));
    EXPECT_EQ(Call(Panes(), u"CurrentPage", kPropertyGet).object, second);
    Put(*second, u"name", CMacroArgSpec().SetWide(u"右"));
    EXPECT_EQ(Call(*second, u"name", kPropertyGet).text, u"右");

    // The second tile goes: a host's reference to its pane answers the illegal-call error.
    kelto::CMacroValue kept;
    // Without this reference the pane could be freed when its tile goes, and the calls through
    // second at the end would touch a dead object.
    second->MakeSelfValue(kept);
    made->DestroyWindowObject();
    // The tile list is rebuilt after the window object is gone, and only then are the pane count
    // and flags compared.
    Manager().RebuildTileList();
    EXPECT_EQ(panes_->GetPaneCount(), 1);
    EXPECT_EQ(Item(2), nullptr);
    EXPECT_FALSE(Control().TestStatusFlag(CVireonPanes::kFlagSeveralPanes));
    EXPECT_TRUE(Control().TestStatusFlag(CVireonPanes::kFlagSinglePane));
    // Both reading and writing must raise the error, so a host cannot mistake a dead pane for one
    // with the mark switched off.
    EXPECT_THROW(Call(*second, u"DisplayTabMark", kPropertyGet), kelto::CMacroException);
    EXPECT_THROW(Put(*second, u"DisplayTabMark", Bool(false)), kelto::CMacroException);
}

TEST_F(PaneObjectTest, TheEnumeratorHandsOutThePanesFromItsPosition) {
    ASSERT_NE(SplitFirstTile(), nullptr);
    const plat::ComPtr<kelto::IMacroEnumVariant> walk = kelto::NewEnumerator(Panes());
    ASSERT_NE(walk.Get(), nullptr);
    std::vector<uint32_t> fetched;
    std::vector<kelto::CDispatchPart*> handed;
    // One step more than there are panes: the third fetch must report 0 items, which is how a host
    // learns that the walk is over.
    for (int step = 0; step < 3; ++step) {
        kelto::CMacroValue value;
        uint32_t count = 0;
        static_cast<void>(walk->Next(1, &value, &count));
        fetched.push_back(count);
        // The value releases its reference at the end of each step; the bare pointer stays good
        // for comparing because the collection still holds the pane.
        if (count == 1) handed.push_back(dynamic_cast<kelto::CDispatchPart*>(value.GetObject()));
    }
    EXPECT_EQ(fetched, (std::vector<uint32_t>{1, 1, 0}));
    EXPECT_EQ(handed, (std::vector<kelto::CDispatchPart*>{&PaneAt(0), &PaneAt(1)}));

    static_cast<void>(walk->Reset());
    // From the start, skipping one leaves the position at the second pane, so a clone that began
    // anew would hand out PaneAt(0) instead.
    static_cast<void>(walk->Skip(1));
    kelto::IMacroEnumVariant* clone = nullptr;
    ASSERT_EQ(walk->Clone(&clone), plat::S_OK);
    // Clone already returned a counted reference; Attach takes it over without adding another, so
    // it is released exactly once.
    const plat::ComPtr<kelto::IMacroEnumVariant> held = plat::ComPtr<kelto::IMacroEnumVariant>::Attach(clone);
    kelto::CMacroValue value;
    uint32_t count = 0;
    static_cast<void>(held->Next(1, &value, &count));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(dynamic_cast<kelto::CDispatchPart*>(value.GetObject()), &PaneAt(1)) << "a clone keeps the position";
}

// Each display flag: read from the current block or the image block, written to every block or
// to the draft and image blocks.
TEST_F(PaneObjectTest, DisplayFlagsWriteTheirBlocksAndReadTheirs) {
    struct Case {
        const char16_t* name;
        uint32_t bit;
        // True when a read goes to the image block and a put leaves the print block alone; false
        // when a read goes to the current block and a put reaches draft, image and print.
        bool imageBlock;
    };
    const Case cases[] = {
        {u"DisplayVScrollBar", 0x1, false},          {u"DisplayHScrollBar", 0x2, false},
        {u"DisplayReturnMark", 0x10, true},          {u"DisplayCharAttribute", 0x40, true},
        {u"DisplayTabMark", 0x80, true},             {u"DisplayIndentMark", 0x100, true},
        {u"DisplaySpaceMark", 0x200, true},          {u"DisplaySyncButton", 0x100000, false},
        {u"DisplaySplitButton", 0x200000, false},    {u"DisplayMessageSlot", 0x400000, false},
        {u"DisplayPageFeed", 0x800000, true},        {u"DisplayColumnBreakMark", 0x1000000, true},
        {u"DisplayXreturnMark", 0x2000000, true},    {u"DisplayLineBreakMark", 0x4000000, true},
        {u"DisplayAlignMark", 0x8000000, true},
    };
    kelto::CDispatchPart& pane = PaneAt(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        // Taken before the put, because an image-block flag must leave the print bit as it was,
        // whether set or not. For DisplayTabMark the print block keeps its 0x80 as found; for
        // DisplayVScrollBar bit 0x1 must be 0 there too.
        const uint32_t printBefore = Settings(FirstTile()).Print().markFlags & c.bit;
        Put(pane, c.name, Bool(false));
        EXPECT_EQ(Get(pane, c.name), 0);
        // Draft and image lose the bit in both kinds of case; only the print block tells them
        // apart.
        const CViewSettings& cleared = Settings(FirstTile());
        EXPECT_EQ(cleared.Draft().markFlags & c.bit, 0u);
        EXPECT_EQ(cleared.Image().markFlags & c.bit, 0u);
        EXPECT_EQ(cleared.Print().markFlags & c.bit, c.imageBlock ? printBefore : 0u);
        Put(pane, c.name, Bool(true));
        EXPECT_NE(Get(pane, c.name), 0);
        EXPECT_NE(Settings(FirstTile()).Draft().markFlags & c.bit, 0u);
    }

    // An image-block flag reads the image block in the draft screen type too.
    Put(pane, u"ScreenType", Long(1));
    Put(pane, u"DisplayTabMark", Bool(true));
    EXPECT_NE(Get(pane, u"DisplayTabMark"), 0);

    Put(pane, u"KeisenDisplayType", Long(2));
    EXPECT_EQ(Get(pane, u"KeisenDisplayType"), 2);
    // Type 2 shows in the settings as a cleared 0x4000 bit in the draft block.
    EXPECT_EQ(Settings(FirstTile()).Draft().markFlags & 0x4000u, 0u);
    Put(pane, u"KeisenDisplayType", Long(7));  // neither 1 nor 2: nothing
    EXPECT_EQ(Get(pane, u"KeisenDisplayType"), 2);
    Put(pane, u"KeisenDisplayType", Long(1));
    EXPECT_EQ(Get(pane, u"KeisenDisplayType"), 1);
}

TEST_F(PaneObjectTest, ScreenTypeThreeIsThePageViewOfThePrintImage) {
    kelto::CDispatchPart& pane = PaneAt(0);
    Put(pane, u"ScreenType", Long(1));
    EXPECT_EQ(Get(pane, u"ScreenType"), 1);
    Put(pane, u"ScreenType", Long(3));
    // Coming from the draft type, 3 is not kept as such: it becomes type 2 with the print preview
    // switched on, so the member reads back 2.
    EXPECT_EQ(Get(pane, u"ScreenType"), 2);
    EXPECT_EQ(Settings(FirstTile()).GetPrintPreview(), 1);
    // The marker bit stays clear here because the view came from the draft type; further down,
    // leaving the print type sets it.
    EXPECT_EQ(Settings(FirstTile()).Image().markFlags & 0x10000000u, 0u);

    // Out of the print screen type (as a stored view gives it) only draft and image are taken,
    // and the image block keeps the marker of where it came from.
    SetScreenType(Manager(), kScreenPrint);
    // Reading 3 afterwards means the put did nothing: had it been taken as above, the member would
    // read 2.
    Put(pane, u"ScreenType", Long(3));
    EXPECT_EQ(Get(pane, u"ScreenType"), 3);
    Put(pane, u"ScreenType", Long(2));
    EXPECT_EQ(Get(pane, u"ScreenType"), 2);
    // A plain 2 also ends the preview that the earlier put of 3 had switched on.
    EXPECT_EQ(Settings(FirstTile()).GetPrintPreview(), 0);
    EXPECT_NE(Settings(FirstTile()).Image().markFlags & 0x10000000u, 0u);

    // The collection's screen type reaches every pane; 3 out of the print type is ignored.
    Put(Panes(), u"ScreenType", Long(1));
    EXPECT_EQ(Get(Panes(), u"ScreenType"), 1);
    SetScreenType(Manager(), kScreenPrint);
    Put(Panes(), u"ScreenType", Long(3));
    EXPECT_EQ(Get(Panes(), u"ScreenType"), 3);
}

TEST_F(PaneObjectTest, FootnoteAreaIsAPercentOfTheDraftTextAndEachChangeAnUndoStep) {
    kelto::CDispatchPart& pane = PaneAt(0);
    // A new window does not start in the draft type, so the member has nothing to measure: the
    // read is empty and the put of 50 must leave the stored height at 0.
    EXPECT_TRUE(Call(pane, u"FootnoteArea", kPropertyGet).empty) << "no draft text sheet in the print image";
    Put(pane, u"FootnoteArea", CMacroArgSpec().SetShort(50));
    EXPECT_EQ(Settings(FirstTile()).Draft().footnotePaneHeight, 0);

    Put(pane, u"ScreenType", Long(1));
    // Measured before the footnote pane opens, since the percentage is taken of the full text
    // height and the later checks compare with it.
    const auto main = plat::win::GetClientRect(plat::win::GetDlgItem(FirstTile().GetHandle(), kPaneDraftMain));
    ASSERT_TRUE(main.has_value());
    Put(pane, u"FootnoteArea", CMacroArgSpec().SetShort(150));
    const CDraftSettings& shown = Settings(FirstTile()).Draft();
    EXPECT_NE(shown.draftFlags & kDraftFootnotePane, 0u);
    EXPECT_EQ(shown.footnotePaneHeight, main->Height()) << "150 counts as 100";
    EXPECT_EQ(Get(pane, u"FootnoteArea"), 100) << "the text column keeps its height";

    // A value below the range removes the pane: the flag is cleared and the height falls back to
    // 0.
    Put(pane, u"FootnoteArea", CMacroArgSpec().SetShort(-5));
    EXPECT_EQ(Settings(FirstTile()).Draft().draftFlags & kDraftFootnotePane, 0u);
    EXPECT_EQ(Settings(FirstTile()).Draft().footnotePaneHeight, 0);
    // One undo takes back only the removal, not the opening before it, which shows that the two
    // puts were recorded as separate steps.
    ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Settings(FirstTile()).Draft().footnotePaneHeight, main->Height()) << "the removal taken back";
    EXPECT_EQ(Get(pane, u"FootnoteArea"), 100);
}

TEST_F(PaneObjectTest, SplitModeThroughTheSplitterCentresTheBarAndLinksTheNewPane) {
    // Split does not divide the tile yet: it starts the point mode and answers the object that
    // steers it. The tile is divided by Determine.
    const MemberAnswer splitter = Call(PaneAt(0), u"Split", kMethodCall, {Long(0)});
    ASSERT_NE(splitter.object, nullptr);
    kelto::CDispatchPart& split = *splitter.object;
    kelto::CMacroValue kept;  // the host's reference, kept after the mode lets the object go
    split.MakeSelfValue(kept);
    EXPECT_TRUE(Control().TestStatusFlag(CPointModeObject::kPointModeFlag));
    EXPECT_EQ(Get(split, u"Direction"), 0);
    Put(split, u"Link", Long(2));
    EXPECT_EQ(Get(split, u"Link"), 2);
    Put(split, u"Link", Long(0));
    EXPECT_EQ(Get(split, u"Link"), 0);
    Put(PaneAt(0), u"LinkType", Long(1));  // the pane's link type sets the mode's chains
    EXPECT_EQ(Get(split, u"Link"), 1);
    Put(split, u"Direction", Bool(true));
    EXPECT_EQ(Get(split, u"Direction"), 1);
    // Back to direction 0, which gives the upright bar expected below.
    Put(split, u"Direction", Bool(false));

    // 50 puts the bar in the middle of the 500 wide window: its centre is x = 250 and it is 4
    // wide, so it runs from 248 to 252 over the full height of 400.
    static_cast<void>(Call(split, u"Determine", kMethodCall, {Long(50)}));
    EXPECT_EQ(BarRects(), (std::vector<plat::gfx::Rect>{{248, 0, 252, 400}}));
    ASSERT_EQ(panes_->GetPaneCount(), 2);
    // The link type 1 chosen while the mode was on is carried over to both the old pane and the
    // new one.
    EXPECT_EQ(Get(PaneAt(0), u"LinkType"), 1);
    EXPECT_EQ(Get(PaneAt(1), u"LinkType"), 1);

    static_cast<void>(Call(PaneAt(0), u"DeleteSplitter", kMethodCall));
    EXPECT_FALSE(Control().TestStatusFlag(CPointModeObject::kPointModeFlag));
    // The kept reference holds the object alive, but without its mode it answers empty instead of
    // throwing.
    EXPECT_TRUE(Call(split, u"Direction", kPropertyGet).empty) << "the mode has ended";
}

TEST_F(PaneObjectTest, LinksReleasesAndZoomOfTwoPanes) {
    kelto::CDispatchPart& one = PaneAt(0);
    // With a single pane the put is ignored without an error, and the member goes on reading 0.
    Put(one, u"Zoom", Bool(true));
    EXPECT_EQ(Get(one, u"Zoom"), 0) << "one pane: no zoom";
    ASSERT_NE(SplitFirstTile(), nullptr);
    kelto::CDispatchPart& two = PaneAt(1);

    EXPECT_NE(Call(one, u"Link", kMethodCall, {Object(&two), Long(2)}).ToLong(), 0);
    EXPECT_EQ(Get(one, u"LinkType"), 2);
    EXPECT_EQ(Get(two, u"LinkType"), 2);
    // The release is called on the other pane than the one that made the link, and it clears the
    // link type of the first: a link belongs to both ends.
    static_cast<void>(Call(two, u"ReleaseLink", kMethodCall, {Long(2)}));
    EXPECT_EQ(Get(one, u"LinkType"), 0);
    // A link type outside the known ones still answers non-zero, so the answer does not prove that
    // a link was made; LinkType has to be read for that.
    EXPECT_NE(Call(one, u"Link", kMethodCall, {Object(&two), Long(5)}).ToLong(), 0) << "links nothing";
    EXPECT_EQ(Get(one, u"LinkType"), 0);
    // The collection is a valid automation object but not a pane, and that is what makes Link
    // answer 0.
    EXPECT_EQ(Call(one, u"Link", kMethodCall, {Object(&Panes()), Long(1)}).ToLong(), 0) << "no pane";

    Put(one, u"Zoom", Bool(true));
    EXPECT_NE(Get(one, u"Zoom"), 0);
    EXPECT_TRUE(Control().TestStatusFlag(CPaneManager::kStatusTileMaximized));
    Put(one, u"Zoom", Bool(false));
    EXPECT_EQ(Get(one, u"Zoom"), 0);
    EXPECT_FALSE(Control().TestStatusFlag(CPaneManager::kStatusTileMaximized));

    // Deleting through the pane object removes the tile as well, so the tile count and the pane
    // count drop together.
    static_cast<void>(Call(one, u"Delete", kMethodCall));
    EXPECT_EQ(Manager().GetTileCount(), 1);
    EXPECT_EQ(panes_->GetPaneCount(), 1);
}

TEST_F(PaneObjectTest, PickOutContentsChangesOnceForTwoEqualPuts) {
    CUndoJournal& journal = *Control().GetUndoJournal();
    // Taken as a base, so that steps already in the journal do not matter.
    const int32_t steps = journal.GetUndoCount();
    Put(Panes(), u"PickOutContents", Bool(true));
    EXPECT_NE(Get(Panes(), u"PickOutContents"), 0);
    // The value is already set, so this put must record nothing; otherwise the single undo below
    // would not bring the member back to 0.
    Put(Panes(), u"PickOutContents", Bool(true));
    EXPECT_EQ(journal.GetUndoCount(), steps + 1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Get(Panes(), u"PickOutContents"), 0);
}

TEST_F(PaneObjectTest, SwitchesOfEveryPaneReachBothPanes) {
    ASSERT_NE(SplitFirstTile(), nullptr);
    kelto::CDispatchPart& one = PaneAt(0);
    kelto::CDispatchPart& two = PaneAt(1);
    // Written through one pane and read through the other, then the other way round in the next
    // pair, so neither pane can be keeping the value for itself.
    Put(one, u"KeisenWidthRate", Long(150));
    EXPECT_EQ(Get(two, u"KeisenWidthRate"), 150);
    Put(two, u"ForbidJumpPane", Bool(true));
    EXPECT_NE(Get(one, u"ForbidJumpPane"), 0);
    Put(Panes(), u"MultiPageNumber", Long(2));
    EXPECT_EQ(Get(Panes(), u"MultiPageNumber"), 2);
    // Checks the settings of each tile, because the collection's own read-back would not show a
    // tile that was missed.
    for (CTileChild* tile : Manager().GetTiles()) EXPECT_EQ(Settings(*tile).GetMultiPageNumber(kTargetCurrent), 2);
    // A scroll far past the document's end stops once the view stands still.
    EXPECT_EQ(Call(one, u"ScrollDown", kMethodCall, {Long(INT32_MAX)}).ToLong(), 0);
    EXPECT_EQ(Call(one, u"ScrollNext", kMethodCall, {Long(INT32_MAX)}).ToLong(), 0);
}

TEST_F(PaneObjectTest, ThePaneHandsOutOneOfEachSetupOverItsOwnBlock) {
    kelto::CDispatchPart& pane = PaneAt(0);
    kelto::CDispatchPart* draft = Call(pane, u"DraftSetup", kPropertyGet).object;
    kelto::CDispatchPart* image = Call(pane, u"ImageSetup", kPropertyGet).object;
    kelto::CDispatchPart* print = Call(pane, u"PrintSetup", kPropertyGet).object;
    ASSERT_NE(draft, nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(print, nullptr);
    // The two must differ, or a put meant for the print setup would land in the image block.
    EXPECT_NE(image, print);
    // A second read has to give the same object, so a host may compare setups or fetch them again
    // at will.
    EXPECT_EQ(Call(pane, u"DraftSetup", kPropertyGet).object, draft);
    EXPECT_EQ(Call(pane, u"PrintSetup", kPropertyGet).object, print);
    EXPECT_EQ(Call(*image, u"Parent", kPropertyGet).object, &pane);

    // The image and print setups address blocks of their own.
    Put(*image, u"ZoomSpecial", Long(102));
    // The same ZoomSpecial of 102 gives a Zoom of 75 here and 66 through the draft setup below:
    // the zoom is worked out for each block.
    EXPECT_EQ(Get(*image, u"Zoom"), 75);
    Put(*print, u"ZoomSpecial", Long(100));
    // The put of 100 to the print setup must not have replaced the image setup's 102.
    EXPECT_EQ(Get(*image, u"ZoomSpecial"), 102);
    Put(*draft, u"ZoomSpecial", Long(102));
    EXPECT_EQ(Get(*draft, u"Zoom"), 66);
}

TEST_F(PaneObjectTest, ASetupOfAPaneWhoseTileWentAnswersNothing) {
    kelto::CDispatchPart& pane = PaneAt(0);
    kelto::CMacroValue kept;
    // A counted reference in a value of its own keeps the setup alive when the window, its tile
    // and its pane go; holder_ is used again by the later calls.
    kept.SetObject(Call(pane, u"ImageSetup", kPropertyGet).object, kelto::macro_ref::kAddRef);
    kelto::CDispatchPart* image = dynamic_cast<kelto::CDispatchPart*>(kept.GetObject());
    ASSERT_NE(image, nullptr);
    DestroyControlWindow(Control());
    // Unlike the display members of a pane without its tile, which throw, a setup answers empty
    // here.
    EXPECT_TRUE(Call(*image, u"Zoom", kPropertyGet).empty);
    EXPECT_TRUE(Call(*image, u"Parent", kPropertyGet).empty);
}

}  // namespace
}  // namespace vlk::pane_object_test
