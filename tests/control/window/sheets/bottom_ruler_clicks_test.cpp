// Clicks on a tile's bottom ruler: its cells are the tile's elements laid out after the menu
// buttons; the left cells, the zoom name and element 29 ask the host for their shortcut menus,
// the message slots 28 to 34 report their number from 1, and the ruler names the zoom.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/ruler_zoom_name.h"
#include "control/window/sheets/tile_bottom_ruler.h"
#include "control/window/tiles/pane_manager.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace win = plat::win;
using plat::gfx::Point;
using plat::gfx::Rect;

constexpr uint32_t kRulerButtons = 0x400000;

// The menu requests and slot clicks as the event's name and integer values.
class RecordingSink final : public IControlEventSink {
public:
    // Only two event kinds pass the filter, so other events the control fires can't disturb the
    // exact comparisons below. The name and its values are joined with commas: kind 22 at screen
    // point (5, 7) is kept as the event's name followed by ",22,5,7".
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        if (event.dispid != event_id::kShortcutMenuRequired && event.dispid != event_id::kMessageSlotClicked) return;
        std::u16string line(event.name);
        for (const kelto::CMacroValue& value : values) line += u"," + Digits(value.ToLong());
        fired.push_back(line);
    }
    static std::u16string Digits(int32_t n) {
        // to_string yields only ASCII digits and a minus sign, so copying char by char into
        // char16_t gives the right text.
        const std::string text = std::to_string(n);
        return {text.begin(), text.end()};
    }
    std::vector<std::u16string> fired;
};

class BottomRulerClicksTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        auto* packet = dynamic_cast<CVireViewPacket*>(&FirstTile().GetPacket());
        ASSERT_NE(packet, nullptr);
        // The flags are set on a clone that then goes through ApplyViewPacket, instead of being
        // written into the packet the tile is using. The ruler pane is looked up only after that
        // call.
        const std::unique_ptr<CTilePacket> changed = packet->Clone();
        ASSERT_NE(changed, nullptr);
        static_cast<CVireViewPacket&>(*changed).GetViewSettings()->Current().markFlags |=
            kMarkVScrollBar | kMarkHScrollBar | kRulerButtons;
        FirstTile().ApplyViewPacket(*changed);
        ruler_ = dynamic_cast<CTileBottomRuler*>(FirstTile().GetPane(kPaneBottomRuler));
        ASSERT_NE(ruler_, nullptr);
        // Left cells 20 and 25, the zoom name, the message slots 28 to 34 and a cell 35 after them.
        const std::vector<std::pair<int32_t, int32_t>> cells = {
            {20, 30}, {25, 30}, {26, 40}, {28, 20}, {29, 20}, {30, 20}, {31, 20}, {32, 20}, {33, 20}, {34, 20}, {35, 20}};
        // Inserting at the current element count appends, so the list order is the order from left
        // to right: element 20 starts at 31 and is 30 wide, which puts element 25 at 61.
        for (const auto& [id, width] : cells) {
            FirstTile().AddElement(std::make_unique<CRulerElement>(id, width, 0, FirstTile().GetElementFont()),
                                   FirstTile().GetElementCount());
        }
        // Attached last, so events fired during the setup are not recorded.
        Control().SetEventSink(&sink_);
    }
    void TearDown() override {
        // The control holds a plain pointer to a member of this fixture, so it is detached before
        // the base class takes the window down.
        Control().SetEventSink(nullptr);
        PaneFixture::TearDown();
    }

    // The middle of element `id`'s cell.
    Point CellMiddle(int32_t id) const {
        const Rect cell = ruler_->ElementRect(id);
        // EXPECT rather than ASSERT, because a fatal assertion can't return from a function with a
        // value. An absent element is reported with its id and the test goes on.
        EXPECT_FALSE(cell.IsEmpty()) << id;
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
    Point ScreenCorner(int32_t id) const {
        const Rect cell = ruler_->ElementRect(id);
        return *win::ClientToScreen(ruler_->GetHandle(), {cell.left, cell.top});
    }
    std::vector<std::u16string> Click(Point point) {
        sink_.fired.clear();
        // SendMessage returns after the ruler has handled the press, so whatever it fired is
        // already in the sink. The button press alone is enough; no release is sent.
        static_cast<void>(win::SendMessage(ruler_->GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam(point)));
        return sink_.fired;
    }
    // Must build the same text as RecordingSink::Event: the name, the menu kind, then the screen x
    // and y.
    static std::u16string Menu(int32_t kind, Point screen) {
        return u"xvlShortcutMenuRequired," + RecordingSink::Digits(kind) + u"," + RecordingSink::Digits(screen.x) + u"," +
               RecordingSink::Digits(screen.y);
    }
    static std::u16string Slot(int32_t number) { return u"xvlMessageSlotClicked," + RecordingSink::Digits(number); }

    CTileBottomRuler* ruler_ = nullptr;
    RecordingSink sink_;
};

TEST_F(BottomRulerClicksTest, CellsAfterTheButtonsAskForTheirMenusAndSlotsReportTheirNumber) {
    // Two 16-pixel buttons overlapping by one pixel in the print-image view.
    EXPECT_EQ(ruler_->ElementAreaLeft(), 31);
    EXPECT_EQ(ruler_->ElementRect(20).left, 31);
    EXPECT_EQ(ruler_->ElementRect(25).left, 61);
    // No element 27 was added, and an unknown id gives an empty rectangle.
    EXPECT_TRUE(ruler_->ElementRect(27).IsEmpty());

    // hostCode is what HitTestElement returns for the cell, with 0 for none; fired lists the
    // expected events in their order.
    struct Case {
        int32_t id;
        int32_t hostCode;
        std::vector<std::u16string> fired;
    };
    // A slot's number is its id less 27, so 28 reports 1 and 34 reports 7. Element 29 fires its
    // menu request before its slot click. Element 31 has host code 0 and still reports slot 4, so
    // the slot click does not depend on that code.
    const Case cases[] = {
        {20, 31, {Menu(22, ScreenCorner(20))}},
        {25, 31, {Menu(22, ScreenCorner(20))}},  // the left cells answer together from the first one's corner
        {26, 32, {Menu(23, ScreenCorner(26))}},
        {28, 35, {Slot(1)}},
        {29, 36, {Menu(37, ScreenCorner(29)), Slot(2)}},
        {30, 37, {Slot(3)}},
        {31, 0, {Slot(4)}},
        {32, 34, {Slot(5)}},
        {33, 38, {Slot(6)}},
        {34, 33, {Slot(7)}},
        {35, 0, {}},
    };
    for (const Case& c : cases) {
        const Point point = CellMiddle(c.id);
        EXPECT_EQ(ruler_->HitTestElement(point), c.hostCode) << c.id;
        // This hit test returns the element id for each of these cells, including 20 and 35, which
        // are not message slots; Click shows which of them fire.
        EXPECT_EQ(ruler_->HitTestMessageSlot(point), c.id);
        EXPECT_EQ(Click(point), c.fired) << c.id;
    }

    // Left of the cells and past the last one nothing answers.
    const Rect last = ruler_->ElementRect(35);
    // x = 30 is the last pixel before the cells begin at 31, and a rectangle's right edge already
    // lies outside it.
    EXPECT_EQ(ruler_->HitTestMessageSlot({30, 5}), std::nullopt);
    EXPECT_EQ(ruler_->HitTestMessageSlot({last.right, 5}), std::nullopt);
    EXPECT_EQ(Click({last.right, 5}), std::vector<std::u16string>{});
}

TEST_F(BottomRulerClicksTest, TheMenuButtonsAskForTheirMenusFromAnInactiveTileToo) {
    CTileChild* other = Manager().CreateTile(&FirstTile(), {0, 200, 600, 400});
    ASSERT_NE(other, nullptr);
    // With the second tile active, the first tile's ruler has to bring its own tile back when a
    // button is pressed.
    static_cast<void>(Manager().ActivateTile(other->GetHandle()));
    const auto button = [&](int32_t id, int32_t left) {
        return win::CreateWindow({u"button", ruler_->GetHandle(), Rect{left, 0, left + 16, 16}, true, win::DefaultWindowProc, id});
    };
    const win::WindowHandle first = button(102, 0);
    const win::WindowHandle second = button(103, 15);
    // A button with an id that is neither 102 nor 103; pressing it must fire nothing, and neither
    // must the ruler's own handle.
    const win::WindowHandle stranger = button(100, 40);
    const auto corner = [](win::WindowHandle window) { return *win::ClientToScreen(window, {0, 0}); };

    sink_.fired.clear();
    ruler_->OnButtonPressed(first);
    // Checked right after the first press, which alone must have made the tile active again.
    EXPECT_EQ(Manager().GetActiveTile(), &FirstTile());
    ruler_->OnButtonPressed(second);
    ruler_->OnButtonPressed(stranger);
    ruler_->OnButtonPressed(ruler_->GetHandle());
    EXPECT_EQ(sink_.fired, (std::vector<std::u16string>{Menu(24, corner(first)), Menu(25, corner(second))}));
}

TEST_F(BottomRulerClicksTest, TheRulerNamesTheZoomCode) {
    struct Case {
        int32_t code;
        int32_t stringId;
        std::u16string_view text;
    };
    // Codes 0 and 2 share one name, and codes without a name give string id 0 and an empty text.
    // The ids don't run along with the codes: 100 gives 117, but 102 gives 137.
    const Case cases[] = {
        {102, 137, u"66%"}, {0, 133, u"任意倍率"}, {2, 133, u"任意倍率"}, {1, 127, u"印字幅"},
        {100, 117, u"25%"}, {109, 125, u"800%"},   {3, 0, u""},            {110, 0, u""},
    };
    auto* packet = dynamic_cast<CVireViewPacket*>(&FirstTile().GetPacket());
    for (const Case& c : cases) {
        // The code is written straight into the tile's packet and nothing is applied, so the ruler
        // has to read it anew on each call.
        packet->GetViewSettings()->SetZoomSpecial(c.code, kTargetCurrent);
        EXPECT_EQ(ruler_->GetZoomNameId(), c.stringId) << c.code;
        EXPECT_EQ(ZoomNameText(c.code), c.text) << c.code;
    }
}

}  // namespace
}  // namespace vlk
