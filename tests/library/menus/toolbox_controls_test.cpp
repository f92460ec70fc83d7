// The toolbox controls kept in step through the control table: the screen-type and zoom buttons
// of each screen type, the display switches read only for commands that have controls, nothing
// done without the pane or before start-up is complete, the paragraph-style boxes refilled from
// the document's styles, and the hyperlink buttons grayed without a browse context.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "host/objects/windows_collection.h"
#include "library/menus/hyperlink_buttons.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_fill.h"
#include "library/menus/toolbox_input_style.h"
#include "library/menus/toolbox_screen.h"
#include "library/menus/toolbox_style_combo.h"
#include "library/server/kelto_lib.h"
#include "library/startup/start_flags.h"
#include "tests/library/menus/link_host_fixture.h"
#include "tests/library/menus/toolbox_fixture.h"

namespace klib::test {
namespace {

// Screen-type buttons 142 to 144 and the zoom buttons. The screen-type test binds them all, so a
// wrong button left pressed shows up in its comparison.
constexpr int32_t kScreenButtons[] = {142, 143, 144, 163, 164, 165, 166, 167, 563, 566, 565, 178, 179, 180, 181,
                                      182, 183, 184, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 580, 581,
                                      582, 583, 584, 585, 586, 569, 571, 572, 573, 574, 575, 576, 577, 578, 579};

class ToolboxControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolBars_ = new CFakeToolBars;
        kelto::RegisterGlobalObject(u"ToolBars", kelto::AdoptDispatch(toolBars_));
        kelto::RegisterGlobalObject(u"KeltoStatus", kelto::AdoptDispatch(new CFakeToolStatus));
        TheStartFlags().toolboxReady = true;
    }
    void TearDown() override {
        kelto::ClearProcedureLibraries();
        // Has to come before InitTBXCtrlTable: with the toolbars still registered, the table would
        // be filled from them again instead of emptied.
        kelto::ClearGlobalObjects();
        InitTBXCtrlTable();  // no toolbars: the table is emptied
        ResetStartFlags();
    }

    // One toolbar with a control for each id; the table is built from it.
    void BindControls(std::initializer_list<int32_t> ids) { BindControls(std::vector<int32_t>(ids)); }
    // Each call adds one more toolbar and rebuilds the table from all of them. An id bound twice
    // leaves only the newer control in controls_.
    void BindControls(const std::vector<int32_t>& ids) {
        CFakeToolControls& bar = toolBars_->AddBar();
        for (const int32_t id : ids) controls_[id] = &bar.Add(id);
        InitTBXCtrlTable();
    }

    // One object goes in under both names, so a test sets the screen type and the setups in one
    // place. The returned reference lasts as long as the registration.
    CFakePane& RegisterPane() {
        auto* pane = new CFakePane;
        const auto part = kelto::AdoptDispatch(pane);
        kelto::RegisterGlobalObject(u"Pane", part);
        kelto::RegisterGlobalObject(u"Panes", part);
        return *pane;
    }

    // The ids whose controls show 1.
    std::vector<int32_t> Pressed() const {
        // The map is walked in ascending id order, so expected lists must be ascending too, as in
        // {143, 168}.
        std::vector<int32_t> ids;
        for (const auto& [id, control] : controls_) {
            if (control->value == 1) ids.push_back(id);
        }
        return ids;
    }

    CFakeToolBars* toolBars_ = nullptr;
    std::map<int32_t, CFakeToolControl*> controls_;
};

TEST_F(ToolboxControlsTest, TheScreenTypeAndItsZoomButtonArePressedAndEveryOtherReleased) {
    struct Case {
        int32_t screenType;
        const char16_t* setup;
        int32_t zoom;
        std::vector<int32_t> pressed;
    };
    // The type picks one of 142, 143 and 144 and the zoom picks a button of that type's own group:
    // 100 in the image type presses 143 and 169. Draft zoom 75 has no button of its own, so only
    // 142 stays pressed, and type 4 presses none.
    const Case cases[] = {
        {2, u"image", 8, {143, 168}},  // special zoom 8 is the whole page, like 0
        {2, u"image", 0, {143, 168}},   {2, u"image", 3, {143, 180}},  {2, u"image", 100, {143, 169}},
        {2, u"image", 108, {143, 177}}, {1, u"draft", 67, {142, 164}}, {1, u"draft", 75, {142}},
        {3, u"print", 108, {144, 579}}, {3, u"print", 7, {144, 586}},  {3, u"print", 0, {144, 569}},
        {4, u"draft", 100, {}},
    };
    BindControls(std::vector<int32_t>(std::begin(kScreenButtons), std::end(kScreenButtons)));
    CFakePane& pane = RegisterPane();
    for (const Case& c : cases) {
        pane.screenType = c.screenType;
        // Zoom and special zoom get the same number, so the case holds whichever of the two is
        // read for that type.
        pane.Setup(c.setup).zoom = c.zoom;
        pane.Setup(c.setup).zoomSpecial = c.zoom;
        // Starting with everything pressed proves that the call releases the other buttons; from
        // -1, a button it skipped would go unnoticed.
        for (auto& [id, control] : controls_) control->value = 1;
        ChangeTBX_ScreenType();
        EXPECT_EQ(Pressed(), c.pressed) << "type " << c.screenType << " zoom " << c.zoom;
    }
}

TEST_F(ToolboxControlsTest, WithoutThePaneOrBeforeStartUpIsCompleteNothingChanges) {
    BindControls({142, 143, 168, 149});
    ChangeTBX_ScreenType();  // no pane, no panes
    ChangeTBX_ScreenMode();
    EXPECT_EQ(controls_[142]->value, -1);
    EXPECT_EQ(controls_[149]->value, -1);

    // The pane is there this time, so the start-up flag alone holds the change back; type 2 would
    // otherwise press 143.
    RegisterPane().screenType = 2;
    TheStartFlags().toolboxReady = false;
    ChangeTBX_ScreenType();
    EXPECT_EQ(controls_[143]->value, -1);
    EXPECT_EQ(controls_[168]->value, -1);
}

TEST_F(ToolboxControlsTest, DisplaySwitchesAreReadOnlyForCommandsWithControls) {
    // Only the grid button and the zoom button have controls: the pane's other members, which
    // the stand-in lacks, are never read.
    BindControls({149, 199});
    CFakePane& pane = RegisterPane();
    pane.Setup(u"image").displayGrid = true;
    pane.zoom = 0;
    kelto::RegisterGlobalObject(u"Window", kelto::AdoptDispatch(new CFakeWindowCount));
    ChangeTBX_ScreenMode();
    EXPECT_EQ(controls_[149]->value, -1);  // no document: nothing

    // The document was the one thing lacking, so the same call now goes through: the grid button
    // shows 1 and the zoom button 0.
    kelto::RegisterGlobalObject(u"Document", kelto::AdoptDispatch(new CFakeStyledDocument));
    ChangeTBX_ScreenMode();
    EXPECT_EQ(controls_[149]->value, 1);
    EXPECT_EQ(controls_[199]->value, 0);
}

TEST_F(ToolboxControlsTest, ParagraphStyleBoxesListTheStandardEntriesAndTheDocumentsStyles) {
    BindControls({209});
    auto* windows = new CFakeWindowCount;
    kelto::RegisterGlobalObject(u"Windows", kelto::AdoptDispatch(windows));
    auto* document = new CFakeStyledDocument;
    kelto::RegisterGlobalObject(u"Document", kelto::AdoptDispatch(document));
    // Gets the typed object back from its dispatch part; the cast holds because the document
    // creates this member as a CFakeStyleFormats.
    auto& styles = *static_cast<CFakeStyleFormats*>(document->styleFormats->GetOuterObject());
    // Type 2 is listed with the prefix <段> and type 1 with <字>, after the two standard entries and
    // in the order added here.
    styles.Add(u"見出し", 2);
    styles.Add(u"強調", 1);
    FillControlsById(kParaStyleControlId);
    EXPECT_EQ(controls_[209]->entries,
              (std::vector<std::u16string>{u"<字>標準", u"<段>標準", u"<段>見出し", u"<字>強調"}));

    windows->count = 0;  // no window: the box is emptied
    FillControlsById(kParaStyleControlId);
    EXPECT_TRUE(controls_[209]->entries.empty());
}

TEST_F(ToolboxControlsTest, HyperlinkButtonsAreGrayedWithoutABrowseContext) {
    BindControls({684, 686, kUrlBoxControlId});
    kelto::RegisterGlobalObject(u"Windows", kelto::AdoptDispatch(new khost::CWindowsCollection));
    DIZEZ_HLinkCheckGrayout();
    // The "icon:" and "hint:" prefixes are added by CFakeToolStatus, so seeing them proves that
    // the names went through the command-status object.
    EXPECT_EQ(controls_[686]->icon, u"icon:ﾊｲﾊﾟｰﾘﾝｸ進むｸﾞﾚｲ");
    EXPECT_EQ(controls_[686]->hint, u"hint:ﾊｲﾊﾟｰﾘﾝｸ進むｸﾞﾚｲ");
    EXPECT_EQ(controls_[684]->icon, u"icon:ﾊｲﾊﾟｰﾘﾝｸ戻るｸﾞﾚｲ");
    EXPECT_EQ(controls_[684]->refreshes, 1);

    // The box takes the text even though no browse context exists.
    SetToolboxControlText(kUrlBoxControlId, u"C:\\docs\\report.qkd");
    EXPECT_EQ(controls_[kUrlBoxControlId]->text, u"C:\\docs\\report.qkd");
}

TEST_F(ToolboxControlsTest, TheSizeBoxShowsTheInputStylesSizeInPoints) {
    BindControls({kCharSizeBoxControlId});
    kelto::RegisterGlobalObject(u"Window", kelto::AdoptDispatch(new CFakeWindowCount));
    kelto::RegisterGlobalObject(u"Windows", kelto::AdoptDispatch(new khost::CWindowsCollection));
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CKeltoLib));
    auto* document = new CFakeStyledDocument;
    kelto::RegisterGlobalObject(u"Document", kelto::AdoptDispatch(document));
    auto* setup = new CFakeInputSetup;
    auto* style = new CFakeInputStyle;
    setup->inputStyle = kelto::AdoptDispatch(style);
    document->editSetup = kelto::AdoptDispatch(setup);
    InputStyleFlags sizeOnly{};
    sizeOnly[1] = true;

    DisplayInformationCombo(sizeOnly);
    EXPECT_EQ(controls_[kCharSizeBoxControlId]->text, u"10.5");
    // A whole size keeps one decimal, so 12 shows as "12.0". The suffix comes from the second
    // answer of GetCharSize, which is 1 once standard is set.
    style->points = 12;
    style->standard = true;
    DisplayInformationCombo(sizeOnly);
    EXPECT_EQ(controls_[kCharSizeBoxControlId]->text, u"12.0(標準)");
}

TEST_F(ToolboxControlsTest, AddressBoxesListTheInputHistoryReversedWhenOpened) {
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeLinkProcedures));
    // The history holds the newest address first and the box ends up with it last. The stale entry
    // set below must vanish, which shows that the box is emptied before it is filled.
    TheLinkState().inputUrls = {u"newest", u"older"};
    BindControls({kUrlBoxControlId});
    controls_[kUrlBoxControlId]->entries = {u"stale"};
    CMacroArgs args(0);
    CMacroValue result;
    TbxPreOpenInputUrlProcedure(args, result);
    EXPECT_EQ(controls_[kUrlBoxControlId]->entries, (std::vector<std::u16string>{u"older", u"newest"}));
    // Put back by hand, because TearDown does not touch the link state.
    TheLinkState() = LinkProcedureState{};
}

TEST_F(ToolboxControlsTest, TheCharacterSizeBoxesShowTheTextTheyAreGiven) {
    BindControls({kCharSizeBoxControlId});
    // The text already carries its suffix and must arrive unchanged, with nothing formatted or
    // added.
    SetCharSizeBoxText(u"10.5(標準)");
    EXPECT_EQ(controls_[kCharSizeBoxControlId]->text, u"10.5(標準)");
}

}  // namespace
}  // namespace klib::test
