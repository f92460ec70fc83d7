// The pane's left button through the editing controller: a press, drag and release that
// select, the double click, and the presses of the modes that only place the caret.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "common/macro_value.h"
#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/mode_object.h"
#include "control/automation/edit/rect_unit.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/document/document_model.h"
#include "control/editing/cursor_shapes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/range_unit.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/window/tiles/control_panes.h"
#include "platform/win/windows.h"
#include "tests/control/automation/edit/scripted_keisen_engine.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/layout_box_text.h"

namespace vlk::testing {
namespace {

using plat::gfx::Point;

// A sheet whose client points show the page points registered for them; any other point lies
// on no page.
class PointSheetSite final : public IEditViewSite {
public:
    // Keys are compared exactly, so a point one pixel away from a registered one counts as lying
    // on no page. Each entry holds the page first and the point on it second.
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, CALayoutPoint>> points;
    // On a miss the method returns false before it writes, so page and out keep what the caller
    // put there.
    bool ClientToPage(Point point, int32_t& page, CALayoutPoint& out) const override {
        const auto found = points.find({point.x, point.y});
        if (found == points.end()) return false;
        page = found->second.first;
        out = found->second.second;
        return true;
    }
    int32_t ActiveTileScreenType() const override { return 1; }
};

// Each event is kept as its dispid with its values as numbers, in the order of firing, so a test
// can pick out one event and ignore the others that a press sets off.
class EventLog final : public IControlEventSink {
public:
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        std::vector<int32_t> ints;
        // An array (a macro record's values) is logged as -1, a string (a link's address) as -2.
        for (const kelto::CMacroValue& value : values) {
            // The type is looked at before any conversion: arrays and strings become their
            // markers, and ToLong is asked of the remaining types, booleans included.
            const uint32_t type = value.GetType();
            if (type == kelto::macro_type::kArray) {
                ints.push_back(-1);
            } else {
                ints.push_back(type == kelto::macro_type::kString ? -2 : value.ToLong());
            }
        }
        events.emplace_back(event.dispid, std::move(ints));
    }
    // The outer list has one entry per firing, in order. An event that never fired gives an empty
    // outer list; one that fired without values gives an empty inner list. So {{1}} means fired
    // once with the single value 1.
    std::vector<std::vector<int32_t>> Of(int32_t dispid) const {
        std::vector<std::vector<int32_t>> out;
        for (const auto& [id, values] : events) {
            if (id == dispid) out.push_back(values);
        }
        return out;
    }
    std::vector<std::pair<int32_t, std::vector<int32_t>>> events;
};

// Tests register places with ClientOf, send button calls to Controller() and read the outcome from
// the caret, its range, the mouse and the event log. The view site is a stand-alone map, so what a
// client point shows depends on the registered places and not on the window's real layout.
class MouseEntryTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        // The controller has to be in place before a test runs: UseKeisenEngines casts the
        // controller site to CEditController&, and that cast throws std::bad_cast for any other
        // type.
        ASSERT_TRUE(InstallEditController(EditRoot()));
        EditRoot().SetViewSite(&view_);
        Control().SetEventSink(&events_);
        window_ = plat::win::CreateWindow({u"sheet", 0, {0, 0, 400, 300}, true, &plat::win::DefaultWindowProc});
        ASSERT_NE(window_, 0u);
        SetBodyText(u"ab cd ef\nghijkl");
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
        ASSERT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
    }
    void TearDown() override {
        // The sink and the view site are members of this fixture, and those are destroyed before
        // the base class part. Both pointers are taken back here, while the objects they name
        // still exist.
        Control().SetEventSink(nullptr);
        EditRoot().SetViewSite(nullptr);
        static_cast<void>(plat::win::DestroyWindow(window_));
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    IEditControllerSite& Controller() { return EditRoot().ControllerSite(); }
    // The panes are ensured before the maker is set. Set script.kind before the track begins, and
    // read script.calls afterwards: the engines write their steps into the caller's script.
    void UseKeisenEngines(KeisenEngineScript& script) {
        ASSERT_NE(EnsureControlPanes(Control()), nullptr);
        dynamic_cast<CEditController&>(Controller()).SetKeisenEngineMaker(ScriptedKeisenEngines(script));
    }
    // The client point that shows the place (line, item); the caret goes back to the start.
    Point ClientOf(int32_t line, int32_t item) {
        // MoveTo takes the item before the line, the reverse of this function's own parameters.
        EXPECT_EQ(Caret().MoveTo(item, line, -1, -1, 0, 1), 1);
        const Point client{10 * item, 20 * line + 5};
        // Page and point are read while the caret stands at the place, so this has to come before
        // the caret goes back.
        view_.points[{client.x, client.y}] = {Caret().GetPosition().Page, Caret().GetPoint()};
        EXPECT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
        return client;
    }
    // The pair {-1, -1} stands both for no range at all and for a range that is not open. A test
    // that must tell these apart asks GetCurrentRange directly.
    std::pair<int32_t, int32_t> RangeChars() {
        const CRangeUnit* range = EditRoot().GetCaret().GetCurrentRange();
        if (range == nullptr || !range->IsOpen()) return {-1, -1};
        return {range->GetStartPos().CharIndex, range->GetEndPos().CharIndex};
    }
    // The line comes first and the item second, in the order of ClientOf's parameters.
    std::pair<int32_t, int32_t> CaretPlace() { return {Caret().GetPosition().Line, Caret().GetPosition().Item}; }

    PointSheetSite view_;
    EventLog events_;
    plat::win::WindowHandle window_ = 0;
};

TEST_F(MouseEntryTest, APressDragAndReleaseSelectAndTheNextPlainPressDropsTheSelection) {
    // The places are registered before the first press because ClientOf moves the caret; called
    // between a press and its release it would disturb the selection under test.
    const Point from = ClientOf(0, 1);
    const Point to = ClientOf(1, 2);
    const Point elsewhere = ClientOf(0, 6);
    EXPECT_EQ(Controller().LeftButtonDown(window_, from, mouse_keys::kMessageLeftButton), 1);
    EXPECT_EQ(CaretPlace(), (std::pair{0, 1}));
    // The same move is sent twice on purpose. The first starts the drag and returns 1; the second
    // is the next step of the drag, which carries the range's end along, and returns 0.
    EXPECT_EQ(Controller().MoveMouseSelection(window_, to, mouse_keys::kMessageLeftButton), 1);
    EXPECT_EQ(Controller().MoveMouseSelection(window_, to, mouse_keys::kMessageLeftButton), 0);
    EXPECT_EQ(Controller().LeftButtonUp(window_, to, 0), 0);
    EXPECT_EQ(RangeChars(), (std::pair{1, 11}));
    EXPECT_EQ(EditRoot().GetMouse().GetCaptureBits(), 0u);
    // A plain press on the selection waits for its drag; released in place it drops the
    // selection and places the caret there.
    EXPECT_EQ(Controller().LeftButtonDown(window_, elsewhere, mouse_keys::kMessageLeftButton), 1);
    // The press at (0, 6) is on character 6, inside the selection from 1 to 11. That is what makes
    // it wait; the range must still be whole until the release decides.
    EXPECT_TRUE(EditRoot().GetMouse().IsDragPending());
    EXPECT_EQ(RangeChars(), (std::pair{1, 11}));
    static_cast<void>(Controller().LeftButtonUp(window_, elsewhere, 0));
    EXPECT_FALSE(EditRoot().GetMouse().IsDragPending());
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr);
    EXPECT_EQ(CaretPlace(), (std::pair{0, 6}));
    // A press on no page is not taken and keeps the caret.
    EXPECT_EQ(Controller().LeftButtonDown(window_, {399, 299}, mouse_keys::kMessageLeftButton), 0);
    // The point (399, 299) was never registered, so ClientToPage refuses it and the caret stays
    // where the release before left it.
    EXPECT_EQ(CaretPlace(), (std::pair{0, 6}));
    static_cast<void>(Controller().LeftButtonUp(window_, {399, 299}, 0));
}

TEST_F(MouseEntryTest, AControlPressListsTheSelectionAndADoubleClickSelectsAWord) {
    const Point from = ClientOf(0, 0);
    const Point to = ClientOf(0, 2);
    const Point word = ClientOf(0, 4);
    static_cast<void>(Controller().LeftButtonDown(window_, from, mouse_keys::kMessageLeftButton));
    static_cast<void>(Controller().MoveMouseSelection(window_, to, mouse_keys::kMessageLeftButton));
    // The repeated move is needed to bring the range's end to the target, as in the test above;
    // the check of {0, 2} rests on it.
    static_cast<void>(Controller().MoveMouseSelection(window_, to, mouse_keys::kMessageLeftButton));
    static_cast<void>(Controller().LeftButtonUp(window_, to, 0));
    ASSERT_EQ(RangeChars(), (std::pair{0, 2}));
    events_.events.clear();
    // Control press: the selection goes to the range list and the press places the caret.
    EXPECT_EQ(Controller().LeftButtonDown(window_, word, mouse_keys::kMessageLeftButton | mouse_keys::kMessageControl), 1);
    // The press is on character 4, outside the selection from 0 to 2, so it does not fall on the
    // selected text. The old range is counted in the list instead of being dropped.
    EXPECT_EQ(EditRoot().GetRanges().GetCount(), 1);
    EXPECT_EQ(events_.Of(event_id::kRangeStatusChanged), (std::vector<std::vector<int32_t>>{{1, 8}}));
    static_cast<void>(Controller().LeftButtonUp(window_, word, 0));
    // The calls follow the platform's order for a double click: down, up, double click, up. The
    // double click takes the place of the second down.
    EXPECT_EQ(Controller().LeftButtonDoubleClick(window_, word, mouse_keys::kMessageLeftButton), 0);
    // The word "cd" is characters 3 and 4 and the blank after it is 5. The range ends before
    // character 6, so the blank belongs to the selected word.
    EXPECT_EQ(RangeChars(), (std::pair{3, 6}));
    static_cast<void>(Controller().LeftButtonUp(window_, word, 0));
    EXPECT_EQ(RangeChars(), (std::pair{3, 6})) << "the release keeps the word";
}

TEST_F(MouseEntryTest, ThePlacingModesPlaceTheCaretAtThePress) {
    const Point target = ClientOf(1, 3);
    // A row gives the mode to start in, the extra keys of the press, the mode expected after it
    // and the values of each point event. An empty last field means that no such event may fire.
    const struct {
        int32_t mode;
        uint32_t keys;
        int32_t modeAfter;
        std::vector<std::vector<int32_t>> pointEvents;
    } cases[] = {
        {5, 0, 5, {{1}}},
        {5, mouse_keys::kMessageControl, 5, {{2}}},
        {11, 0, 1, {}},  // the kept item gives way to text editing
        {14, 0, 1, {}},  // the field editing finishes
        {12, 0, 12, {}},  // no text caret here: the caret takes the point
        {15, 0, 15, {}},  // taken, nothing else: the caret stays
    };
    // The map's operator[] would quietly add an empty entry for an unknown point; ClientOf has
    // already registered this one, so the lookup finds its real page point.
    const CALayoutPoint targetPoint = view_.points[{target.x, target.y}].second;
    for (const auto& c : cases) {
        ASSERT_EQ(Control().SetFunctionMode(c.mode), 1) << c.mode;
        ASSERT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
        // Cleared after the mode switch and the caret move, so that the events counted below come
        // from the press alone.
        events_.events.clear();
        EXPECT_EQ(Controller().LeftButtonDown(window_, target, mouse_keys::kMessageLeftButton | c.keys), 1) << c.mode;
        // The branches go by the mode after the press. Modes 11 and 14 end in mode 1 and so fall
        // to the last branch with mode 5, where the caret must stand at (1, 3).
        if (c.modeAfter == 15) {
            EXPECT_EQ(CaretPlace(), (std::pair{0, 0}));
        } else if (c.modeAfter == 12) {
            // The layout point is compared here rather than line and item, since this mode sets
            // the caret by point and not by a place in the text.
            EXPECT_EQ(Caret().GetPoint(), targetPoint);
        } else {
            EXPECT_EQ(CaretPlace(), (std::pair{1, 3})) << c.mode;
        }
        EXPECT_EQ(Control().GetFunctionMode(), c.modeAfter) << c.mode;
        EXPECT_EQ(events_.Of(event_id::kPointStatusChanged), c.pointEvents) << c.mode;
        // The release ends the press before the next row starts; without it the next mode would
        // begin with the button still held.
        static_cast<void>(Controller().LeftButtonUp(window_, target, 0));
        EXPECT_EQ(EditRoot().GetMouse().GetCaptureBits(), 0u);
    }
    // Point mode off the text: the refusal, no event.
    ASSERT_EQ(Control().SetFunctionMode(5), 1);
    events_.events.clear();
    EXPECT_EQ(Controller().LeftButtonDown(window_, {399, 299}, mouse_keys::kMessageLeftButton), 0);
    EXPECT_TRUE(events_.Of(event_id::kPointStatusChanged).empty());
    static_cast<void>(Controller().LeftButtonUp(window_, {399, 299}, 0));
}

// A press of the text on a frame's box: on a layout box's border it selects the box (function
// mode 6), inside it places the caret in the box's text; on an embedded object it selects the
// object, unless a hyperlink lies there: then the press selects nothing and the release without
// a move follows the link. A Control press does not follow links, and function mode 9 leaves
// frames to the text.
TEST_F(MouseEntryTest, APressOnAFrameSelectsItOrFollowsItsLink) {
    CDocFrameTable& frames = *Manager().GetFrameTable();
    const int32_t box = AddBoxWithText(Control(), Manager(), u"枠の文字");
    // The table takes over the frame object and answers with its number, which the calls below
    // use. A negative number would mean that there is no frame.
    const int32_t object = frames.RegisterFrame(std::make_unique<CEmbedDocFrame>());
    ASSERT_GE(object, 0);
    frames.SetType(object, 2);
    // Size and offset are given before the frame is placed. The size of 3000 also fixes the press
    // point used below: 1500 from the left and top is the object's middle.
    frames.SetSize(object, 3000, 3000);
    frames.SetOffset(object, FramePoint{8000, 8000});
    ASSERT_EQ(Manager().PlaceTextFrame(object, nullptr, 0, 0, 0, 0, 0), 1);
    CALayoutRect boxRect;
    CALayoutRect objectRect;
    ASSERT_EQ(Manager().GetFrameRect(box, boxRect), 1);
    ASSERT_EQ(Manager().GetFrameRect(object, objectRect), 1);
    // The check is made for the one point that the border press uses. If the object covered it,
    // the press could select the object and the test would not show what a box's border does.
    ASSERT_FALSE(objectRect.Holds(boxRect.Left + 50, boxRect.Top + 50)) << "the two frames apart";
    const auto show = [&](Point client, int32_t x, int32_t y) {
        view_.points[{client.x, client.y}] = {0, CALayoutPoint{x, y}};
        return client;
    };
    // A point 50 in from the box's top left corner counts as its border, while the centre,
    // registered next, counts as its inside.
    const Point boxBorder = show({300, 10}, boxRect.Left + 50, boxRect.Top + 50);
    const Point boxInside = show({300, 20}, boxRect.Left + boxRect.Width() / 2, boxRect.Top + boxRect.Height() / 2);
    const Point onObject = show({300, 30}, objectRect.Left + 1500, objectRect.Top + 1500);
    CFrameController& controller = *GetDocumentModel(Control())->GetFrameController();
    // Press and release happen at the same point, so this is a click without a move. The result is
    // that of the press; the events left in the log are those of both.
    const auto press = [&](Point at, uint32_t keys) {
        events_.events.clear();
        const int32_t taken = Controller().LeftButtonDown(window_, at, mouse_keys::kMessageLeftButton | keys);
        static_cast<void>(Controller().LeftButtonUp(window_, at, 0));
        return taken;
    };
    const auto backToText = [&] {
        // A failed ASSERT inside a lambda leaves the lambda and not the test. The mode is set back
        // because a selected frame leaves the control in mode 6, while these presses are meant to
        // start from text editing.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
        ASSERT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
    };

    EXPECT_EQ(press(boxBorder, 0), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 6);
    EXPECT_TRUE(controller.GetFrameSelection().IsSelected(box));
    backToText();
    EXPECT_EQ(press(boxInside, 0), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 1) << "inside a box the press goes to its text";
    // The mode alone cannot tell the box's text from the body's, since both are edited in mode 1.
    // The kind in the caret's layout key shows which text holds the caret.
    EXPECT_EQ(Caret().StoredLayoutKey().Kind, layout_kind::kLayoutBoxFrame);
    backToText();
    EXPECT_EQ(press(onObject, 0), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 6);
    EXPECT_TRUE(controller.GetFrameSelection().IsSelected(object));
    backToText();

    // The next press repeats the earlier one on the same object at the same point. The address is
    // the one thing that changed, so the different outcome comes from the link.
    ASSERT_EQ(frames.GetFrame(object)->GetHyperlinkRecord()->Address.Set(u"next.qkd"), 1);
    EXPECT_EQ(press(onObject, 0), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 1) << "a press on a link selects nothing";
    // The event fires once with two string values, each logged as -2.
    EXPECT_EQ(events_.Of(event_id::kHyperLinkClicked), (std::vector<std::vector<int32_t>>{{-2, -2}}))
        << "the release follows it";

    // No return to text is needed before this press, because following the link left the mode at
    // 1.
    EXPECT_EQ(press(onObject, mouse_keys::kMessageControl), 1);
    EXPECT_TRUE(events_.Of(event_id::kHyperLinkClicked).empty()) << "a Control press selects";
    EXPECT_EQ(Control().GetFunctionMode(), 6);
    backToText();

    // A press that moves before its release follows nothing.
    events_.events.clear();
    // The press helper releases at once, so the steps are written out here to put a move between
    // them.
    ASSERT_EQ(Controller().LeftButtonDown(window_, onObject, mouse_keys::kMessageLeftButton), 1);
    // The pointer goes 40 pixels each way, to (340, 70), which is not a registered point. The move
    // itself has to cancel the link, whatever lies under the pointer.
    EditRoot().GetMouse().TrackButton(1, mouse_event::kMove, window_, {onObject.x + 40, onObject.y + 40},
                                      mouse_keys::kMessageLeftButton);
    static_cast<void>(Controller().LeftButtonUp(window_, {onObject.x + 40, onObject.y + 40}, 0));
    EXPECT_TRUE(events_.Of(event_id::kHyperLinkClicked).empty());

    ASSERT_EQ(Control().SetFunctionMode(9), 1);
    // The object still has its address, so the missing event is owed to the mode. The press's own
    // result is left open on purpose; the events and the mode are what count.
    static_cast<void>(press(onObject, 0));
    EXPECT_TRUE(events_.Of(event_id::kHyperLinkClicked).empty()) << "function mode 9 leaves frames alone";
    EXPECT_EQ(Control().GetFunctionMode(), 9);
}

TEST_F(MouseEntryTest, InRuledLineModeAPressTracksTheCursorUntilTheRelease) {
    const Point from = ClientOf(0, 1);
    const Point to = ClientOf(0, 5);
    KeisenEngineScript script;
    // The engine maker is set before mode 2 is entered, so the tracks begun in that mode use the
    // scripted engines.
    UseKeisenEngines(script);
    ASSERT_EQ(Control().SetFunctionMode(2), 1);
    const CKeisenCursor* cursor = CurrentModeObject<CKeisenCursor>(EditRoot());
    ASSERT_NE(cursor, nullptr);
    const uint32_t shift = mouse_keys::kMessageShift;
    EXPECT_EQ(Controller().LeftButtonDown(window_, from, mouse_keys::kMessageLeftButton | shift), 1);
    EXPECT_TRUE(cursor->IsTracking());
    // A copy taken after the press, so the comparison below is with the place where the track
    // began and not with the caret's place before it.
    const CTextPos start = Caret().GetPosition();
    // The press carried Shift and this move does not; a track once begun goes on without the key.
    static_cast<void>(Controller().MoveMouseSelection(window_, to, mouse_keys::kMessageLeftButton));
    // An item counts as two half columns, so a step shows in the sum whether it changes the item
    // or the half column. At half column 0, item 1 gives 2 and item 5 gives 10.
    EXPECT_NE(Caret().GetPosition().ColumnHalf + 2 * Caret().GetPosition().Item, start.ColumnHalf + 2 * start.Item)
        << "the cursor follows the pointer";
    EXPECT_EQ(Controller().LeftButtonUp(window_, to, 0), 1);
    EXPECT_FALSE(cursor->IsTracking());
    // The whole list is compared, so the order counts and so does the number of steps: one move
    // gives one "track".
    EXPECT_EQ(script.calls, (std::vector<std::string>{"begin", "track", "end", "apply", "reset"}))
        << "begun at the press, followed, ended and applied at the release";
    // Without a track the release ends nothing.
    EXPECT_EQ(Controller().LeftButtonUp(window_, to, 0), 0);

    // While a step tracks, a click's place is not recorded.
    Control().SetMacroRecording(true);
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    // Beginning a track may leave events of its own. Clearing here, and again after the end of the
    // track, leaves the log to RecordCaretJump alone.
    events_.events.clear();
    EditRoot().GetMouse().RecordCaretJump();
    EXPECT_TRUE(events_.Of(event_id::kMacroRecord).empty());
    ASSERT_EQ(Caret().EndKeisenTrack(0, 0), 1);
    events_.events.clear();
    EditRoot().GetMouse().RecordCaretJump();
    EXPECT_EQ(events_.Of(event_id::kMacroRecord).size(), 1u) << "recorded once the track ended";
    Control().SetMacroRecording(false);
}

TEST_F(MouseEntryTest, TheControllersModesChooseTheirOwnCursors) {
    const Point text = ClientOf(0, 1);
    // Inside the window but never registered, so the view site reports no page for it.
    const Point offPage{390, 290};
    CEditMouse& mouse = EditRoot().GetMouse();

    KeisenEngineScript script;
    // The kind is set before the track begins. The shape stays the drawing one until then, even
    // though the script already says erase; the running track is what brings the erasing shape.
    script.kind = CKeisenCursor::kErase;
    UseKeisenEngines(script);
    ASSERT_EQ(Control().SetFunctionMode(2), 1);
    ASSERT_NE(CurrentModeObject<CKeisenCursor>(EditRoot()), nullptr);
    EXPECT_EQ(mouse.GetCursorShape(text), cursor_shape::kRuledDraw);
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    EXPECT_EQ(mouse.GetCursorShape(text), cursor_shape::kRuledErase) << "an erasing track";
    ASSERT_EQ(Caret().EndKeisenTrack(0, 0), 1);
    // The step from shape to resource number is checked on its own, apart from the mouse's choice
    // of shape.
    EXPECT_EQ(CursorResourceOfShape(cursor_shape::kRuledErase), 123u);

    ASSERT_EQ(Control().SetFunctionMode(6), 1);
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(EditRoot());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(mouse.GetCursorShape(text), cursor_shape::kText) << "body text";
    EXPECT_EQ(mouse.GetCursorShape(offPage), cursor_shape::kRange) << "the arrow off the pages";
    // The mode stays 6 and the point stays the same; the sub mode alone turns the text cursor into
    // the arrow.
    static_cast<void>(unit->SetSubMode(CFrameUnit::kOperation));
    EXPECT_EQ(mouse.GetCursorShape(text), cursor_shape::kRange) << "no text cursor during an operation";
    static_cast<void>(unit->SetSubMode(CFrameUnit::kPointSelection));
    // Asked off the pages, where the same unit gave the arrow before, so the shape comes from the
    // sub mode and not from the place.
    EXPECT_EQ(mouse.GetCursorShape(offPage), cursor_shape::kPointSelect);

    ASSERT_EQ(Control().SetFunctionMode(10), 1);
    EXPECT_EQ(mouse.GetCursorShape(text), cursor_shape::kUnchanged);
}

TEST_F(MouseEntryTest, InRectangleModeAPressOnTheFarEdgeDragsItAndTheReleaseEndsThePress) {
    ASSERT_EQ(Control().SetFunctionMode(13), 1);
    CRectUnit* unit = CurrentModeObject<CRectUnit>(EditRoot());
    ASSERT_NE(unit, nullptr);
    CRectGeometry geometry;
    // The numbers agree with one another: the width 200 is 1200 - 1000 and the height 300 is 800 -
    // 500. The drag below ends at 1500, short of AreaEnd, with a width well over MinWidth.
    geometry.Left = 1000;
    geometry.Top = 500;
    geometry.Right = 1200;
    geometry.Bottom = 800;
    geometry.MinWidth = 10;
    geometry.Width = 200;
    geometry.Height = 300;
    geometry.AreaEnd = 3000;
    geometry.LineCapacity = 40;
    ASSERT_EQ(unit->SetUp(CRectUnit::kRangeEvenSpacing, geometry, Caret().GetPosition(), Caret().GetPosition()), 1);
    const int32_t page = Caret().GetPosition().Page;
    // x is the rectangle's Right and y the middle of its height, (500 + 800) / 2 = 650, so the
    // press lands on the handle.
    view_.points[{1, 1}] = {page, {1200, 650}};  // the far edge's handle
    view_.points[{2, 2}] = {page, {1500, 650}};
    EXPECT_EQ(Controller().LeftButtonDown(window_, {1, 1}, mouse_keys::kMessageLeftButton), 1);
    EXPECT_EQ(unit->State(), CRectUnit::kEdgeDragged);
    static_cast<void>(Controller().MoveMouseSelection(window_, {2, 2}, mouse_keys::kMessageLeftButton));
    // The near edge stays at 1000 while the far one goes to 1500, so the width grows from 200 to
    // 500. One move is enough here, unlike in a text selection.
    EXPECT_EQ(unit->GetWidth(), 500);
    // Cleared after the drag, so the single event with the value 1 is known to come from the
    // release.
    events_.events.clear();
    EXPECT_EQ(Controller().LeftButtonUp(window_, {2, 2}, 0), 1);
    EXPECT_EQ(events_.Of(event_id::kRectStatusChanged), (std::vector<std::vector<int32_t>>{{1}}));
    // The release leads back to the set-up state rather than discarding the rectangle.
    EXPECT_EQ(unit->State(), CRectUnit::kSetUp);
    // The press is over: another release ends nothing and fires nothing.
    events_.events.clear();
    EXPECT_EQ(Controller().LeftButtonUp(window_, {2, 2}, 0), 0);
    EXPECT_TRUE(events_.Of(event_id::kRectStatusChanged).empty());
}

}  // namespace
}  // namespace vlk::testing
