// Button 1 selecting text: the press, the drag that builds a range, the Shift press, the double
// and triple click, KeyAssign 2's request for range mode, and range selection mode's release.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/control_events.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_unit.h"
#include "platform/com/drop_source.h"
#include "platform/transfer/ole_data_source.h"
#include "platform/win/drag_drop.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

// Every event with its integer values, and the answer the host gives to a question.
class GestureEventLog final : public IControlEventSink {
public:
    // Equality covers the id and all values, so a test can compare whole lists of events.
    struct Fired {
        int32_t dispid;
        std::vector<int32_t> values;
        friend bool operator==(const Fired&, const Fired&) = default;
    };
    // The values are kept as integers of the log's own, because the span only borrows the
    // caller's.
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        Fired fired{event.dispid, {}};
        for (const kelto::CMacroValue& value : values) fired.values.push_back(value.ToLong());
        events.push_back(std::move(fired));
    }
    // Each question gets the same answer, so a test sets it before the release that may ask.
    int32_t InquireInstruction(uint32_t messageCode, int32_t, uintptr_t) override {
        questions.push_back(messageCode);
        return answer;
    }
    std::vector<Fired> Of(int32_t dispid) const {
        std::vector<Fired> out;
        for (const Fired& fired : events) {
            if (fired.dispid == dispid) out.push_back(fired);
        }
        return out;
    }
    // Takes the first two values of each event unchecked, so the event must carry at least two. In
    // these tests the first is 1 under function mode 1 and 2 under function mode 4; the second
    // tells what happened to the range.
    std::vector<std::pair<int32_t, int32_t>> RangeEvents() const {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const Fired& fired : Of(event_id::kRangeStatusChanged)) out.emplace_back(fired.values[0], fired.values[1]);
        return out;
    }

    std::vector<Fired> events;
    std::vector<uint32_t> questions;
    int32_t answer = -1;
};

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// The tests call the mouse handler's steps directly instead of sending window messages. Each
// gesture therefore has two halves that a test must keep in order: TrackButton updates the
// button's record, then a call such as PressInText or ReleaseInText acts on it.
class MouseSelectionTest : public CaretMoveFixture {
protected:
    void SetUp() override {
        CaretMoveFixture::SetUp();
        Control().SetEventSink(&events_);
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
    void TearDown() override {
        // Some tests switch to KeyAssign 2, so the setting is put back before the base fixture is
        // torn down.
        Control().SetKeyAssign(1);
        CaretMoveFixture::TearDown();
    }
    CEditMouse& Mouse() { return edit_->GetMouse(); }
    // The page point of a place (the caret goes back to the text's start afterwards).
    CEditMouse::CPagePoint At(Place place) {
        // A Place is written line first while MoveTo takes the item first: At({1, 2}) calls
        // MoveTo(2, 1, ...). Page and point are read before the caret goes back.
        EXPECT_EQ(Caret().MoveTo(place.item, place.line, -1, -1, 0, 1), 1);
        CEditMouse::CPagePoint at{Caret().GetPosition().Page, Caret().GetPoint()};
        EXPECT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
        return at;
    }
    // A press of button 1 with the record's key flags (the client point tells presses apart).
    int32_t Press(const CEditMouse::CPagePoint& at, uint32_t keyFlags = 0, plat::gfx::Point client = {10, 10}) {
        // The record has to be updated first: PressInText gets the same arguments for a plain
        // press and a triple click, and the record's state makes the difference.
        TrackPress(mouse_event::kPress, client);
        return Mouse().PressInText(at, keyFlags);
    }
    void TrackPress(int32_t kind, plat::gfx::Point client) { Mouse().TrackButton(1, kind, 0, client, 0); }
    // Only the record learns of the release. The gesture ends with the ReleaseInText,
    // ReleasePendingDrag or ReleaseInRangeMode that a test calls next.
    void Release() { Mouse().TrackButton(1, mouse_event::kRelease, 0, {10, 10}, 0); }
    // The caret's range as the character indices of its ends; {-1, -1} without one.
    std::pair<int32_t, int32_t> RangeChars() const {
        const CRangeUnit* range = edit_->GetCaret().GetCurrentRange();
        // A closed range counts as none here, though the caret may still hold it. For an open one
        // the start comes first in the text even when the selection was made backwards, and the
        // end is exclusive.
        if (range == nullptr || !range->IsOpen()) return {-1, -1};
        return {range->GetStartPos().CharIndex, range->GetEndPos().CharIndex};
    }

    GestureEventLog events_;
};

TEST_F(MouseSelectionTest, ADragBuildsARangeFromThePressPointThatFollowsThePointer) {
    Load(u"abcdefgh\nijkl");
    const auto start = At({0, 2});
    const auto sameLine = At({0, 6});
    const auto nextLine = At({1, 1});
    ASSERT_EQ(Press(start), 1);
    EXPECT_EQ(PlaceOf(Caret()), (Place{0, 2}));
    EXPECT_TRUE(Mouse().IsDragArmed());
    // The first step starts the range at the press point and carries its end to the pointer,
    // the next ones carry it along.
    EXPECT_EQ(Mouse().DragStep(sameLine, 0), 1);
    EXPECT_EQ(RangeChars(), (std::pair{2, 6}));
    // Only the step that starts the range answers 1. A 0 here means that the range was already
    // there, not that there is none.
    EXPECT_EQ(Mouse().DragStep(sameLine, 0), 0);
    EXPECT_EQ(RangeChars(), (std::pair{2, 6}));
    EXPECT_EQ(Mouse().DragStep(nextLine, 0), 0);
    EXPECT_EQ(RangeChars(), (std::pair{2, 10}));
    // Three steps have fired one event: carrying the end along reports nothing.
    EXPECT_EQ(events_.RangeEvents(), (Pairs{{1, 1}}));
    // Back on the press point the range closes; the release then drops it.
    EXPECT_EQ(Mouse().DragStep(start, 0), 0);
    EXPECT_EQ(events_.RangeEvents(), (Pairs{{1, 1}, {1, 6}}));
    Release();
    Mouse().ReleaseInText();
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr);
    EXPECT_FALSE(Mouse().IsExtending());
}

TEST_F(MouseSelectionTest, AReleaseKeepsAnOpenRangeAndAControlPressListsIt) {
    Load(u"abcdefgh");
    const auto from = At({0, 1});
    const auto to = At({0, 4});
    ASSERT_EQ(Press(from), 1);
    static_cast<void>(Mouse().DragStep(to, 0));
    // Another step at the same point leaves the range as it is; the answers are dropped because
    // only the range matters here.
    static_cast<void>(Mouse().DragStep(to, 0));
    Release();
    Mouse().ReleaseInText();
    EXPECT_EQ(RangeChars(), (std::pair{1, 4}));
    // A Control press hands the range to the range list.
    events_.events.clear();
    // Listing moves the range: the caret has none afterwards and the list has one, which is why a
    // second call finds nothing and answers 0.
    EXPECT_EQ(Mouse().FinishRange(), 1);
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr);
    EXPECT_EQ(edit_->GetRanges().GetCount(), 1);
    EXPECT_EQ(events_.RangeEvents(), (Pairs{{1, 8}}));
    EXPECT_EQ(Mouse().FinishRange(), 0) << "nothing left to list";
}

TEST_F(MouseSelectionTest, AShiftPressSelectsFromTheCaretToThePoint) {
    Load(u"abcdefgh\nijkl");
    const struct {
        Place target;
        std::pair<int32_t, int32_t> chars;
    } cases[] = {
        {{0, 5}, {2, 5}},   // in the anchor's own line
        {{1, 2}, {2, 11}},  // on the next line
        {{0, 0}, {0, 2}},   // before the anchor
        {{0, 2}, {-1, -1}}, // on the anchor itself: nothing
    };
    for (const auto& c : cases) {
        const auto anchor = At({0, 2});
        const auto target = At(c.target);
        // A release keeps an open range, so the one from the previous case has to go before the
        // anchor is pressed.
        static_cast<void>(Caret().CancelRange(CEditCaret::kCancelListed, CEditCaret::kCancelNoEvent));
        ASSERT_EQ(Press(anchor), 1);
        Release();
        Mouse().ReleaseInText();
        // The client point lies well away from the first press at {10, 10}, so the two are told
        // apart as separate presses.
        EXPECT_EQ(Press(target, mouse_keys::kShift, {50, 50}), 1);
        EXPECT_EQ(RangeChars(), c.chars) << c.target.line << "," << c.target.item;
        Release();
        Mouse().ReleaseInText();
    }
}

TEST_F(MouseSelectionTest, APlainPressDropsTheSelectionUnlessRangeExtensionModeIsOn) {
    Load(u"abcdefgh");
    const auto target = At({0, 5});
    for (const int32_t extensionMode : {0, 1}) {
        // Builds the range [2, 3) through the caret alone, so that no press or drag has touched
        // the mouse state before the click under test.
        ASSERT_EQ(Caret().MoveTo(2, 0, -1, -1, 0, 1), 1);
        ASSERT_EQ(Caret().BeginRange(0), 1);
        ASSERT_EQ(Caret().MoveTo(3, 0, -1, -1, 0, 1), 1);
        Caret().ExtendRangeToCaret();
        Caret().SetRangeMode(extensionMode);
        // The cancel comes before the press, as the press needs to find what is left. Without the
        // mode the two leave no range; with it the range keeps its start 2 and the press carries
        // its end from 3 to 5.
        Mouse().CancelRangeOnClick();
        EXPECT_EQ(Press(target), 1);
        const std::pair<int32_t, int32_t> expected = extensionMode != 0 ? std::pair{2, 5} : std::pair{-1, -1};
        EXPECT_EQ(RangeChars(), expected) << extensionMode;
        Release();
        Mouse().ReleaseInText();
        // The mode belongs to the caret and would otherwise last beyond this round.
        Caret().SetRangeMode(0);
    }
}

TEST_F(MouseSelectionTest, ADoubleClickSelectsTheWordAndATripleClickTheParagraph) {
    Load(u"ab cd ef\nnext");
    const auto inWord = At({0, 4});
    ASSERT_EQ(Press(inWord), 1);
    Release();
    TrackPress(mouse_event::kDoubleClick, {10, 10});
    // The answer is 0 although the word gets selected, so the range has to be checked by itself.
    // The word "cd" is characters 3 and 4 and the blank is 5, which gives the exclusive end 6.
    EXPECT_EQ(Mouse().OnDoubleClick(inWord, 0), 0);
    EXPECT_EQ(RangeChars(), (std::pair{3, 6})) << "the word with the blank after it";
    Release();
    Mouse().ReleaseInText();
    // A third press soon after, where the double click was, is a triple click.
    TrackPress(mouse_event::kPress, {11, 11});
    // The press one unit away from the double click still counts as the same spot. The state is
    // asserted first because the paragraph selection below depends on it.
    ASSERT_EQ(Mouse().GetButtonRecord(1).state, button_state::kTripleClicked);
    // The word range is cancelled so that the range found below can only come from the triple
    // click.
    static_cast<void>(Caret().CancelRange(CEditCaret::kCancelListed, CEditCaret::kCancelNoEvent));
    EXPECT_EQ(Mouse().PressInText(inWord, 0), 1);
    // The first line has eight characters and its break is character 8, so the end is 9.
    EXPECT_EQ(RangeChars(), (std::pair{0, 9})) << "the paragraph with its break";
    EXPECT_EQ(Caret().GetCurrentRange()->GetRangeType(), 3);
}

TEST_F(MouseSelectionTest, AnAltDragMakesABoxRangeUnlessRangesAreListed) {
    Load(u"abcdefgh\nijklmnop");
    const auto from = At({0, 1});
    const auto to = At({1, 4});
    for (const bool listed : {false, true}) {
        static_cast<void>(Caret().CancelRange(CEditCaret::kCancelListed, CEditCaret::kCancelNoEvent));
        if (listed) {
            ASSERT_EQ(Caret().BeginRange(0), 1);
            ASSERT_EQ(Caret().MoveTo(3, 0, -1, -1, 0, 1), 1);
            Caret().ExtendRangeToCaret();
            // EndRange puts the range in the list and leaves the caret without a current one. The
            // Alt drag then meets a listed range, starts nothing and answers 0.
            ASSERT_EQ(Caret().EndRange(), 1);
        }
        ASSERT_EQ(Press(from), 1);
        EXPECT_EQ(Mouse().DragStep(to, mouse_keys::kAlt), listed ? 0 : 1) << listed;
        const CRangeUnit* range = Caret().GetCurrentRange();
        if (listed) {
            EXPECT_EQ(range, nullptr);
        } else {
            ASSERT_NE(range, nullptr);
            EXPECT_EQ(range->GetRangeType(), CRangeUnit::kTypeRectangle);
        }
        Release();
        Mouse().ReleaseInText();
    }
}

TEST_F(MouseSelectionTest, WithKeyAssign2ADragAsksForRangeModeOnceItLeavesTheAnchorsLine) {
    Load(u"abcdefgh\nijkl");
    Control().SetKeyAssign(2);
    const auto from = At({0, 1});
    const auto sameLine = At({0, 6});
    const auto nextLine = At({1, 2});
    ASSERT_EQ(Press(from), 1);
    // Characters 1 to 6 are all on the anchor's line, so this step neither builds a range nor asks
    // the host.
    EXPECT_EQ(Mouse().DragStep(sameLine, 0), 0);
    EXPECT_TRUE(events_.Of(event_id::kEnterRangeMode).empty());
    EXPECT_EQ(Mouse().DragStep(nextLine, 0), 0);
    // The second step off the line must not ask again: the list below holds exactly one request.
    EXPECT_EQ(Mouse().DragStep(nextLine, 0), 0);
    EXPECT_EQ(events_.Of(event_id::kEnterRangeMode), (std::vector<GestureEventLog::Fired>{{event_id::kEnterRangeMode, {1}}}));
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr) << "the host builds the range in range mode";
    // A double click asks for range mode with the word unit.
    events_.events.clear();
    TrackPress(mouse_event::kDoubleClick, {10, 10});
    // The word unit shows as the value 6, where the drag's request carried 1.
    static_cast<void>(Mouse().OnDoubleClick(sameLine, 0));
    EXPECT_EQ(events_.Of(event_id::kEnterRangeMode), (std::vector<GestureEventLog::Fired>{{event_id::kEnterRangeMode, {6}}}));
}

TEST_F(MouseSelectionTest, RangeModeReleasesReportHowTheRangeEnded) {
    Load(u"abcdefgh\nijkl");
    const auto from = At({0, 1});
    const auto to = At({1, 2});
    // The first three rows end on the layout, where the keys decide the event: Control alone
    // changes it, and Shift together with Control gives the plain one again. The last two end off
    // the layout, where the host is asked once and its answer decides.
    const struct {
        bool onLayout;
        uint32_t keys;
        int32_t answer;
        Pairs endEvents;
        size_t questions;
    } cases[] = {
        {true, 0, -1, {{2, 2}}, 0},
        {true, mouse_keys::kControl, -1, {{2, 3}}, 0},
        {true, mouse_keys::kControl | mouse_keys::kShift, -1, {{2, 2}}, 0},
        {false, 0, 4, {{2, 0}}, 1},  // the host gives the range up
        {false, 0, 6, {}, 1},
    };
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    for (const auto& c : cases) {
        // The range of the previous round may still be there. Dropping it must fire no range
        // event, because the check after the press compares the full list with the single {2, 1}.
        Caret().DropCurrentRange();
        TrackPress(mouse_event::kPress, {10, 10});
        ASSERT_EQ(Mouse().PressInRangeMode(from, 0), 1);
        EXPECT_EQ(events_.RangeEvents(), (Pairs{{2, 1}}));
        static_cast<void>(Mouse().DragStep(to, 0));
        // The release place {1, 2} is character 9 + 2 = 11.
        EXPECT_EQ(RangeChars(), (std::pair{1, 11}));
        events_.events.clear();
        events_.questions.clear();
        events_.answer = c.answer;
        // A default page point stands for a release that hit no place on the layout.
        const CEditMouse::CPagePoint release = c.onLayout ? to : CEditMouse::CPagePoint{};
        Release();
        EXPECT_EQ(Mouse().ReleaseInRangeMode(release, c.keys), 1);
        EXPECT_EQ(events_.RangeEvents(), c.endEvents) << c.onLayout << " " << c.keys;
        EXPECT_EQ(events_.questions.size(), c.questions);
        // The index is only valid when a question was expected and asked, hence the condition.
        if (c.questions != 0) { EXPECT_EQ(events_.questions[0], 0x01010FA1u); }
        // Emptied for the next round, whose press is checked against the whole log.
        events_.events.clear();
    }
}

// The data of a drag: an empty data source, or none.
class DragDataStandIn final : public IDragDataSite {
public:
    // Without an offer the answer is null, which the drag must take as having nothing to carry.
    // Otherwise the smart pointer takes over the reference that the new object starts with.
    plat::ComPtr<plat::IDataObject> MakeRangeData(CEditPublic&, const CRangeUnit&) override {
        ++made;
        if (!offer) return nullptr;
        return plat::ComPtr<plat::IDataObject>::Attach(new plat::COleDataSource());
    }
    int32_t made = 0;
    bool offer = true;
};

// The range commands run: only their codes are kept.
class RangeCommandLog final : public IRangeCommandSite {
public:
    // Answers success without touching the text, so a test sees that a delete was asked for, not
    // that characters went away.
    int RunRangeCommand(CEditPublic&, const CRangeUnit&, int32_t code, CRangeCommandRecord*) override {
        codes.push_back(code);
        return 1;
    }
    int RunListCommand(CEditPublic&, int32_t, CRangeCommandRecord*) override { return 0; }
    std::vector<int32_t> codes;
};

// A window of another program that takes every drop with one effect.
class TakingTarget final : public plat::IDropTarget {
public:
    // The target lives on the test's stack: it hands out no other interface, and the counts below
    // are constants that free nothing. The registration must therefore be revoked before the test
    // returns.
    plat::HRESULT QueryInterface(const plat::IID&, void** out) override {
        *out = nullptr;
        return plat::E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    // The caller passes the effects it allows, and the mask keeps those the target takes: copy and
    // move masked with move leaves move. With DROPEFFECT_NONE nothing is left, which refuses the
    // drop.
    plat::HRESULT DragEnter(plat::IDataObject*, uint32_t, plat::gfx::Point, uint32_t* effect) override {
        *effect &= taken;
        return plat::S_OK;
    }
    plat::HRESULT DragOver(uint32_t, plat::gfx::Point, uint32_t* effect) override {
        *effect &= taken;
        return plat::S_OK;
    }
    plat::HRESULT DragLeave() override { return plat::S_OK; }
    plat::HRESULT Drop(plat::IDataObject*, uint32_t, plat::gfx::Point, uint32_t* effect) override {
        *effect &= taken;
        ++drops;
        return plat::S_OK;
    }
    uint32_t taken = plat::DROPEFFECT_MOVE;
    int32_t drops = 0;
};

// Adds a finished selection to start from. It is still the caret's current range, not yet a listed
// one, when the helper returns.
class MouseDragSelectionTest : public MouseSelectionTest {
protected:
    // The characters [1, 4) selected by a drag of the mouse, the button up again.
    void SelectOneToFour() {
        const auto from = At({0, 1});
        const auto to = At({0, 4});
        ASSERT_EQ(Press(from), 1);
        static_cast<void>(Mouse().DragStep(to, 0));
        static_cast<void>(Mouse().DragStep(to, 0));
        Release();
        Mouse().ReleaseInText();
        ASSERT_EQ(RangeChars(), (std::pair{1, 4}));
    }
};

TEST_F(MouseDragSelectionTest, APressOnTheOneSelectedRangeWaitsToBecomeItsDrag) {
    Load(u"abcdefgh");
    SelectOneToFour();
    const auto inside = At({0, 2});
    const auto outside = At({0, 6});
    struct Case {
        const char* name;
        uint32_t keys;
        int32_t keyAssign;
        uint32_t stateFlags;
        CEditMouse::CPagePoint at;
        bool pending;
    };
    // Each refused row differs from the plain press in one thing only, so a failure points to the
    // condition that was missed. Character 2 lies in the selection [1, 4) and character 6 does
    // not.
    const Case cases[] = {
        {"a plain press", 0, 1, 0, inside, true},
        {"a Control press", mouse_keys::kControl, 1, 0, inside, true},
        {"a Shift press", mouse_keys::kShift, 1, 0, inside, false},
        {"KeyAssign 2", 0, 2, 0, inside, false},
        {"a read-only document", 0, 1, 0x2, inside, false},
        {"off the selection", 0, 1, 0, outside, false},
    };
    for (const Case& c : cases) {
        // Both settings are written in every round, so a row never inherits those of the row
        // before. The selection is made once, and the checks must leave it in place for the next
        // row.
        Control().SetKeyAssign(c.keyAssign);
        Control().SetDocumentStateFlags(c.stateFlags);
        TrackPress(mouse_event::kPress, {200, 200});
        // The call does more than ask: a yes also leaves the drag pending, and a no must leave
        // none pending, even after an earlier row had one.
        EXPECT_EQ(Mouse().IsPressOnSelection(c.at, c.keys), c.pending) << c.name;
        EXPECT_EQ(Mouse().IsDragPending(), c.pending) << c.name;
        Release();
    }
    Control().SetKeyAssign(1);
    Control().SetDocumentStateFlags(0);
    // The second press of a double click is no press on the selection.
    TrackPress(mouse_event::kDoubleClick, {200, 200});
    EXPECT_FALSE(Mouse().IsPressOnSelection(inside, 0));
    Release();
    // Released where it was pressed, the waiting press is a plain click there.
    TrackPress(mouse_event::kPress, {300, 300});
    ASSERT_TRUE(Mouse().IsPressOnSelection(inside, 0));
    Release();
    // No drag took place, so the click does what it would do on plain text: the selection goes and
    // the caret lands on the pressed character.
    Mouse().ReleasePendingDrag(inside);
    EXPECT_FALSE(Mouse().IsDragPending());
    EXPECT_EQ(RangeChars(), (std::pair{-1, -1}));
    EXPECT_EQ(PlaceOf(Caret()), (Place{0, 2}));
}

TEST_F(MouseDragSelectionTest, ADroppedMoveDeletesTheSourceAndACopyKeepsIt) {
    const plat::win::WindowHandle window = plat::win::CreateWindow(
        {u"drop", 0, plat::gfx::Rect{5000, 0, 5100, 100}, true, &plat::win::DefaultWindowProc});
    ASSERT_NE(window, 0u);
    TakingTarget target;
    // The window is registered with its own target so that the drag loop has somewhere to drop.
    // The posted messages below are addressed to it.
    ASSERT_EQ(plat::win::RegisterDragDrop(window, &target), plat::S_OK);
    DragDataStandIn data;
    RangeCommandLog commands;
    struct Case {
        uint32_t taken;
        int32_t result;
        std::vector<int32_t> codes;
        Pairs events;
    };
    // The effect the target takes decides the rest: a move runs the delete command, a copy runs
    // none, and a refusal answers 0 and fires no event. The refusal must stay the last row,
    // because the part after the loop uses the range it leaves listed.
    const Case cases[] = {
        {plat::DROPEFFECT_MOVE, 1, {range_command::kDelete}, {{1, 2}}},
        {plat::DROPEFFECT_COPY, 1, {}, {{1, 0}}},
        {plat::DROPEFFECT_NONE, 0, {}, {}},
    };
    for (const Case& c : cases) {
        Load(u"abcdefgh");
        edit_->SetDragDataSite(&data);
        edit_->SetRangeCommandSite(&commands);
        SelectOneToFour();
        TrackPress(mouse_event::kPress, {200, 200});
        ASSERT_TRUE(Mouse().IsPressOnSelection(At({0, 2}), 0));
        target.taken = c.taken;
        commands.codes.clear();
        events_.events.clear();
        // The drag loop takes the moves and the release that wait in the queue.
        ASSERT_TRUE(plat::win::PostMessage(window, plat::win::WM_MOUSEMOVE, plat::win::MK_LBUTTON,
                                           plat::win::PackPointParam({10, 10})));
        // The release has to be waiting before DragSelection is called. The call runs the drag
        // loop itself, so the test gets no chance to post anything until it returns.
        ASSERT_TRUE(plat::win::PostMessage(window, plat::win::WM_LBUTTONUP, 0, plat::win::PackPointParam({10, 10})));
        EXPECT_EQ(Mouse().DragSelection(), c.result) << c.taken;
        EXPECT_FALSE(Mouse().IsDragPending());
        EXPECT_EQ(commands.codes, c.codes) << c.taken;
        EXPECT_EQ(events_.RangeEvents(), c.events) << c.taken;
        // A drop that was taken, copy included, leaves no range listed, while a refused one leaves
        // the selection in the list for another try.
        EXPECT_EQ(edit_->GetRanges().GetCount(), c.taken == plat::DROPEFFECT_NONE ? 1 : 0) << c.taken;
        // The posted button message went to the drag loop, so the mouse's own record is told of
        // the release here.
        Release();
    }
    // Without the data of its range nothing is dragged; the selection stays listed.
    data.offer = false;
    TrackPress(mouse_event::kPress, {200, 200});
    // No text is loaded and nothing is selected anew: the press falls on the range that the
    // refused drop left in the list.
    ASSERT_TRUE(Mouse().IsPressOnSelection(At({0, 2}), 0));
    EXPECT_EQ(Mouse().DragSelection(), 0);
    EXPECT_EQ(edit_->GetRanges().GetCount(), 1);
    Release();
    // Both sites are locals of this test, so the editor must let go of them before they go out of
    // scope.
    edit_->SetDragDataSite(nullptr);
    edit_->SetRangeCommandSite(nullptr);
    // The target is taken off the window while both still exist; only then is the window
    // destroyed.
    EXPECT_EQ(plat::win::RevokeDragDrop(window), plat::S_OK);
    static_cast<void>(plat::win::DestroyWindow(window));
}

}  // namespace
}  // namespace vlk::testing
