// The print-image sheet's clicks: the right button goes to the control window in its client
// coordinates (not from an inactive pane while the caret may not jump or a macro records); the
// gaps between papers are hot spots with their cursor, and a click there shows or hides the
// margin area with the view kept on its paper; the tile's reading memo brings a rebuilt sheet
// back to where the old one stood.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "control/core/shell/control_message_handlers.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/margin_hot_spot.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/win/cursors.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace win = plat::win;
using plat::gfx::Point;

constexpr uintptr_t kRightButtonKey = 0x0002;

// The mouse messages that reach the control window, with their points.
class RecordingHandlers final : public IControlMessageHandlers {
public:
    struct Seen {
        uint32_t message;
        uintptr_t keys;
        Point point;
        bool operator==(const Seen&) const = default;
    };
    bool OnCommand(uint32_t /*command*/) override { return false; }
    bool OnMessage(const win::Message& message, intptr_t& result) override {
        result = 0;
        if (message.message < win::WM_RBUTTONDOWN || message.message > win::WM_RBUTTONDBLCLK) return false;
        seen.push_back({message.message, message.wParam, win::UnpackPointParam(message.lParam)});
        return true;
    }
    std::vector<Seen> seen;
};

class VireSheetClicksTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        SetSampleParagraphs(70);
        ASSERT_EQ(Layout().ResetLayout(0), 1);
        ASSERT_EQ(Layout().LayoutAll(), 1);
        ASSERT_GE(Layout().GetPaperCount(), 4);
        ASSERT_EQ(Control().GetFunctionMode(), 1);
    }
    CVireSheet& Sheet() { return *dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()); }
    CALayoutRect PaperRect(int32_t paper) {
        CALayoutRect rect;
        CALayoutPoint offset;
        EXPECT_TRUE(Sheet().GetPageArrangement()->GetPaperRect(paper, rect, offset)) << paper;
        return rect;
    }
    // Scrolls the sheet so that the logical point lies at the client's top-left corner.
    void ScrollToLogical(Point logical) {
        Point device;
        ASSERT_EQ(Sheet().LogicalToDevicePoint(logical, device), 1);
        const Point origin = Sheet().GetOrigin();
        Sheet().ScrollToSynced(device.x + origin.x, device.y + origin.y, 0, 1);
    }
    Point ClientOf(Point logical) {
        Point device;
        EXPECT_EQ(Sheet().LogicalToDevicePoint(logical, device), 1);
        return device;
    }
    Point LogicalOf(Point client) {
        Point logical;
        EXPECT_EQ(Sheet().DeviceToLogicalPoint(client, logical), 1);
        return logical;
    }
    // The client point in the gap above `paper`, across the paper at `across` (logical units
    // from the paper's left edge).
    Point GapAbove(int32_t paper, int32_t across) {
        const CALayoutRect above = PaperRect(paper - 1);
        const CALayoutRect below = PaperRect(paper);
        ScrollToLogical({0, above.Bottom - 2000});
        return ClientOf({below.Left + across, (above.Bottom + below.Top) / 2});
    }
    uint32_t CursorAt(Point point) {
        static_cast<void>(win::SendMessage(Sheet().GetHandle(), win::WM_MOUSEMOVE, 0, win::PackPointParam(point)));
        return win::CursorId(win::GetCursor());
    }
};

TEST_F(VireSheetClicksTest, TheRightButtonReachesTheControlWindowUnlessItsPaneMayNotBeEntered) {
    auto recorder = std::make_unique<RecordingHandlers>();
    RecordingHandlers& handlers = *recorder;
    Control().SetMessageHandlers(std::move(recorder));
    CTileChild* other = Manager().CreateTile(&FirstTile(), {0, 200, 600, 400});
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(Manager().GetActiveTile(), &FirstTile());
    auto* otherSheet = dynamic_cast<CVireSheet*>(other->GetActiveSheet());
    ASSERT_NE(otherSheet, nullptr);

    const Point at{50, 60};
    const auto inControl = [&](const CTileSheet& sheet) {
        return *win::ScreenToClient(Window(), *win::ClientToScreen(sheet.GetHandle(), at));
    };
    struct Case {
        CTileSheet* sheet;
        bool forbidJump;
        bool recording;
        bool reaches;
    };
    const Case cases[] = {
        {&Sheet(), true, true, true},     // the active pane always
        {otherSheet, false, false, true},  // another pane while the caret may go there
        {otherSheet, true, false, false},
        {otherSheet, false, true, false},
    };
    for (const Case& c : cases) {
        Manager().SetForbidJump(c.forbidJump);
        Control().SetMacroRecording(c.recording);
        for (const uint32_t message : {win::WM_RBUTTONDOWN, win::WM_RBUTTONUP, win::WM_RBUTTONDBLCLK}) {
            handlers.seen.clear();
            static_cast<void>(win::SendMessage(c.sheet->GetHandle(), message, kRightButtonKey | win::MK_SHIFT,
                                               win::PackPointParam(at)));
            const std::vector<RecordingHandlers::Seen> expected =
                c.reaches ? std::vector<RecordingHandlers::Seen>{{message, kRightButtonKey | win::MK_SHIFT, inControl(*c.sheet)}}
                          : std::vector<RecordingHandlers::Seen>{};
            EXPECT_EQ(handlers.seen, expected) << message << " forbid " << c.forbidJump << " recording " << c.recording;
        }
    }
    Control().SetMacroRecording(false);
    Manager().SetForbidJump(false);
    Control().SetMessageHandlers(nullptr);
}

TEST_F(VireSheetClicksTest, AGapBetweenPapersIsAHotSpotOnlyAcrossThePaperAfterIt) {
    const Point inGap = GapAbove(2, 3000);
    const Point besideGap = {ClientOf({PaperRect(2).Left - 300, 0}).x, inGap.y};
    const Point onPaper = ClientOf({PaperRect(2).Left + 3000, PaperRect(2).Top + 3000});
    ASSERT_GE(inGap.y, 0);
    const uint32_t kept = Sheet().GetPageArrangement()->GetParams().keptSides;
    const uint32_t hotCursor = kMarginHotSpotCursor + 2 + (kept == kKeepAll ? 1 : 0);

    EXPECT_EQ(HitMarginHotSpot(Sheet(), inGap), 2);
    EXPECT_EQ(CursorAt(inGap), hotCursor);
    EXPECT_EQ(HitMarginHotSpot(Sheet(), besideGap), std::nullopt);
    EXPECT_EQ(CursorAt(besideGap), win::IDC_ARROW);
    EXPECT_EQ(HitMarginHotSpot(Sheet(), onPaper), std::nullopt);

    // Two papers side by side, another function mode or the draft view offer no switch.
    CViewSettings& settings = *Sheet().GetViewSettings();
    settings.SetMultiPageNumber(2, kTargetCurrent);
    EXPECT_EQ(HitMarginHotSpot(Sheet(), inGap), std::nullopt);
    EXPECT_EQ(CursorAt(inGap), win::IDC_ARROW);
    settings.SetMultiPageNumber(1, kTargetCurrent);
    ASSERT_EQ(HitMarginHotSpot(Sheet(), inGap), 2);
    ASSERT_NE(Control().SetFunctionMode(5), 0);
    EXPECT_FALSE(MarginSwitchAllowed(Sheet()));
    ASSERT_NE(Control().SetFunctionMode(1), 0);
    settings.SetScreenType(kScreenDraft);
    EXPECT_FALSE(MarginSwitchAllowed(Sheet()));
    settings.SetScreenType(kScreenImage);
    EXPECT_TRUE(MarginSwitchAllowed(Sheet()));
}

TEST_F(VireSheetClicksTest, AClickInTheGapAfterTheThirdPaperTurnsTheMarginsOverAndStaysOnIt) {
    const bool shownBefore = Sheet().GetViewSettings()->IsMarginAreaShown(kTargetCurrent);
    const Point inGap = GapAbove(3, 3000);
    // How far down the third paper's body the view starts, per cent of its height.
    const auto percentDownBody = [&] {
        CALayoutRect body;
        EXPECT_TRUE(Sheet().GetPaperBodyRect(2, body));
        return (int64_t{LogicalOf({0, 0}).y} - body.Top) * 100 / (body.Bottom - body.Top);
    };
    const int64_t before = percentDownBody();
    ASSERT_GT(before, 50);

    static_cast<void>(win::SendMessage(Sheet().GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam(inGap)));
    static_cast<void>(win::SendMessage(Sheet().GetHandle(), win::WM_LBUTTONUP, 0, win::PackPointParam(inGap)));

    EXPECT_NE(Sheet().GetViewSettings()->IsMarginAreaShown(kTargetCurrent), shownBefore);
    EXPECT_EQ(FirstTile().GetReadingMemo().page, Layout().PaperToPage(2));
    EXPECT_NEAR(percentDownBody(), before, 2);
    // A click on a paper switches nothing.
    const Point onPaper = ClientOf({PaperRect(2).Left + 3000, PaperRect(2).Top + 3000});
    static_cast<void>(win::SendMessage(Sheet().GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam(onPaper)));
    EXPECT_NE(Sheet().GetViewSettings()->IsMarginAreaShown(kTargetCurrent), shownBefore);
}

TEST_F(VireSheetClicksTest, ARebuiltSheetComesBackToWhereTheOldOneWasReading) {
    const CALayoutRect third = PaperRect(2);
    ScrollToLogical({third.Left + 5000, third.Top + (third.Bottom - third.Top) / 2});
    const Point before = LogicalOf({0, 0});
    FirstTile().RebuildPanes(0);
    EXPECT_EQ(FirstTile().GetReadingMemo().page, Layout().PaperToPage(2));
    const Point after = LogicalOf({0, 0});
    EXPECT_NEAR(after.y, before.y, (third.Bottom - third.Top) / 50);
    EXPECT_NEAR(after.x, before.x, third.Width() / 50);

    // Going over to the draft view leaves the memo to the draft sheet: the page is not written.
    FirstTile().GetReadingMemo() = TileReadingMemo{};
    const std::unique_ptr<CTilePacket> draft = FirstTile().GetPacket().Clone();
    ASSERT_NE(draft, nullptr);
    static_cast<CVireViewPacket&>(*draft).GetViewSettings()->SetScreenType(kScreenDraft);
    FirstTile().ApplyViewPacket(*draft);
    EXPECT_EQ(FirstTile().GetReadingMemo().page, 0);
}

}  // namespace
}  // namespace vlk
