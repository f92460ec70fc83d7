// Mouse moves while the mouse is captured: what the sheet, the controller and the drag tracker
// are asked to do inside the sheet, at its edge and past it; and the commands a click leaves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "platform/base/clock.h"
#include "platform/win/input_state.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"

namespace vlk::testing {
namespace {

namespace win = plat::win;
using plat::gfx::Point;

// A sheet 200 x 200 whose calls are logged as words.
class SheetView final : public IEditViewSite {
public:
    // The rectangle is filled in even when hasSheet is false, so a test that clears hasSheet shows
    // that the return value decides, not the rectangle.
    bool GetFirstTileSheetRect(plat::gfx::Rect& client) const override {
        client = {0, 0, 200, 200};
        return hasSheet;
    }
    // Only x and the option reach the log: a move to (195, 150) with option 8 becomes "scroll 195
    // 8". A wrong y would not show up in these tests.
    void StartAutoScroll(win::WindowHandle, Point point, int32_t option) override {
        log.push_back("scroll " + std::to_string(point.x) + " " + std::to_string(option));
    }
    void StopAutoScroll(win::WindowHandle) override { log.push_back("stop"); }
    void HandleCapturedMouseMove(win::WindowHandle, uint32_t, Point) override { log.push_back("sheet"); }
    int32_t MultiPageNumber() const override { return pagesSideBySide; }

    bool hasSheet = true;
    int32_t pagesSideBySide = 1;
    // The controller and the trackers write to this same vector through references, so one
    // comparison checks both which calls were made and their order across the three objects.
    std::vector<std::string> log;
};

// Stands in for the controller. The queries answer from the public fields and stay out of the log,
// while the actions log a word. The commands return distinct numbers, so a test can tell from the
// result which one ran.
class MouseController final : public IEditControllerSite {
public:
    void CompletePendingPress() override { log.push_back("press"); }
    bool HitTestSheetPoint(win::WindowHandle, Point) override { return hits; }
    int32_t MoveMouseSelection(win::WindowHandle, Point, uint32_t) override {
        log.push_back("select");
        return 1;
    }
    int32_t FrameStage() const override { return frameStage; }
    int32_t FrameSubMode() const override { return frameSubMode; }
    void DragFramesOut() override { log.push_back("drag out"); }
    int32_t RunCaretClickCommand(CVireonControl&, CEditCaret&) override { return 22; }
    // Weighting the first word by 100 makes the order of the words visible: 4 and 7 give 407,
    // while swapped words would give 704.
    int32_t RunBoxClickCommand(CVireonControl&, int32_t word1, int32_t word2) override { return word1 * 100 + word2; }
    int32_t RunLinkClickCommand(const std::u16string& target, const std::u16string& anchor) override {
        log.push_back("link " + std::string(target.begin(), target.end()) + " " + std::string(anchor.begin(), anchor.end()));
        return 72;
    }

    bool hits = true;
    int32_t frameStage = 0;
    int32_t frameSubMode = 0;
    // A reference, so the vector handed to the constructor has to outlive this object; the fixture
    // passes view_.log.
    std::vector<std::string>& log;
    explicit MouseController(std::vector<std::string>& shared) : log(shared) {}
};

// Follows the pointer on a coarse grid, so the log shows whether a point went through MapPoint
// before it reached MoveTo.
class Tracker final : public IEditDragTracker {
public:
    explicit Tracker(std::vector<std::string>& log) : log_(log) {}
    void Notify() override {}
    // Integer division drops the last digit: x = 157 becomes 15 * 10 = 150.
    Point MapPoint(Point point) override { return {point.x / 10 * 10, point.y / 10 * 10}; }
    void MoveTo(Point point) override { log_.push_back("tracker " + std::to_string(point.x)); }

private:
    std::vector<std::string>& log_;
};

// Puts a fake view and a fake controller behind the edit root and gives the tests a real pane of
// the same 200 x 200 size as the sheet. A test presses with PressInPane, moves with Move, then
// compares view_.log with the expected words.
class MouseTrackingTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        win::ResetWindows();
        win::ResetSystemSettings();  // double-click rectangle 4 x 4
        pane_ = win::CreateWindow(win::WindowDescription{u"pane", 0, plat::gfx::Rect{0, 0, 200, 200}, true,
                                                         [](const win::Message&) { return intptr_t{0}; }});
        // Has to stop the test here: 0 is also what GetCapture gives when nothing is captured, so
        // a failed pane would make the capture checks meaningless.
        ASSERT_NE(pane_, 0u);
        EditRoot().SetViewSite(&view_);
        EditRoot().SetControllerSite(&controller_);
        Mouse().ResetButtons();
    }
    void TearDown() override {
        // The root was given the addresses of view_ and controller_. TearDown runs before the
        // fixture's members are destroyed, so the sites are taken away while both still exist.
        EditRoot().SetViewSite(nullptr);
        EditRoot().SetControllerSite(nullptr);
        win::ResetWindows();
        EditEngineFixture::TearDown();
    }
    CEditMouse& Mouse() { return EditRoot().GetMouse(); }
    // Button 1 pressed in the pane at (100, 100) with the capture taken.
    void PressInPane() {
        Mouse().BeginMouseCapture(pane_, 1);
        // The press point is what later moves are measured against: (101, 101) is still a click,
        // (100, 150) is a drag.
        Mouse().TrackButton(1, mouse_event::kPress, pane_, Point{100, 100}, 0);
    }
    int32_t Move(Point point) { return Mouse().TrackMouseMove(pane_, point, 0); }

    // Declared before clockScope_, which is built from it; members are constructed in this order
    // and destroyed in reverse, so the scope ends before its clock does.
    plat::VirtualClock clock_{0, 10000};
    plat::ScopedClock clockScope_{clock_};
    win::WindowHandle pane_ = 0;
    SheetView view_;
    // Has to stay below view_, because its constructor binds to view_.log.
    MouseController controller_{view_.log};
};

// Each row is one press at (100, 100) and one move. The log column is the whole sequence of calls:
// scrolling comes alone, while a move that does not scroll logs "stop" first. Past the sheet, a
// frame drag in sub-mode 0 leaves the sheet, but sub-mode 4 keeps scrolling.
TEST_F(MouseTrackingTest, WhereADragMovesDecidesBetweenSelectionEdgeScrollAndTheSheetsOwnHandling) {
    struct Case {
        const char* name;
        Point point;
        bool hits;
        int32_t frameStage;
        int32_t frameSubMode;
        int32_t result;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"inside, on the layout", {100, 150}, true, 0, 0, 1, {"stop", "select"}},
        {"inside, off the layout", {100, 150}, false, 0, 0, 0, {"stop", "sheet"}},
        {"in the edge band", {195, 150}, true, 0, 0, 1, {"scroll 195 0"}},
        {"past the sheet", {250, 150}, true, 0, 0, 1, {"scroll 250 0"}},
        {"in the band during a frame drag", {5, 150}, true, 2, 0, 1, {"scroll 5 0"}},
        {"past the sheet during a frame drag", {250, 150}, true, 5, 0, 0, {"stop", "drag out", "sheet"}},
        {"past the sheet, frame sub-mode 4", {-20, 150}, true, 2, 4, 1, {"scroll -20 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_.log.clear();
        controller_.hits = c.hits;
        controller_.frameStage = c.frameStage;
        controller_.frameSubMode = c.frameSubMode;
        PressInPane();
        EXPECT_EQ(Move(c.point), c.result);
        EXPECT_EQ(view_.log, c.log);
        // Only the row that drags frames out has this as its second word. The size check comes
        // first because the scrolling rows have a single entry and no log[1]. In the cancelled row
        // the move itself must have put the button up and given back the capture.
        const bool cancelled = c.log.size() > 1 && c.log[1] == "drag out";
        EXPECT_EQ(Mouse().GetButtonRecord(1).state, cancelled ? button_state::kUp : button_state::kPressed);
        EXPECT_EQ(win::GetCapture(), cancelled ? 0u : pane_);
        // Ends the press, so that the next row's PressInPane starts without a capture and with the
        // button up.
        Mouse().ReleaseCaptureFor(7);
        Mouse().TrackButton(1, mouse_event::kRelease, pane_, c.point, 0);
    }
}

TEST_F(MouseTrackingTest, AMoveThatIsNoDragOrHasNoSheetGoesToTheSheetsOwnHandling) {
    PressInPane();
    // One pixel from the press in each direction is within the 4 x 4 rectangle. No "stop" is
    // logged either, so the move is handed on before any scrolling is considered.
    EXPECT_EQ(Move({101, 101}), 0);  // still inside the click rectangle
    EXPECT_EQ(view_.log, (std::vector<std::string>{"sheet"}));

    view_.log.clear();
    // The point (195, 150) scrolls in the table of the test above. Suppression keeps it from
    // scrolling, yet the move still counts as a drag, as IsDragging shows.
    Mouse().SetAutoScrollSuppressed(1);
    EXPECT_EQ(Move({195, 150}), 0);
    EXPECT_TRUE(Mouse().IsDragging(1));
    EXPECT_EQ(view_.log, (std::vector<std::string>{"sheet"}));

    view_.log.clear();
    Mouse().SetAutoScrollSuppressed(0);
    view_.hasSheet = false;
    EXPECT_EQ(Move({195, 150}), 0);
    EXPECT_EQ(view_.log, (std::vector<std::string>{"sheet"}));
}

TEST_F(MouseTrackingTest, OnlyTheSheetOfThePressScrollsAndOneHorizontalPageSideBySideStepsByPages) {
    const win::WindowHandle other = win::CreateWindow(win::WindowDescription{
        u"other", 0, plat::gfx::Rect{0, 0, 200, 200}, true, [](const win::Message&) { return intptr_t{0}; }});
    PressInPane();
    // The same point in the pane would scroll. Here the button was pressed in pane_, so a move
    // reported for the other window does not.
    EXPECT_EQ(Mouse().TrackMouseMove(other, Point{195, 150}, 0), 0);
    EXPECT_EQ(view_.log, (std::vector<std::string>{"sheet"}));

    struct Case {
        int32_t multiPage;
        int32_t sideBySide;
        std::string scroll;
    };
    // Option 8 needs both values to be 1. Two pages side by side, or multi-page off, give option 0
    // at the same point.
    const Case cases[] = {{1, 1, "scroll 195 8"}, {1, 2, "scroll 195 0"}, {0, 1, "scroll 195 0"}};
    for (const Case& c : cases) {
        view_.log.clear();
        Mouse().SetMultiPage(c.multiPage);
        view_.pagesSideBySide = c.sideBySide;
        // The press made before the loop is still held, so each row is a further move of the same
        // drag and needs no new press.
        EXPECT_EQ(Move({195, 150}), 1);
        EXPECT_EQ(view_.log, (std::vector<std::string>{c.scroll})) << c.multiPage << " " << c.sideBySide;
    }
}

TEST_F(MouseTrackingTest, InFunctionModeTenAHeldLeftButtonScrollsAnySheetWithoutADrag) {
    ASSERT_EQ(Control().SetFunctionMode(10), 1);
    const win::WindowHandle other = win::CreateWindow(win::WindowDescription{
        u"other", 0, plat::gfx::Rect{0, 0, 200, 200}, true, [](const win::Message&) { return intptr_t{0}; }});
    // No button was pressed through TrackButton here: the left-button flag passed with the move is
    // enough, and the next line, without the flag, falls back to the sheet.
    EXPECT_EQ(Mouse().TrackMouseMove(other, Point{195, 150}, mouse_keys::kMessageLeftButton), 1);
    EXPECT_EQ(Mouse().TrackMouseMove(other, Point{195, 150}, 0), 0);
    EXPECT_EQ(view_.log, (std::vector<std::string>{"scroll 195 0", "sheet"}));
    // The checks in between are EXPECTs, which do not leave the test body, so the mode is put back
    // even when one of them fails.
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
}

TEST_F(MouseTrackingTest, APressWaitingInASelectionCompletesAndADragTrackerFollowsThePointer) {
    PressInPane();
    Mouse().SetPressTracking(1);
    // The waiting press takes the place of the selection: "press" is logged and "select" is not.
    // Completing it also clears the tracking, the button and the capture.
    EXPECT_EQ(Move({150, 150}), 1);
    EXPECT_EQ(view_.log, (std::vector<std::string>{"stop", "press"}));
    EXPECT_EQ(Mouse().GetPressTracking(), 0);
    EXPECT_EQ(Mouse().GetButtonRecord(1).state, button_state::kUp);
    EXPECT_EQ(win::GetCapture(), 0u);

    view_.log.clear();
    // The completed press above gave up both button and capture, so the tracker part needs a press
    // of its own.
    PressInPane();
    Mouse().SetTracker(std::make_unique<Tracker>(view_.log));
    EXPECT_EQ(Move({157, 150}), 1);
    EXPECT_EQ(view_.log, (std::vector<std::string>{"stop", "tracker 150"}));
    // Off the sheet with a tracker: no handling of the sheet's own.
    view_.log.clear();
    // With frame stage 2 and x = 250 the frames are dragged out as without a tracker, but the
    // "sheet" entry that ends the log there is absent.
    controller_.frameStage = 2;
    EXPECT_EQ(Mouse().TrackMouseMove(pane_, Point{250, 150}, 0), 0);
    EXPECT_EQ(view_.log, (std::vector<std::string>{"stop", "drag out"}));
}

// SetPendingClick either stores the click (first argument true) or builds a command from its kind
// and key. The two exclude each other here: a stored click has no command, and making a command
// leaves no stored click.
TEST_F(MouseTrackingTest, APendingClickIsStoredOrLeavesACommandThatTakesOverTheKeyWords) {
    CTextPos position;
    position.Line = 3;
    CALayoutKey key{9, 4, 7, 1, 2};
    Mouse().SetPendingClick(true, 'x', &key, position);
    EXPECT_TRUE(Mouse().HasPendingClick());
    EXPECT_EQ(Mouse().GetPendingKind(), 'x');
    EXPECT_EQ(Mouse().GetPendingKey(), key);
    EXPECT_EQ(Mouse().GetPendingStart().Line, 3);
    EXPECT_EQ(Mouse().GetPendingCommand(), nullptr);

    Mouse().SetPendingClick(false, 0x48, &key, position);
    EXPECT_FALSE(Mouse().HasPendingClick());
    ASSERT_NE(Mouse().GetPendingCommand(), nullptr);
    // The key is passed by address because the call changes it: the words 4 and 7 move into the
    // command and are zeroed in the caller's key, while 9, 1 and 2 stay.
    EXPECT_EQ(key, (CALayoutKey{9, 0, 0, 1, 2}));
    EXPECT_EQ(Mouse().RunPendingCommand(), 407);
    EXPECT_EQ(Mouse().GetPendingCommand(), nullptr);
    // Running a command uses it up, so a second run finds none and gives 0.
    EXPECT_EQ(Mouse().RunPendingCommand(), 0);

    Mouse().SetPendingClick(false, 0x22, &key, position);
    ASSERT_NE(Mouse().GetPendingCommand(), nullptr);
    Mouse().SetPendingClick(false, 0x41, &key, position);  // another kind drops the command, makes none
    EXPECT_EQ(Mouse().GetPendingCommand(), nullptr);
    Mouse().SetPendingClick(false, 0x22, nullptr, position);  // no key data: nothing
    EXPECT_EQ(Mouse().GetPendingCommand(), nullptr);
    Mouse().SetPendingClick(false, 0x22, &key, position);
    EXPECT_EQ(Mouse().RunPendingCommand(), 22);

    // With a drag tracker nothing changes.
    Mouse().SetPendingClick(false, 0x22, &key, position);
    Mouse().SetTracker(std::make_unique<Tracker>(view_.log));
    // Neither half of the call takes effect: the click is not stored, and the 0x22 command made
    // before the tracker was set is not dropped.
    Mouse().SetPendingClick(true, 'y', &key, position);
    EXPECT_FALSE(Mouse().HasPendingClick());
    EXPECT_NE(Mouse().GetPendingCommand(), nullptr);
}

TEST_F(MouseTrackingTest, ThePointersFieldAnswerLeavesTheNextClicksCommand) {
    SetBodyText(u"ABCDEFGH");
    CTextPos field = EditRoot().GetCaret().GetPosition();
    field.CharIndex = 5;
    struct Case {
        const char* name;
        int32_t kind;
        std::u16string target;
        int32_t result;      // of the command the next click runs; 0: none kept
        int32_t caretIndex;  // where the caret stands when it runs
    };
    const Case cases[] = {
        {"document button", CEditMouse::kButtonField, u"", 22, 5},
        {"link", CEditMouse::kLinkField, u"next.qkd", 72, 0},
        {"link field without a target", CEditMouse::kLinkField, u"", 0, 0},
        {"another field", 49, u"", 0, 0},
        {"no answer", 0, u"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with the caret at 0, so an index of 5 afterwards can only come from the
        // command moving it to the field.
        ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndexQuiet(0), 1);
        view_.log.clear();
        // Whatever was kept before goes with the new answer.
        Mouse().KeepPointerAnswer(CEditMouse::kButtonField, field, u"", u"");
        // The button answer just before left a command, so the rows that expect 0 prove that it
        // was dropped and not merely that none was made.
        Mouse().KeepPointerAnswer(c.kind, field, c.target, u"part");
        EXPECT_EQ(Mouse().GetPendingCommand() != nullptr, c.result != 0);
        EXPECT_EQ(Mouse().RunPendingCommand(), c.result);
        EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), c.caretIndex);
        EXPECT_EQ(view_.log, c.result == 72 ? std::vector<std::string>{"link next.qkd part"} : std::vector<std::string>{});
        EXPECT_EQ(Mouse().RunPendingCommand(), 0) << "a command runs once";
    }
    // A field in another text leaves the caret where it is.
    CTextPos footnote = field;
    // Only the text differs; CharIndex is still 5. The command runs and gives 22, but the caret
    // stays at 0, where the last row left it.
    footnote.TextId = 1;
    Mouse().KeepPointerAnswer(CEditMouse::kButtonField, footnote, u"", u"");
    EXPECT_EQ(Mouse().RunPendingCommand(), 22);
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), 0);
    // While a drag tracker runs, the answer changes nothing.
    Mouse().SetTracker(std::make_unique<Tracker>(view_.log));
    Mouse().KeepPointerAnswer(CEditMouse::kButtonField, field, u"", u"");
    // The previous command has already run, so a null here means that the answer given during
    // tracking made no new one.
    EXPECT_EQ(Mouse().GetPendingCommand(), nullptr);
}

}  // namespace
}  // namespace vlk::testing
