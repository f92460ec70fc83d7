// The figure editor with the drawing control hosted over a window: members sent by name, events
// mapped by name and dispatched, figures drawn in the control getting their frames, refused
// edits cancelled, and the guidance and error events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frameobjects/figure_view_site.h"
#include "control/frames/figure_manager.h"
#include "control/frames/layout_box_doc_frame.h"
#include "platform/com/class_factory.h"
#include "platform/com/class_registry.h"
#include "platform/com/ole_interfaces.h"
#include "platform/modules/figures/drawing_parts.h"
#include "platform/objects/drawing_control.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"
#include "platform/win/virtual_keys.h"
#include "platform/win/window_object.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk::testing {
namespace {

using plat::objects::CDrawingControl;

// Keeps what the host is told while a test runs, so that a test can compare exact lists. Event
// records and then hands the call on to the base interface; InquireInstruction and Beep only
// record. The tests clear messages, events and beeps themselves between steps.
struct RecordingSink final : IControlEventSink {
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        // The name is copied into a string of its own, so the record does not depend on how long
        // the event info lives. Of the values only the first is kept, as a long; an event without
        // values is recorded as -1.
        events.emplace_back(std::u16string(event.name), values.empty() ? -1 : values[0].ToLong());
        IControlEventSink::Event(event, values);
    }
    // Every inquiry must come with the button set 100; another set fails the running test here
    // rather than in its body. The code is stored in call order, and the answer is -1 for all of
    // them.
    int32_t InquireInstruction(uint32_t code, int32_t buttons, uintptr_t) override {
        messages.push_back(code);
        EXPECT_EQ(buttons, 100);
        return -1;
    }
    void Beep() override { ++beeps; }
    // Returns the first values of the events with this name in the order they were fired. A name
    // that was not fired gives an empty vector, so comparing with a list also proves that no
    // further event of that name came.
    std::vector<int32_t> ValuesOf(std::u16string_view name) const {
        std::vector<int32_t> values;
        for (const auto& [n, v] : events) {
            if (n == name) values.push_back(v);
        }
        return values;
    }

    std::vector<std::pair<std::u16string, int32_t>> events;
    std::vector<uint32_t> messages;
    int32_t beeps = 0;
};

// A sheet showing the pages one below the other, 3000 pixels apart, a pixel ten units; the
// client origin shows the point `origin` of page 0.
struct StackedSheet final : IFigureViewSite {
    // In pixels. At ten units a pixel one step is 30000 layout units, which is why the conversions
    // below multiply by kPageStep * 10.
    static constexpr int32_t kPageStep = 3000;
    // With the origin at 0,0 the client point 50,3050 becomes 500,30500 in units, which is page 1
    // at 500,500. Points left of or above the sheet are refused first, because division truncates
    // toward zero and would count a small negative y to page 0. No upper bound is checked: a point
    // far down yields a page number whether or not that page exists.
    bool ClientToPage(plat::gfx::Point point, int32_t& page, CALayoutPoint& out) const override {
        const CALayoutPoint at{point.x * 10 + origin.X, point.y * 10 + origin.Y};
        if (at.X < 0 || at.Y < 0) return false;
        page = at.Y / (kPageStep * 10);
        out = {at.X, at.Y % (kPageStep * 10)};
        return true;
    }
    // Measures from the named page even when the point lies elsewhere, so the result can be
    // negative or beyond the page. The client point 50,3050 is 500,30500 seen from page 0 and
    // 500,500 seen from page 1.
    bool ClientToPageOf(int32_t page, plat::gfx::Point point, CALayoutPoint& out) const override {
        out = {point.x * 10 + origin.X, point.y * 10 + origin.Y - page * kPageStep * 10};
        return true;
    }
    // The inverse of ClientToPageOf: 500,500 on page 1 gives 50,3050 again. Units below a full
    // pixel are lost in the division, so a round trip is exact only for multiples of ten measured
    // from the origin.
    bool PageToClient(int32_t page, const CALayoutPoint& point, plat::gfx::Point& out) const override {
        out = {(point.X - origin.X) / 10, (point.Y + page * kPageStep * 10 - origin.Y) / 10};
        return true;
    }
    void ShowPageInActiveTile(int32_t page) override { shown.push_back(page); }
    int32_t GetSheetScale() const override { return 1000; }
    bool IsGridSnapOn() const override { return snap; }
    // Rounds to the nearest multiple of 500 units by adding half a step before dividing: 470 and
    // 520 both become 500, while 249 becomes 0. The grid counts from the page's corner, and
    // whether snapping is on is not asked here.
    bool SnapToGrid(int32_t, const CALayoutPoint& point, CALayoutPoint& out) const override {
        out = {(point.X + 250) / 500 * 500, (point.Y + 250) / 500 * 500};
        return true;
    }
    CALayoutPoint origin;
    bool snap = false;
    std::vector<int32_t> shown;  // the pages the active tile was told to show
};

// Builds an out argument: the handler writes through realRef into the caller's double. The variant
// holds just the address, so the double must outlive the event that carries it.
plat::Variant RealRef(double& value) {
    plat::Variant ref{static_cast<uint16_t>(plat::VT_BYREF | plat::VT_R8), 0, {}, {}};
    ref.realRef = &value;
    return ref;
}
plat::Variant Long(int32_t value) { return plat::Variant{plat::VT_I4, value, {}, {}}; }
plat::Variant Short(int32_t value) { return plat::Variant{plat::VT_I2, value, {}, {}}; }

// Prepares everything except the control itself: the class is registered, the sink attached, and
// the editor set to page 0 with the page as target. A test that needs a view site sets it before
// calling Started, so that the control connects with the sheet already known.
class FigureEditorTest : public FrameControllerFixture {
protected:
    void SetUp() override {
        FrameControllerFixture::SetUp();
        // Must come before Start, which obtains its control through this registry. Two tests below
        // replace the registration to get a different control from the same call.
        ASSERT_EQ(plat::objects::RegisterDrawingControl(plat::TheClassRegistry()), plat::S_OK);
        document.control.SetEventSink(&sink);
        ASSERT_TRUE(top.CreateWindowObject(u"top", plat::win::kStyleVisible, plat::gfx::Rect{0, 0, 400, 300}, 0, 0));
        editor = &controller->GetFigureEditor();
        editor->SetPage(0);
        editor->SetTarget(CFigureEditor::kOnPage, 0);
        column = document.Column(0);
        ASSERT_NE(column, nullptr);
    }
    void TearDown() override {
        static_cast<void>(editor->Disconnect());
        controller->SetViewSite(nullptr);
        // The sink is a member of this class and is destroyed before the base fixture's document,
        // so the document must not go on pointing at it.
        document.control.SetEventSink(nullptr);
    }

    // Starts the control over the top window and returns the object behind the holder's dispatch
    // pointer. Tests thereby hold both ends: they draw, select and fire events on the control, and
    // read the outcome from the editor, the frame table and the sink. The checks are EXPECT
    // because the ASSERT macros need a function that returns void.
    CDrawingControl& Started() {
        EXPECT_EQ(editor->Start(top.GetHandle(), plat::gfx::Rect{0, 0, 399, 299}), 1);
        CDrawingControl* control = CDrawingControl::FromUnknown(editor->GetCurrentHolder()->GetDispatch());
        EXPECT_NE(control, nullptr);
        return *control;
    }
    // A 200 by 100 unit figure `at` units into the column, in library units.
    plat::FigureRegion InColumn(int32_t at) const {
        const CALayoutRect inner = column->GetInnerRect();
        // One library unit is 2.5 layout units, and layout 0 lies at library -16384: 1000 units
        // become 400 - 16384 = -15984. The 64-bit parameter leaves room for the doubling. The
        // division drops fractions, so a position read back can be off by up to a library unit,
        // and tests comparing such positions allow a small tolerance.
        const auto lib = [](int64_t units) { return static_cast<int32_t>(units * 2 / 5 - 16384); };
        return {lib(inner.Left + at), lib(inner.Top + at), lib(inner.Left + at + 200), lib(inner.Top + at + 100)};
    }
    // Counts entries of the frame table, not figures in the control's memory. Tests compare it
    // with the control's FigureCount to see that both sides changed together.
    int32_t FigureFrames() const { return frames->GetKindCount(CDocFrame::kFigure); }

    RecordingSink sink;
    plat::win::WindowObject top;
    CFigureEditor* editor = nullptr;
    // The body column of page 0, from which InColumn measures. Tests that reset the layout fetch
    // it again afterwards, before they draw with it.
    CALayoutObject* column = nullptr;
};

// Checks what arrives at the control for each holder call. The holder does not pass values through
// unchanged: it limits the zoom, maps the colour flag and counts positions from 1.
TEST_F(FigureEditorTest, HolderSendsItsMembersByName) {
    CDrawingControl& control = Started();
    CDrawingCtrlHolder& holder = *editor->GetCurrentHolder();
    EXPECT_EQ(holder.GetId(), 1);
    // The started holder has taken id 1, so the next one handed out is 2. Event dispatch depends
    // on these ids, since the editor acts on events of control 1.
    EXPECT_EQ(editor->NewHolderId(), 2);
    // Connecting: drawn simply, without contents, on the figure manager's current memory.
    EXPECT_EQ(control.LastPut(u"SimpleDraw"), -1);
    EXPECT_EQ(control.LastPut(u"DisplayContents"), 0);
    EXPECT_TRUE(control.Memory().arrays[0] != 0);

    // The zoom is held between 5 and 800: 3 and -7 are raised to 5, 1000 is lowered to 800, and
    // 100 goes through as it is.
    const struct {
        int32_t zoom;
        int32_t sent;
    } zooms[] = {{3, 5}, {1000, 800}, {100, 100}, {-7, 5}};
    for (const auto& z : zooms) {
        holder.SetZoom(z.zoom);
        EXPECT_EQ(control.LastPut(u"Zoom"), z.sent) << z.zoom;
    }
    // Flag 1 is sent as 1, while 0 and 2 are both sent as 3, so the flag is not simply forwarded
    // as a truth value.
    const struct {
        int32_t flag;
        int32_t sent;
    } colours[] = {{0, 3}, {2, 3}, {1, 1}};
    for (const auto& c : colours) {
        holder.SetUseBackColor(c.flag);
        EXPECT_EQ(control.LastPut(u"UseBackColor"), c.sent) << c.flag;
    }
    control.ClearPuts();
    // The holder's origin counts from 0 and the control's view position from 1, so 0,0 is sent as
    // 1,1. The puts were cleared just before and the whole list is compared, which fixes the
    // order, X before Y, and shows that nothing else was sent.
    EXPECT_EQ(holder.SetOrigin(0, 0), 1);
    const std::vector<plat::objects::DrawingPut> origin{{u"ViewPositionX", 1}, {u"ViewPositionY", 1}};
    EXPECT_EQ(std::vector(control.Puts().begin(), control.Puts().end()), origin);

    // Suppressed marks are not sent; the edit settings come through "EditSetup".
    holder.SuppressMarks(true);
    holder.SetDisplayEditMark(true);
    EXPECT_EQ(control.LastPut(u"DisplayEditMark"), -1);
    EXPECT_EQ(holder.GetCircleShape(), 1);
    EXPECT_EQ(holder.GetRoundCorners(), 0);
    holder.EnterEditMode(4);
    EXPECT_EQ(holder.GetEditMode(), 4);
}

// The tool is derived from the edit mode and, for modes 2, 3, 4 and 10, from one setting of the
// control as well. In mode 3 a circle shape of 2 gives tool 5 and 3 gives tool 6, while the
// unlisted shape 9 falls back to tool 4. Modes 1 and 7 share tool 1, and mode 9 has tool 0.
TEST_F(FigureEditorTest, DrawingToolFollowsEditModeAndSettings) {
    CDrawingControl& control = Started();
    const struct {
        int16_t mode;
        const char16_t* setting;
        int32_t value;
        int32_t tool;
    } cases[] = {
        {1, nullptr, 0, 1},          {7, nullptr, 0, 1},          {2, u"RoundCorners", 1, 3},
        {2, u"RoundCorners", 0, 2},  {3, u"CircleShape", 2, 5},   {3, u"CircleShape", 3, 6},
        {3, u"CircleShape", 9, 4},   {4, u"EllipseShape", 5, 7},  {4, u"EllipseShape", 4, 10},
        {5, nullptr, 0, 11},         {6, nullptr, 0, 12},         {10, u"SelectMethod", 1, 13},
        {10, u"SelectMethod", 2, 14}, {9, nullptr, 0, 0},
    };
    // One control serves the whole table, so a setting stays in force for later rows until it is
    // set again; a null setting changes nothing. The setting goes in before the mode is entered,
    // so that the tool read afterwards reflects both.
    for (const auto& c : cases) {
        if (c.setting != nullptr) control.SetEditSetting(c.setting, c.value);
        editor->EnterEditMode(c.mode);
        EXPECT_EQ(editor->GetDrawingTool(), c.tool) << c.mode << " " << c.value;
    }
}

// The editor's map is indexed by the position of an event in its own list and holds the id the
// control gave that name. Handlers are therefore reached through map[position], and the test does
// the same instead of using an id directly.
TEST_F(FigureEditorTest, EventsAreMappedByNameAndOnlyControlOneIsHandled) {
    Started();
    const std::span<const int32_t> map = editor->GetDispidMap();
    ASSERT_GE(map.size(), static_cast<size_t>(CFigureEditor::kEventCount));
    for (int32_t i = 0; i < CFigureEditor::kEventCount; ++i) EXPECT_EQ(map[i], plat::objects::kFirstEventId + i);

    // ErrorEvent (position 32) of a second control changes nothing.
    const plat::Variant error[] = {plat::Variant{plat::VT_I4, 1 << 6, {}, {}}};
    // The code 1 << 6 is error number 1, the kind that answers with a beep, so the beep count
    // tells whether the handler ran. The same id and argument are sent twice and only the
    // control's number differs.
    editor->DispatchEvent(2, map[32], error);
    EXPECT_EQ(sink.beeps, 0);
    editor->DispatchEvent(1, map[32], error);
    EXPECT_EQ(sink.beeps, 1);
}

// A control may lack an event the editor knows. The map must then keep an entry of 0 at that
// position, and the id found for position 32 must still be the right one.
TEST_F(FigureEditorTest, AControlWithoutPastePointLeavesItsEntryEmpty) {
    ASSERT_EQ(plat::objects::RegisterDrawingControl(plat::TheClassRegistry(), {u"QueryPastePoint"}), plat::S_OK);
    Started();
    // The complete control is registered again as soon as the reduced one is running. The checks
    // that follow show that the editor's map stays that of the control it was started with.
    ASSERT_EQ(plat::objects::RegisterDrawingControl(plat::TheClassRegistry()), plat::S_OK);
    EXPECT_EQ(editor->GetDispidMap()[33], 0);
    EXPECT_EQ(editor->GetDispidMap()[32], plat::objects::kFirstEventId + 32);
    // An event whose id is 0 reaches no handler.
    const plat::Variant error[] = {plat::Variant{plat::VT_I4, 1 << 6, {}, {}}};
    // The id 0 equals the empty entry at position 33, so a plain search of the map would find a
    // match. The argument is one that beeps when it reaches the error handler, and the count
    // staying 0 shows that it did not.
    editor->DispatchEvent(1, 0, error);
    EXPECT_EQ(sink.beeps, 0);
}

// Follows figures from the control into the frame table and out again. Drawing creates a frame for
// the new figure, and deletion first asks the editor, which can cancel it; only a deletion that
// went through may take the frame.
TEST_F(FigureEditorTest, DrawnFiguresGetFramesAndDeletionsFollowTheCheck) {
    CDrawingControl& control = Started();
    // DrawFigure returns the number of the new figure, counted from 0 in page order, which is why
    // the first two calls give 0 and 1.
    ASSERT_EQ(control.DrawFigure(3, InColumn(100)), 0);
    ASSERT_EQ(control.DrawFigure(3, InColumn(600)), 1);
    EXPECT_EQ(FigureFrames(), 2);
    EXPECT_FALSE(editor->IsBusy());
    // The caret's page holds figure boxes now; page 1 none.
    for (const auto& [page, holds] : {std::pair{0, 1}, std::pair{1, 0}}) {
        const CFigureCaret caret{page, column->GetKey()};
        EXPECT_EQ(controller->ExistDrawingObject(2, &caret), holds) << page;
    }

    // The editor works on another page: the deletion is refused, cancelled and nothing kept.
    editor->SetPage(5);
    const int32_t first[] = {0};
    control.SelectFigures(first);
    EXPECT_TRUE(editor->HasSelection());
    // The figures stand on page 0 while the editor is set to page 5, so the check before the
    // deletion fails. The cancel has to reach the control as well: its figure count stays 2, and
    // the editor's remembered indexes are emptied so that no later event works with them.
    EXPECT_FALSE(control.DeleteSelection());
    EXPECT_EQ(sink.beeps, 1);
    EXPECT_TRUE(editor->GetFigureIndexes().empty());
    EXPECT_TRUE(control.Selection().empty());  // the control's selection cleared
    EXPECT_EQ(FigureFrames(), 2);
    EXPECT_EQ(control.FigureCount(), 2);

    editor->SetPage(0);
    // The refusal cleared the selection, so the same figure has to be selected again before the
    // deletion is retried on the right page.
    control.SelectFigures(first);
    EXPECT_TRUE(control.DeleteSelection());
    EXPECT_EQ(FigureFrames(), 1);
    EXPECT_EQ(control.FigureCount(), 1);
    EXPECT_TRUE(editor->GetFigureIndexes().empty());

    // An empty selection: no figures selected, status flag 41.
    control.SelectFigures({});
    EXPECT_FALSE(editor->HasSelection());
    EXPECT_TRUE(document.control.TestStatusFlag(CFigureEditor::kNoFigureSelectedFlag));
}

// Runs the events that end at the host rather than in the frame table: errors become messages or
// beeps, drag phases become guidance values, and a refused drop is reported through its flag.
TEST_F(FigureEditorTest, ErrorAndDragEventsReachTheHost) {
    CDrawingControl& control = Started();
    const struct {
        int32_t number;
        std::vector<uint32_t> messages;
        int32_t beeps;
    } errors[] = {{12, {0x01011967}, 0}, {11, {0x01011965}, 0}, {13, {0x01011965}, 0}, {2, {}, 0}, {1, {}, 1}};
    for (const auto& e : errors) {
        sink.messages.clear();
        sink.beeps = 0;
        // The error number stands above the low six bits, and the 5 placed in those bits must not
        // matter: 12 << 6 | 5 is 773, and 773 >> 6 is 12 again. Number 12 has a message of its
        // own, 11 and 13 share one, 2 stays silent, and 1 beeps without a message.
        const plat::Variant code[] = {plat::Variant{plat::VT_I4, e.number << 6 | 5, {}, {}}};
        ASSERT_TRUE(control.FireNamedEvent(u"ErrorEvent", code));
        EXPECT_EQ(sink.messages, e.messages) << e.number;
        EXPECT_EQ(sink.beeps, e.beeps) << e.number;
    }

    // Phase 3 of a drag in state 1, then its end (phase 1).
    sink.events.clear();
    const plat::Variant step[] = {plat::Variant{plat::VT_I4, 1, {}, {}}, plat::Variant{plat::VT_I2, 3, {}, {}}};
    ASSERT_TRUE(control.FireNamedEvent(u"InformDragStatus", step));
    EXPECT_EQ(editor->GetDragStatus(), 1);
    const plat::Variant end[] = {plat::Variant{plat::VT_I4, 1, {}, {}}, plat::Variant{plat::VT_I2, 1, {}, {}}};
    ASSERT_TRUE(control.FireNamedEvent(u"InformDragStatus", end));
    // The ending event still carries state 1, yet the status goes back to 0: the phase decides,
    // not the state passed with it. Both guidance lists must then hold exactly two values, one for
    // the step and one for the end.
    EXPECT_EQ(editor->GetDragStatus(), 0);
    EXPECT_EQ(sink.ValuesOf(u"xvlGuidance"), (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(sink.ValuesOf(u"xvlOperationGuidance"), (std::vector<int32_t>{21, 20}));

    // A drop is refused: beep and the flag set. Missing arguments change nothing.
    sink.beeps = 0;
    int16_t refused = 0;
    plat::Variant flag{static_cast<uint16_t>(plat::VT_BYREF | plat::VT_I2), 0, {}, {}};
    flag.shortRef = &refused;
    // Event arguments stand last parameter first, the order in which IDispatch takes them: here
    // the refusal flag, then y, then x. The other argument arrays in these tests follow the same
    // order, so a point appears with its y before its x.
    const plat::Variant drop[] = {flag, plat::Variant{plat::VT_I4, 10, {}, {}}, plat::Variant{plat::VT_I4, 10, {}, {}}};
    ASSERT_TRUE(control.FireNamedEvent(u"RequestDropFigure", drop));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(sink.beeps, 1);
    EXPECT_TRUE(control.FireNamedEvent(u"AfterDeleteFigure", {}));
    EXPECT_TRUE(control.FireNamedEvent(u"BeforeDeleteFigure", {}));
}

// Moving or pre-selecting over another page has to switch several things together: the editor's
// page, the figure manager's destination, the control's memory, zoom and origin, and the sheet's
// active tile. The test checks them after a switch to page 1 and after the one back to page 0.
TEST_F(FigureEditorTest, ThePointerSwitchesTheControlToThePageAndLayerUnderIt) {
    // The text is long enough to fill more than one page. The layout is reset and run up to page 1
    // so that the page exists before the pointer moves over it.
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(80, 60)));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutPagesTo(1), 1);
    ASSERT_NE(document.manager->GetPage(1), nullptr);
    column = document.Column(0);
    StackedSheet sheet;
    controller->SetViewSite(&sheet);
    CDrawingControl& control = Started();
    CFigureManager* figures = frames->GetFigureManager();
    ASSERT_NE(figures, nullptr);

    // A move without a selection over page 1: the control shows page 2 of the body's memory at
    // the sheet's zoom, its origin where the sheet shows the page's corner.
    control.ClearPuts();
    // The y of 3050 pixels is 30500 units, which the sheet maps to page 1 at 500; the x of 40
    // pixels is 400 units.
    const plat::Variant move[] = {Short(1), Long(StackedSheet::kPageStep + 50), Long(40), Long(0)};
    ASSERT_TRUE(control.FireNamedEvent(u"MouseMoveDevice", move));
    EXPECT_EQ(editor->GetPage(), 1);
    EXPECT_EQ(figures->GetCurrentDestination().id, 1);
    // The control counts pages from 1, so the editor's page 1 is sent as 2.
    EXPECT_EQ(control.LastPut(u"ViewPage"), 2);
    // The sheet's scale of 1000 reaches the control as 100, a tenth of it.
    EXPECT_EQ(control.LastPut(u"Zoom"), 100);
    CALayoutRect page;
    ASSERT_TRUE(editor->GetLayerRect(1, page));
    // The layer's top is moved down by one page step and divided by ten to get client pixels. The
    // control receives that plus 1, because its positions count from 1, while the figure manager
    // keeps the value without the 1.
    EXPECT_EQ(control.LastPut(u"ViewPositionY"), (page.Top + StackedSheet::kPageStep * 10) / 10 + 1);
    EXPECT_EQ(figures->GetViewOrigin().y, (page.Top + StackedSheet::kPageStep * 10) / 10);
    EXPECT_TRUE(editor->TargetsPage());
    EXPECT_EQ(sheet.shown, std::vector<int32_t>{1});

    // The same page again sends nothing; a pre-selection on page 0 switches back, keeping the
    // layer it leaves as the previous one.
    control.ClearPuts();
    ASSERT_TRUE(control.FireNamedEvent(u"MouseMoveDevice", move));
    EXPECT_TRUE(control.Puts().empty());
    const plat::Variant preselect[] = {Long(60), Long(40)};
    ASSERT_TRUE(control.FireNamedEvent(u"PreSelectFigure", preselect));
    EXPECT_EQ(editor->GetPage(), 0);
    EXPECT_EQ(figures->GetCurrentDestination().id, 0);
    // The destination being left is kept beside the current one: after the switch back the current
    // id is 0 and the saved one is 1.
    EXPECT_EQ(figures->GetSavedDestination().id, 1);
    EXPECT_EQ(control.LastPut(u"ViewPage"), 1);
    EXPECT_EQ(sheet.shown, (std::vector<int32_t>{1, 0}));
    // A figure drawn now belongs to page 0.
    ASSERT_EQ(control.DrawFigure(3, InColumn(100)), 0);
    EXPECT_EQ(FigureFrames(), 1);
}

// A drop is taken onto the layer the control shows, inside its body column; the column becomes
// the target of the figures' move that follows. Anything else beeps and sets the refusal flag.
TEST_F(FigureEditorTest, DropsAreTakenOntoTheShownLayersColumnOnly) {
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(80, 60)));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutPagesTo(1), 1);
    column = document.Column(0);
    StackedSheet sheet;
    controller->SetViewSite(&sheet);
    CDrawingControl& control = Started();
    ASSERT_EQ(control.DrawFigure(3, InColumn(100)), 0);
    const CALayoutRect inner = column->GetInnerRect();
    const struct {
        CALayoutPoint at;  // page 0's units, page 1 one step below
        bool taken;
    } cases[] = {
        {{inner.Left + 500, inner.Top + 500}, true},
        {{inner.Left - 100, inner.Top + 500}, false},                             // the margin
        {{inner.Left + 500, inner.Top + 500 + StackedSheet::kPageStep * 10}, false},  // another page
    };
    for (const auto& c : cases) {
        // The beeps add up over the cases, so each case compares with the count taken before it
        // instead of with a fixed number.
        const int32_t beeps = sink.beeps;
        int16_t refused = 0;
        plat::Variant flag{static_cast<uint16_t>(plat::VT_BYREF | plat::VT_I2), 0, {}, {}};
        flag.shortRef = &refused;
        // The sheet's origin is 0,0 here, so dividing page 0 units by ten gives client pixels. Up
        // to nine units are lost, too few to move a point that lies 100 or 500 units from an edge
        // across it.
        const plat::Variant drop[] = {flag, Long(c.at.Y / 10), Long(c.at.X / 10)};
        ASSERT_TRUE(control.FireNamedEvent(u"RequestDropFigure", drop));
        EXPECT_EQ(refused, c.taken ? 0 : 1) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(sink.beeps, beeps + (c.taken ? 0 : 1));
        // The order of the cases matters: the first drop leaves a hit and a pending key, and the
        // refused second one must remove both. Otherwise a later move would put its figures into
        // the column of a drop that was turned down.
        EXPECT_EQ(editor->GetDropHit().has_value(), c.taken);
        EXPECT_EQ(controller->GetPendingDropKey(), c.taken ? column->GetKey() : CALayoutKey{});
        EXPECT_EQ(editor->GetPage(), 0) << "the control stays on its page";
    }
    // The move that follows the taken drop completes it: the hit and the key are gone.
    int16_t refused = 0;
    plat::Variant flag{static_cast<uint16_t>(plat::VT_BYREF | plat::VT_I2), 0, {}, {}};
    flag.shortRef = &refused;
    const plat::Variant drop[] = {flag, Long((inner.Top + 500) / 10), Long((inner.Left + 500) / 10)};
    ASSERT_TRUE(control.FireNamedEvent(u"RequestDropFigure", drop));
    ASSERT_TRUE(editor->GetDropHit().has_value());
    const plat::Variant moved[] = {Short(0), Short(0), Short(1), Short(1)};
    // The hit and the pending key last from the accepted drop to this event. Once the move is
    // reported both must be gone, or the next plain move would be taken for the end of a drop.
    ASSERT_TRUE(control.FireNamedEvent(u"AfterMoveFigure", moved));
    EXPECT_FALSE(editor->GetDropHit().has_value());
    EXPECT_EQ(controller->GetPendingDropKey(), CALayoutKey{});
}

// A figure drawn on a layout box's layer is the box's: its entry names the box, its frame
// stands in the box, and a frame that lost its place (as after a load) is laid out in the box
// again, not in the body's column.
TEST_F(FigureEditorTest, AFigureDrawnInALayoutBoxIsLaidOutInTheBoxAgain) {
    // The frame table takes ownership of the new box and returns its number, by which the calls
    // below address it. The type, size and offset are set before the box is placed.
    const int32_t box = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
    frames->SetType(box, 2);
    frames->SetSize(box, 6000, 5000);
    frames->SetOffset(box, FramePoint{4000, 4000});
    ASSERT_EQ(document.manager->PlaceTextFrame(box, nullptr, 0, 0, 0, 0, 0), 1);
    StackedSheet sheet;
    controller->SetViewSite(&sheet);
    CDrawingControl& control = Started();
    // Makes the box's layer the one the control draws on. Without the switch the figure would
    // belong to page 0, the destination chosen in SetUp.
    ASSERT_TRUE(editor->SwitchLayer(0, layout_kind::kLayoutBoxFrame, box, true));
    const CALayoutObject* boxObject = document.manager->FindFrameObject(box);
    ASSERT_NE(boxObject, nullptr);
    const CALayoutRect inner = boxObject->GetInnerRect();
    const auto lib = [](int64_t units) { return static_cast<int32_t>(units * 2 / 5 - 16384); };
    // The region starts 300 units inside the box and is 1000 by 500 units large, converted into
    // library units as in InColumn.
    ASSERT_EQ(control.DrawFigure(3, {lib(inner.Left + 300), lib(inner.Top + 300), lib(inner.Left + 1300), lib(inner.Top + 800)}), 0);
    CFigureManager* figures = frames->GetFigureManager();
    const int32_t entry = figures->FindFigureByNumber(0);
    ASSERT_GE(entry, 0);
    EXPECT_EQ(figures->GetFigureEntry(entry)->destination.kind, CFigureManager::kLayoutBox);
    EXPECT_EQ(figures->GetFigureEntry(entry)->destination.id, box);
    const int32_t figureFrame = frames->FindFigureFrame(entry);
    ASSERT_GE(figureFrame, 0);
    // Looks the frame up again on every call, because the layout is rebuilt between the uses and
    // an object pointer from before need not hold afterwards. A frame that is not laid out gives
    // null.
    const auto parentOf = [&] {
        const CALayoutObject* placed = document.manager->FindFrameObject(figureFrame);
        return placed != nullptr ? placed->GetParent() : nullptr;
    };
    EXPECT_EQ(parentOf(), boxObject);

    // Removing the frame and adding it back loses its place, so it no longer stands in the box
    // although its entry still names the box. The new layout run has to find the way back from
    // that entry. The last check fetches the box again rather than using boxObject, which dates
    // from before the reset.
    ASSERT_EQ(document.manager->RemoveFrame(figureFrame), 1);
    ASSERT_EQ(document.manager->AddFrame(figureFrame), 1);
    EXPECT_NE(parentOf(), document.manager->FindFrameObject(box)) << "parked";
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutPagesTo(0), 1);
    EXPECT_EQ(parentOf(), document.manager->FindFrameObject(box));
}

// After a parts call the left button's release puts the parts the parts library handed over
// at the point, as figures with frames; without parts, or on another page, it beeps. Either way
// the call is done.
TEST_F(FigureEditorTest, APartsCallPutsThePartsWhereTheButtonIsReleased) {
    StackedSheet sheet;
    controller->SetViewSite(&sheet);
    CDrawingControl& control = Started();
    const CALayoutRect inner = column->GetInnerRect();
    const CALayoutPoint at{inner.Left + 1000, inner.Top + 1000};
    // Last parameter first: the point's y and x are the third and fourth entries, converted from
    // units to pixels.
    const plat::Variant release[] = {Short(0), Short(1), Long(at.Y / 10), Long(at.X / 10), Short(0)};
    CFigureManager* figures = frames->GetFigureManager();
    // The frame counts are totals over the table. The first row adds two frames, and the other two
    // must leave them at 2: one because no parts are offered, the other because the editor is on
    // page 3 while the release is over page 0.
    const struct {
        bool parts;
        int32_t page;  // of the editor
        int32_t frames;
    } cases[] = {{true, 0, 2}, {false, 0, 2}, {true, 3, 2}};
    for (const auto& c : cases) {
        const int32_t beeps = sink.beeps;
        if (c.parts) {
            // Two parts side by side, anywhere in library units: they keep their places to each other.
            plat::OfferDrawingParts({plat::MakeFigure(3, {-10000, -10000, -9800, -9900}, {}),
                                     plat::MakeFigure(3, {-9700, -10000, -9500, -9900}, {})});
        }
        editor->SetPage(c.page);
        editor->SetPartsCallPending(true);
        ASSERT_TRUE(control.FireNamedEvent(u"LeftButtonUp", release));
        EXPECT_FALSE(editor->IsPartsCallPending());
        // In the third row parts were offered but not placed. They must still be gone, or the next
        // parts call would put them down unasked.
        EXPECT_FALSE(plat::HasDrawingParts());
        EXPECT_EQ(FigureFrames(), c.frames) << c.parts << c.page;
        EXPECT_EQ(sink.beeps, beeps + (c.page == 0 && c.parts ? 0 : 1)) << c.parts << c.page;
    }
    // The first part's corner is at the point, the second 300 library units (750 units) right
    // (within the library unit's rounding).
    editor->SetPage(0);
    FrameRect first;
    FrameRect second;
    int32_t index = -1;
    ASSERT_GE(figures->GetFigureRect(0, first, index), 0);
    ASSERT_GE(figures->GetFigureRect(1, second, index), 0);
    EXPECT_NEAR(first.left, at.X, 2);
    EXPECT_NEAR(first.top, at.Y, 2);
    EXPECT_NEAR(second.left, at.X + 750, 2);
    EXPECT_EQ(control.FigureCount(), 2);
}

// The paste point is given in hundreds of units from the left and top edge of the layer. The test
// moves the sheet's origin, the page point shown in the client's corner, and reads back the values
// that the handler writes through its two references.
TEST_F(FigureEditorTest, PastePointIsTheVisibleCornerFromTheLayersEdge) {
    StackedSheet sheet;
    controller->SetViewSite(&sheet);
    CDrawingControl& control = Started();
    ASSERT_EQ(document.control.SetFunctionMode(10), 1);
    CALayoutRect page;
    ASSERT_TRUE(editor->GetLayerRect(0, page));
    // An origin 2150 units into the page gives (2150 + 99) / 100 = 22, above the minimum of 20.
    // The 1 unit at the top rounds up to 1 and is raised to 20. Right of the page the rounded
    // distance itself is the answer, and with the page wholly out of view to the right x becomes
    // -8.
    const struct {
        CALayoutPoint origin;
        double x;
        double y;
    } cases[] = {
        {{page.Left + 2150, page.Top + 1}, 22, 20},  // inside: at least 20, rounded up
        {{page.Right + 5000, page.Top}, static_cast<double>((page.Right + 5000 - page.Left + 99) / 100), 20},  // right of the page
        {{page.Left - 50000, page.Top}, -8, 20},     // wholly left of the page: before it
    };
    for (const auto& c : cases) {
        sheet.origin = c.origin;
        // Starting from -1, a value no case expects, shows whether the handler wrote at all. The
        // last check below relies on this: outside the figure mode x must still be -1.
        double x = -1;
        double y = -1;
        const plat::Variant point[] = {RealRef(y), RealRef(x)};
        ASSERT_TRUE(control.FireNamedEvent(u"QueryPastePoint", point));
        EXPECT_EQ(x, c.x) << c.origin.X;
        EXPECT_EQ(y, c.y) << c.origin.Y;
        EXPECT_EQ(frames->GetFigureManager()->GetPastePosition().x, static_cast<int32_t>(c.x));
    }
    // Outside the figure mode nothing is written.
    ASSERT_EQ(document.control.SetFunctionMode(1), 1);
    double x = -1;
    double y = -1;
    const plat::Variant point[] = {RealRef(y), RealRef(x)};
    ASSERT_TRUE(control.FireNamedEvent(u"QueryPastePoint", point));
    EXPECT_EQ(x, -1);
}

TEST_F(FigureEditorTest, ViewSyncKeepsTheOriginWhereTheSheetShowsThePage) {
    StackedSheet sheet;
    controller->SetViewSite(&sheet);
    CDrawingControl& control = Started();
    CALayoutRect page;
    ASSERT_TRUE(editor->GetLayerRect(0, page));
    // The sheet scrolled 300 units right and 500 down: the page's corner moved up and left.
    sheet.origin = {page.Left + 300, page.Top + 500};
    control.ClearPuts();
    EXPECT_EQ(editor->SyncViewToPane(), 1);
    // With the origin 300 and 500 units into the page, its corner lies at -30,-50 in client
    // pixels. The control gets -29,-49 because it counts from 1; the figure manager keeps -30.
    // Comparing the whole list shows that a plain scroll sends just these two values.
    const std::vector<plat::objects::DrawingPut> origin{{u"ViewPositionX", -30 + 1}, {u"ViewPositionY", -50 + 1}};
    EXPECT_EQ(std::vector(control.Puts().begin(), control.Puts().end()), origin);
    EXPECT_EQ(frames->GetFigureManager()->GetViewOrigin().x, -30);
    static_cast<void>(editor->Disconnect());
    // Without a connected control there is nothing to place, and the call answers 0.
    EXPECT_EQ(editor->SyncViewToPane(), 0);
}

// Changing the order in the control renumbers its figures. The entries must take over the new
// numbers while each keeps its own figure and frame, and the frame must change between the layers
// in front of and behind the text.
TEST_F(FigureEditorTest, FiguresMovedToTheFrontOrBackKeepTheirEntriesAndFrames) {
    CDrawingControl& control = Started();
    for (const int32_t at : {100, 600, 1100}) ASSERT_GE(control.DrawFigure(3, InColumn(at)), 0);
    CFigureManager* figures = frames->GetFigureManager();
    // The entry and frame of each figure by the order it was drawn in.
    std::vector<int32_t> entries;
    // Entry indexes are collected once, while the numbers still equal the drawing order. They stay
    // the fixed reference of the test; only the number stored in an entry changes.
    for (int32_t number = 0; number < 3; ++number) entries.push_back(figures->FindFigureByNumber(number));
    const auto numberOf = [&](size_t drawn) { return figures->GetFigureEntry(entries[drawn])->number; };
    // Each entry's number names its own figure in the memory: measured there, the same rectangle.
    const auto entriesMatchMemory = [&] {
        for (size_t drawn = 0; drawn < entries.size(); ++drawn) {
            FrameRect rect;
            int32_t index = -1;
            if (figures->GetFigureRect(numberOf(drawn), rect, index) < 0 || index != entries[drawn]) return false;
        }
        return true;
    };

    const int32_t first[] = {0};
    control.SelectFigures(first);
    // Kind 3 brings the figure to the front: the first of three goes from number 0 to 2, and the
    // two behind it move down to 0 and 1. Kind 13 below is the way back.
    ASSERT_TRUE(control.ChangeSelectionOrder(3));
    EXPECT_EQ(numberOf(0), 2);
    EXPECT_EQ(numberOf(1), 0);
    EXPECT_EQ(numberOf(2), 1);
    EXPECT_TRUE(entriesMatchMemory());
    EXPECT_TRUE(editor->GetFigureIndexes().empty());
    const int32_t frame = frames->FindFigureFrame(entries[0]);
    EXPECT_NE(frames->IsFrontLayer(frame), 0);

    // Back to the back: the first drawn figure is number 0 again, its frame behind the text.
    const int32_t last[] = {2};
    control.SelectFigures(last);
    ASSERT_TRUE(control.ChangeSelectionOrder(13));
    EXPECT_EQ(numberOf(0), 0);
    EXPECT_EQ(numberOf(1), 1);
    EXPECT_EQ(numberOf(2), 2);
    EXPECT_TRUE(entriesMatchMemory());
    EXPECT_EQ(frames->IsFrontLayer(frame), 0);

    // A kind the entries could not follow is refused before the control makes it.
    int16_t cancel = 0;
    plat::Variant flag{static_cast<uint16_t>(plat::VT_BYREF | plat::VT_BOOL), 0, {}, {}};
    flag.shortRef = &cancel;
    // The event is fired directly, so the control itself changes nothing; only the editor's answer
    // is tested. Kind 5 must set the cancel flag and leave no figure indexes behind for an after
    // event to work on.
    const plat::Variant step[] = {flag, Short(5), plat::Variant{plat::VT_DISPATCH, 0, {}, control.FiguresObject(first)}};
    ASSERT_TRUE(control.FireNamedEvent(u"BeforeChangeFigureIndex", step));
    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(editor->GetFigureIndexes().empty());
}

// A step forward or back moves the figures one place in the page: the entries follow the
// control's memory, the frames stack in the figures' order, and one undo puts both back.
TEST_F(FigureEditorTest, FiguresSteppedForwardOrBackAreFollowedAndUndone) {
    CDrawingControl& control = Started();
    for (const int32_t at : {100, 600, 1100, 1600}) ASSERT_GE(control.DrawFigure(3, InColumn(at)), 0);
    CFigureManager* figures = frames->GetFigureManager();
    std::vector<int32_t> entries;
    for (int32_t number = 0; number < 4; ++number) entries.push_back(figures->FindFigureByNumber(number));
    // The figures drawn, by the page order they stand in now; and so their frames' stacking.
    const auto order = [&] {
        // Turns entry numbers into a list by position: drawn[number] is the figure that stands
        // there. If figure 3 has number 1, slot 1 holds 3. The numbers have to be a permutation of
        // 0 to 3, since they serve as indexes.
        std::vector<int32_t> drawn(entries.size());
        for (size_t d = 0; d < entries.size(); ++d) drawn[static_cast<size_t>(figures->GetFigureEntry(entries[d])->number)] = static_cast<int32_t>(d);
        return drawn;
    };
    const auto stacking = [&] {
        // Sorts the figures by the z-order of their frames, lowest first, and keeps only the
        // drawing index. The result has the form that order returns, so both can be compared with
        // the same expected list.
        std::vector<std::pair<int32_t, int32_t>> z;
        for (size_t d = 0; d < entries.size(); ++d) z.emplace_back(frames->GetFrameZOrder(frames->FindFigureFrame(entries[d])), static_cast<int32_t>(d));
        std::sort(z.begin(), z.end());
        std::vector<int32_t> drawn;
        for (const auto& [zorder, d] : z) drawn.push_back(d);
        return drawn;
    };
    const auto entriesMatchMemory = [&] {
        for (size_t d = 0; d < entries.size(); ++d) {
            FrameRect rect;
            int32_t index = -1;
            if (figures->GetFigureRect(figures->GetFigureEntry(entries[d])->number, rect, index) < 0 || index != entries[d]) return false;
        }
        return true;
    };
    // Each row starts from 0, 1, 2, 3, because the undo at the end of the loop restores it.
    // Stepping 1 and 2 forward lets figure 3 pass below both, giving 0, 3, 1, 2; stepping them
    // back lets figure 0 pass above, giving 1, 2, 0, 3. The selected figures keep their order to
    // each other.
    const struct {
        std::vector<int32_t> selected;
        int16_t kind;
        std::vector<int32_t> after;
    } cases[] = {
        {{1, 2}, 1, {0, 3, 1, 2}},   // two figures one step forward
        {{1, 2}, 11, {1, 2, 0, 3}},  // and one step back
        {{3}, 1, {0, 1, 2, 3}},      // the front figure stays in front
    };
    for (const auto& c : cases) {
        const std::vector<int32_t> before = order();
        control.SelectFigures(c.selected);
        ASSERT_TRUE(control.ChangeSelectionOrder(c.kind)) << c.kind;
        EXPECT_EQ(order(), c.after) << c.kind;
        EXPECT_TRUE(entriesMatchMemory()) << c.kind;
        EXPECT_EQ(stacking(), c.after) << c.kind;
        EXPECT_TRUE(editor->GetFigureIndexes().empty());
        // A single undo must bring back numbers and stacking together. For the third row, whose
        // order did not change, it must also succeed and leave the order as it was.
        ASSERT_EQ(document.control.GetUndoJournal()->Undo(), 1) << c.kind;
        EXPECT_EQ(order(), before) << c.kind;
        EXPECT_EQ(stacking(), before) << c.kind;
    }
}

// Alt reverses the sheet's grid switch: the point snaps when exactly one of the two is on. In the
// other two rows the values must come back as they went in.
TEST_F(FigureEditorTest, SnapPointFollowsTheGridAndAlt) {
    StackedSheet sheet;
    controller->SetViewSite(&sheet);
    CDrawingControl& control = Started();
    const struct {
        bool snap;
        bool alt;
        double x;
    } cases[] = {{true, false, 50}, {true, true, 47}, {false, false, 47}, {false, true, 50}};
    for (const auto& c : cases) {
        sheet.snap = c.snap;
        plat::win::SetModifierKeys(c.alt ? 4 : 0);
        // 47 and 52 pixels are 470 and 520 units. Both round to 500 on the sheet's grid and return
        // as 50, so one expected x also tells which y to expect.
        double x = 47;
        double y = 52;
        const plat::Variant point[] = {RealRef(y), RealRef(x)};
        ASSERT_TRUE(control.FireNamedEvent(u"QuerySnapPoint", point));
        EXPECT_EQ(x, c.x) << c.snap << c.alt;
        EXPECT_EQ(y, c.x == 50 ? 50 : 52) << c.snap << c.alt;
    }
    // The modifier state is set through a free function and not held by the fixture, so it has to
    // be put back or it would reach the tests that run later.
    plat::win::SetModifierKeys(0);
}

// A before event checks that the figures concerned have placed frames and remembers their indexes,
// or cancels. The matching after event uses those indexes and empties them. The test fires such
// pairs directly and watches the indexes appear and go.
TEST_F(FigureEditorTest, UngroupAndChangeFollowTheFramesCheck) {
    CDrawingControl& control = Started();
    ASSERT_EQ(control.DrawFigure(3, InColumn(100)), 0);
    ASSERT_EQ(FigureFrames(), 1);
    // A figure without a frame (number 5) cannot be ungrouped: cancelled with a beep.
    int16_t cancel = 0;
    plat::Variant flag{static_cast<uint16_t>(plat::VT_BYREF | plat::VT_BOOL), 0, {}, {}};
    flag.shortRef = &cancel;
    const plat::Variant missing[] = {flag, Short(5)};
    ASSERT_TRUE(control.FireNamedEvent(u"BeforeUngroupFigure", missing));
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(sink.beeps, 1);
    EXPECT_TRUE(editor->GetFigureIndexes().empty());
    // Figure 1 is placed: the ungroup may go on; a count of 1 then ungroups nothing.
    cancel = 0;
    // The event counts figures from 1, so this names the figure drawn first, which the page holds
    // as number 0.
    const plat::Variant placed[] = {flag, Short(1)};
    ASSERT_TRUE(control.FireNamedEvent(u"BeforeUngroupFigure", placed));
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(editor->GetFigureIndexes().size(), 1U);
    const plat::Variant one[] = {Short(1), Short(1)};
    ASSERT_TRUE(control.FireNamedEvent(u"AfterUngroupFigure", one));
    EXPECT_TRUE(editor->GetFigureIndexes().empty());
    EXPECT_EQ(FigureFrames(), 1);

    // A change of the placed figure is allowed and its frame follows it.
    cancel = 0;
    const int32_t first[] = {0};
    const plat::Variant change[] = {flag, plat::Variant{plat::VT_DISPATCH, 0, {}, control.FiguresObject(first)}};
    ASSERT_TRUE(control.FireNamedEvent(u"BeforeChangeFigure", change));
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(editor->GetFigureIndexes().size(), 1U);
    const plat::Variant changed[] = {Short(1)};
    ASSERT_TRUE(control.FireNamedEvent(u"AfterChangeFigure", changed));
    EXPECT_TRUE(editor->GetFigureIndexes().empty());
    EXPECT_EQ(FigureFrames(), 1);
    // Still the one beep of the refused ungroup: the allowed ungroup and the change passed without
    // any.
    EXPECT_EQ(sink.beeps, 1);
}

// A drawing control whose in-place active object translates the Delete key and nothing else.
class KeyTranslatingControl final : public plat::IDispatch, public plat::IOleInPlaceActiveObject {
public:
    static constexpr plat::CLSID kClsid{0x4B454C54, 0x00FE, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07}};

    // IUnknown is answered through IDispatch, so asking for it gives the same pointer each time,
    // as COM requires for identity. The casts matter because the class has two interface bases,
    // whose pointers differ. An unknown interface sets the result to null and takes no reference.
    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        if (iid == plat::IID_IUnknown || iid == plat::IID_IDispatch) {
            *out = static_cast<plat::IDispatch*>(this);
        } else if (iid == plat::IID_IOleInPlaceActiveObject) {
            *out = static_cast<plat::IOleInPlaceActiveObject*>(this);
        } else {
            *out = nullptr;
            return plat::E_NOINTERFACE;
        }
        AddRef();
        return plat::S_OK;
    }
    uint32_t AddRef() override { return ++references_; }
    // The count is kept in a local because the member is gone once the object has deleted itself.
    uint32_t Release() override {
        const uint32_t left = --references_;
        if (left == 0) delete this;
        return left;
    }
    plat::HRESULT GetTypeInfoCount(uint32_t* count) override {
        *count = 0;
        return plat::S_OK;
    }
    plat::HRESULT GetTypeInfo(uint32_t, uint32_t, plat::ITypeInfo**) override { return plat::E_NOTIMPL; }
    // The control knows no names, and every id is set to DISPID_UNKNOWN. Starting the editor on it
    // must therefore succeed without any member or event being found.
    plat::HRESULT GetIDsOfNames(std::span<const char16_t* const>, uint32_t, std::span<int32_t> ids) override {
        for (int32_t& id : ids) id = plat::DISPID_UNKNOWN;
        return plat::DISP_E_UNKNOWNNAME;
    }
    plat::HRESULT Invoke(int32_t, uint32_t, uint16_t, std::span<const plat::Variant>, plat::Variant*) override {
        return plat::DISP_E_MEMBERNOTFOUND;
    }
    plat::HRESULT GetWindow(plat::OleWindow* out) override {
        *out = 0;
        return plat::E_FAIL;
    }
    plat::HRESULT ContextSensitiveHelp(bool) override { return plat::E_NOTIMPL; }
    // S_OK means the key was used up here; S_FALSE leaves it to the caller. A Delete key-down
    // gives the first and everything else the second, which is the difference the key test looks
    // for.
    plat::HRESULT TranslateAccelerator(const plat::OleMessage* message) override {
        return message->message == plat::win::WM_KEYDOWN && message->wParam == plat::win::VK_DELETE ? plat::S_OK
                                                                                                     : plat::S_FALSE;
    }
    plat::HRESULT OnFrameWindowActivate(bool) override { return plat::S_OK; }
    plat::HRESULT OnDocWindowActivate(bool) override { return plat::S_OK; }
    plat::HRESULT ResizeBorder(const plat::gfx::Rect*, plat::IOleInPlaceUIWindow*, bool) override { return plat::S_OK; }
    plat::HRESULT EnableModeless(bool) override { return plat::S_OK; }

private:
    // Private, so that the object can end only through Release.
    ~KeyTranslatingControl() = default;
    // Begins at 1 for the code that creates the object; CreateInstance gives this reference back.
    uint32_t references_ = 1;
};

// Hands out KeyTranslatingControl objects. The factory is a static object in the test, so its
// AddRef and Release return fixed numbers and do not govern its lifetime.
class KeyTranslatingFactory final : public plat::IClassFactory {
public:
    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        *out = iid == plat::IID_IUnknown || iid == plat::IID_IClassFactory ? this : nullptr;
        if (*out == nullptr) return plat::E_NOINTERFACE;
        AddRef();
        return plat::S_OK;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    // The new object starts with one reference, and QueryInterface adds the caller's if it
    // succeeds. Releasing the first one then leaves a single reference with the caller, or deletes
    // the object when the interface was not available.
    plat::HRESULT CreateInstance(plat::IUnknown*, const plat::IID& iid, void** out) override {
        auto* control = new KeyTranslatingControl;
        const plat::HRESULT hr = control->QueryInterface(iid, out);
        control->Release();
        return hr;
    }
    plat::HRESULT LockServer(bool) override { return plat::S_OK; }
};

// Goes through the three states of the key path: no control, a control without an active object,
// and one whose active object picks its keys. A key counts as handled only in the last state, and
// only if the active object takes it.
TEST_F(FigureEditorTest, KeysGoToTheDrawingControlsActiveObjectFirst) {
    const plat::OleMessage deleteKey{0, plat::win::WM_KEYDOWN, plat::win::VK_DELETE, 0};
    const plat::OleMessage letterKey{0, plat::win::WM_KEYDOWN, 'A', 0};
    EXPECT_FALSE(controller->TranslateDrawingKey(deleteKey)) << "no drawing control";
    static_cast<void>(Started());
    EXPECT_FALSE(controller->TranslateDrawingKey(deleteKey)) << "the stand-in control has no active object";
    static_cast<void>(editor->Disconnect());

    // Static, so that the pointer given to the registry stays valid for as long as the class is
    // registered.
    static KeyTranslatingFactory factory;
    // Takes over the program name under which the editor looks for its control, so that the next
    // Start creates the key-translating one. The earlier control was disconnected first, and the
    // class is removed again at the end of the test.
    ASSERT_EQ(plat::TheClassRegistry().RegisterClass(KeyTranslatingControl::kClsid, u"VL.DrawingCtrl.1", &factory),
              plat::S_OK);
    ASSERT_EQ(editor->Start(top.GetHandle(), plat::gfx::Rect{0, 0, 399, 299}), 1);
    EXPECT_TRUE(controller->TranslateDrawingKey(deleteKey));
    EXPECT_FALSE(controller->TranslateDrawingKey(letterKey)) << "a key it leaves alone goes on";
    static_cast<void>(editor->Disconnect());
    static_cast<void>(plat::TheClassRegistry().UnregisterClass(KeyTranslatingControl::kClsid));
}

}  // namespace
}  // namespace vlk::testing
