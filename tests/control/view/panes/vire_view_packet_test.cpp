/*
 * Checks the packet that carries view settings to the pane layout. The settings decide an ordered
 * list of pane ids, a comparison of two packets tells whether that list has to be laid out again,
 * and CreatePane turns one id into a pane class and the sheet it serves, handing both to an
 * IPaneMaker. A packet may have no settings at all, and then shows the defaults. RecordingMaker
 * stands in for the window side, so no pane window is needed here.
 */
#include "control/view/panes/vire_view_packet.h"

#include <gtest/gtest.h>

#include <functional>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/pane_maker.h"

namespace vlk {
namespace {

// The packet keeps its own copy of the settings, so passing a temporary, as several tests do,
// leaves nothing dangling.
CVireViewPacket PacketWith(const CViewSettings& settings) {
    CVireViewPacket packet;
    packet.SetViewSettings(settings);
    return packet;
}

TEST(VireViewPacket, SettingsAndPacketWordAreMadeOnFirstUse) {
    CVireViewPacket packet;
    EXPECT_EQ(packet.GetViewSettings(), nullptr);
    EXPECT_EQ(packet.GetPacketWord(), nullptr);
    CViewSettings settings;
    settings.SetZoom(250, kTargetImage);
    packet.SetViewSettings(settings);
    const CViewSettings* made = packet.GetViewSettings();
    ASSERT_NE(made, nullptr);
    settings.SetZoom(50, kTargetImage);
    packet.SetViewSettings(settings);
    // The second call overwrites the settings object in place, so a pointer taken earlier stays
    // valid and shows the later values.
    EXPECT_EQ(packet.GetViewSettings(), made);
    // The scale is the zoom percentage times ten: zoom 50 gives 500 in both directions, and the
    // default gives 1000.
    EXPECT_EQ(packet.GetZoomScale(), std::make_pair(500, 500));
    packet.SetPacketWord(7);
    EXPECT_EQ(*packet.GetPacketWord(), 7);
}

TEST(VireViewPacket, CloneAndAssignCopyTheSettings) {
    CViewSettings settings;
    settings.SetScreenType(kScreenDraft);
    CVireViewPacket packet = PacketWith(settings);
    packet.SetPacketWord(3);
    std::unique_ptr<CTilePacket> clone = packet.Clone();
    ASSERT_NE(clone, nullptr);
    // Clone returns the base type; a cast to a reference throws std::bad_cast if the clone has
    // lost its derived class, so the test fails at this line.
    const auto& copy = dynamic_cast<const CVireViewPacket&>(*clone);
    ASSERT_NE(copy.GetViewSettings(), nullptr);
    // The clone owns separate settings. Sharing one object between the two packets would let a
    // change in one show in the other.
    EXPECT_NE(copy.GetViewSettings(), packet.GetViewSettings());
    EXPECT_EQ(copy.GetViewSettings()->GetScreenType(), kScreenDraft);
    EXPECT_EQ(*copy.GetPacketWord(), 3);

    // A packet without settings keeps those it has.
    CVireViewPacket target = PacketWith(CViewSettings());
    target.Assign(CVireViewPacket());
    ASSERT_NE(target.GetViewSettings(), nullptr);
    // Assigning a packet to itself must keep its settings readable; releasing the old object
    // before copying from it would break this.
    target.Assign(target);
    EXPECT_EQ(target.GetViewSettings()->GetScreenType(), kScreenImage);

    const CVireViewPacket stackCopy(packet);
    EXPECT_EQ(stackCopy.GetViewSettings()->GetScreenType(), kScreenDraft);
}

TEST(VireViewPacket, WithoutSettingsTheDefaultsAreShown) {
    const CVireViewPacket packet;
    // Two leftover ids prove that the list is replaced and not appended to.
    std::vector<int32_t> ids = {1, 2};
    EXPECT_EQ(packet.BuildPaneIdList(ids), 1);
    EXPECT_EQ(ids, (std::vector<int32_t>{404, 402, 400, 418, 403, 401}));
    EXPECT_EQ(packet.GetZoomScale(), std::make_pair(1000, 1000));
}

TEST(VireViewPacket, PaneIdsFollowTheSettings) {
    const struct {
        const char* name;
        std::function<void(CViewSettings&)> change;
        // The order is part of the expectation, since comparing vectors checks position as well as
        // content.
        std::vector<int32_t> ids;
    } cases[] = {
        {"image without rulers",
         [](CViewSettings& s) {
             s.SetVRuler(0, kTargetCurrent);
             // Together the two calls take 402, 418 and 401 out of the six default ids.
             s.SetHScrollBar(0, kTargetCurrent);
         },
         {404, 400, 403}},
        {"print view", [](CViewSettings& s) { s.SetScreenType(kScreenPrint); }, {404, 402, 400, 418, 403, 401}},
        {"plain draft",
         [](CViewSettings& s) {
             s.SetScreenType(kScreenDraft);
             // The draft block starts with 0x42 in this word; clearing it leaves the seven panes
             // without optional columns. Against the image view, 405 and 423 stand in place of
             // 404.
             s.Draft().draftFlags = 0;
         },
         {405, 423, 402, 400, 418, 403, 401}},
        {"draft with every column",
         [](CViewSettings& s) {
             s.SetScreenType(kScreenDraft);
             // Sets the five lowest flags at once. Without the vertical ruler five of the plain
             // draft's seven ids remain, and thirteen column ids join them, which makes eighteen.
             s.Draft().draftFlags = 0x1F;
             s.SetVRuler(0, kTargetDraft);
         },
         {405, 423, 416, 400, 410, 421, 408, 422, 407, 413, 406, 417, 411, 409, 412, 415, 403, 401}},
        {"draft auxiliary band",
         [](CViewSettings& s) {
             s.SetScreenType(kScreenDraft);
             s.Draft().draftFlags = 0x10;
             // With mode 1 the flag 0x10 adds 414 alone to the plain list. It stands where 403
             // was, which is gone because the vertical scroll bar is off.
             s.Draft().draftAuxMode = 1;
             s.SetVScrollBar(0, kTargetDraft);
         },
         {405, 423, 402, 400, 418, 414, 401}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CViewSettings settings;
        c.change(settings);
        std::vector<int32_t> ids;
        EXPECT_EQ(PacketWith(settings).BuildPaneIdList(ids), 1);
        EXPECT_EQ(ids, c.ids);
    }
}

// A relayout is needed when the set of panes can change, and not for colours or zoom. A change in
// a block that is not shown does not count either: the draft ruler in an image view gives 0.
TEST(VireViewPacket, OnlyPaneChangesNeedANewLayout) {
    const struct {
        const char* name;
        int32_t screenType;
        std::function<void(CViewSettings&)> change;
        int32_t needs;
        // Has a default so that rows may leave it out. The auxiliary mode matters only while its
        // column is shown, hence the same change is listed once with 0 and once with 1.
        int32_t auxColumnBefore = 0;
    } cases[] = {
        {"draft between-line colour", kScreenDraft, [](CViewSettings& s) { s.SetBetweenLineColor(0x123, kTargetDraft); }, 0},
        {"image zoom", kScreenImage, [](CViewSettings& s) { s.SetZoom(200, kTargetAll); }, 0},
        {"screen type", kScreenImage, [](CViewSettings& s) { s.SetScreenType(kScreenDraft); }, 1},
        {"scroll bar", kScreenImage, [](CViewSettings& s) { s.SetHScrollBar(0, kTargetCurrent); }, 1},
        {"image ruler", kScreenImage, [](CViewSettings& s) { s.SetHRuler(0, kTargetImage); }, 1},
        {"draft ruler in image view", kScreenImage, [](CViewSettings& s) { s.SetHRuler(0, kTargetDraft); }, 0},
        {"line numbers", kScreenDraft, [](CViewSettings& s) { s.Draft().SetDraftFlag(kDraftLineNumber, 1); }, 1},
        {"page divide line", kScreenDraft, [](CViewSettings& s) { s.Draft().SetDraftFlag(kDraftPageDivideLine, 1); }, 0},
        {"aux mode without column", kScreenDraft, [](CViewSettings& s) { s.Draft().draftAuxMode = 2; }, 0},
        {"aux mode with column", kScreenDraft, [](CViewSettings& s) { s.Draft().draftAuxMode = 2; }, 1, 1},
        {"aux column shown", kScreenDraft, [](CViewSettings& s) { s.Draft().SetDraftFlag(kDraftAuxColumn, 1); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CViewSettings before;
        before.SetScreenType(c.screenType);
        before.Draft().SetDraftFlag(kDraftAuxColumn, c.auxColumnBefore);
        // Copying before, auxiliary column included, leaves c.change as the sole difference
        // between the two packets.
        CViewSettings after(before);
        c.change(after);
        EXPECT_EQ(PacketWith(after).NeedsRelayout(PacketWith(before)), c.needs);
    }
    // A packet that gains or loses its settings is rebuilt.
    EXPECT_EQ(PacketWith(CViewSettings()).NeedsRelayout(CVireViewPacket()), 1);
    // Two packets without settings show the same defaults, so nothing has to be laid out.
    EXPECT_EQ(CVireViewPacket().NeedsRelayout(CVireViewPacket()), 0);
}

// Records what it is asked to make and answers a window creation's result.
class RecordingMaker final : public IPaneMaker {
public:
    int32_t MakePane(const PaneMaking& making, int32_t id, const plat::gfx::Rect& rect, CTileChild* tile,
                     const CTilePacket& packet) override {
        made.push_back({making, id});
        // CreatePane passes this value on, which is why the tests expect 1 from it.
        return 1;
    }
    struct Made {
        PaneMaking making;
        int32_t id;
    };
    std::vector<Made> made;
};

TEST(VireViewPacket, PanesAreMadeByClassWithTheSheetTheyServe) {
    const struct {
        int32_t screenType, id;
        PaneClass paneClass;
        // Empty for a pane that serves no sheet, such as the link box. The same id can have
        // different partners: kPaneHRuler serves the image sheet in an image view and the main
        // draft sheet in a draft view.
        std::optional<int32_t> partner;
    } cases[] = {
        {kScreenImage, kPaneHRuler, PaneClass::kHorizontalRulerGauge, kPaneImageSheet},
        {kScreenDraft, kPaneHRuler, PaneClass::kHorizontalRulerGauge, kPaneDraftMain},
        {kScreenDraft, kPaneRightRuler, PaneClass::kRightRuler, kPaneDraftMain},
        {kScreenDraft, kPaneFootnoteRightRuler, PaneClass::kRightRuler, kPaneDraftFootnote},
        {kScreenDraft, kPaneFootnoteLinePitch, PaneClass::kLinePitchColumn, kPaneDraftFootnote},
        {kScreenDraft, kPaneFootnoteSpace, PaneClass::kSpaceWindow, kPaneDraftMain},
        {kScreenDraft, kPaneFootnoteVRuler, PaneClass::kVerticalRulerGauge, kPaneDraftFootnote},
        {kScreenImage, kPaneLinkBox, PaneClass::kLinkBox, std::nullopt},
        {kScreenDraft, kPaneFootnoteSeparator, PaneClass::kFootnoteSeparator, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CViewSettings settings;
        settings.SetScreenType(c.screenType);
        RecordingMaker maker;
        EXPECT_EQ(PacketWith(settings).CreatePane(c.id, {0, 0, 10, 10}, maker), 1);
        ASSERT_EQ(maker.made.size(), 1u);
        EXPECT_EQ(maker.made[0].id, c.id);
        EXPECT_EQ(maker.made[0].making.paneClass, c.paneClass);
        EXPECT_EQ(maker.made[0].making.partnerId, c.partner);
    }
    RecordingMaker maker;
    // These ids make no pane: CreatePane returns 0 without calling the maker. The two enumerators
    // are converted because a braced list in a range-for needs elements of one type.
    for (int32_t id : {int32_t{kPaneAuxColumn}, int32_t{kPaneAuxBand}, 419, 420, 399, 425}) {
        EXPECT_EQ(CVireViewPacket().CreatePane(id, {0, 0, 10, 10}, maker), 0);
    }
    EXPECT_TRUE(maker.made.empty());
}

}  // namespace
}  // namespace vlk
