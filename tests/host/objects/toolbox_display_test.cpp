// Showing and hiding toolbars over the host's projects and toolbars: a toolbar not yet read is
// filled from the toolbox file and placed at the client's top right, one already read gives its
// former visibility, the standard toolbar takes its colours, an unopenable file leaves the
// toolbar unread; and the hints switched off for the help mode and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_change.h"
#include "library/menus/toolbox_display.h"
#include "library/menus/toolbox_hint_mode.h"
#include "library/menus/toolbox_file.h"
#include "library/menus/toolbox_state.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

class ToolboxDisplayTest : public ::testing::Test {
protected:
    ToolboxDisplayTest() {
        previous_ = plat::InstallRegistry(&registry_);
        folder_ = std::filesystem::temp_directory_path() /
                  ("toolbox_display_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        UseToolBoxFile(plat::Utf8ToUtf16((folder_ / "toolbox.def").string()));
    }
    ~ToolboxDisplayTest() override {
        klib::ResetToolboxState();
        std::filesystem::remove_all(folder_);
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    void UseToolBoxFile(const std::u16string& file) {
        klib::CallProcedure(u"SETREGGENERALFILES", nullptr, CMacroArgSpec().SetWide(u"ToolBox"),
                            CMacroArgSpec().SetWide(file.c_str()));
    }

    // A toolbox started from its definitions on this screen: the drawing toolbars are not built.
    void Start() {
        const std::u16string file = plat::Utf8ToUtf16((folder_ / "toolbox.def").string());
        ASSERT_EQ(klib::CreateToolBoxFile(file), 0);
        ASSERT_TRUE(klib::PutPropertyByName(*klib::GetApplication(), u"Resolute", CMacroArgSpec().SetLong(800)));
        ASSERT_EQ(klib::ToolBoxInitialize(), 0);
    }

    Part ToolBar(const char16_t* name) {
        CMacroValue found;
        klib::CallDefaultMember(*klib::GetGlobalObject(u"ToolBars"), found, CMacroArgSpec().SetWide(name));
        return klib::ObjectOf(found);
    }

    static int32_t LongOf(const Part& object, const char16_t* name) {
        CMacroValue value;
        EXPECT_TRUE(klib::GetPropertyByName(*object, name, value));
        return value.ToLong();
    }

    static void PutLong(const Part& object, const char16_t* name, int32_t value) {
        ASSERT_TRUE(klib::PutPropertyByName(*object, name, CMacroArgSpec().SetLong(value)));
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    const HostObjects objects_;
    std::filesystem::path folder_;
};

TEST_F(ToolboxDisplayTest, FirstShowingFillsAndPlacesTheDrawingToolBarThenGivesFormerVisibility) {
    Start();
    ASSERT_FALSE(ToolBar(u"作図"));
    const Part application = klib::GetApplication();
    PutLong(application, u"Width", 800);

    EXPECT_TRUE(klib::SetToolboxDisplay(u"作図", true));
    const Part drawing = ToolBar(u"作図");
    ASSERT_TRUE(drawing);
    EXPECT_TRUE(klib::ReadTableValue(u"作図"));
    EXPECT_NE(LongOf(drawing, u"Visible"), 0);
    EXPECT_NE(LongOf(drawing, u"Enabled"), 0);
    EXPECT_EQ(LongOf(drawing, u"ImageMode"), 0);
    // Sizes follow the second toolbar; placed 20 below the client top, 25 left of its right edge.
    EXPECT_EQ(LongOf(drawing, u"ButtonWidth"), LongOf(ToolBar(u"書式１"), u"ButtonWidth"));
    const int32_t width = LongOf(drawing, u"WIDTH");
    EXPECT_EQ(LongOf(drawing, u"YPOS"), LongOf(application, u"CLIENTTOP") + 20);
    EXPECT_EQ(LongOf(drawing, u"XPOS"), LongOf(application, u"CLIENTLEFT") + 800 - width - 25);

    EXPECT_TRUE(klib::SetToolboxDisplay(u"作図", false));
    EXPECT_EQ(LongOf(drawing, u"Visible"), 0);
    EXPECT_FALSE(klib::SetToolboxDisplay(u"作図", false));
    EXPECT_FALSE(klib::SetToolboxDisplay(u"作図", true));
}

TEST_F(ToolboxDisplayTest, TheStandardToolBarTakesItsColoursAndMouseMode) {
    Start();
    EXPECT_TRUE(klib::SetToolboxDisplay(u"標準", true));
    const Part standard = ToolBar(u"標準");
    EXPECT_EQ(LongOf(standard, u"AMBIENT"), 0);
    EXPECT_EQ(LongOf(standard, u"COLORMODE"), 1);
    CMacroValue colour;
    klib::CallProcedure(u"RGB", &colour, CMacroArgSpec().SetLong(51), CMacroArgSpec().SetLong(102),
                        CMacroArgSpec().SetLong(153));
    EXPECT_EQ(LongOf(standard, u"BACKCOLOR"), colour.ToLong());
    EXPECT_EQ(LongOf(standard, u"MOUSEEVENTMODE"), 1);
}

TEST_F(ToolboxDisplayTest, AFileThatCannotBeOpenedLeavesTheToolBarUnreadAndGivesFalse) {
    Start();
    UseToolBoxFile(plat::Utf8ToUtf16((folder_ / "missing" / "toolbox.def").string()));
    EXPECT_FALSE(klib::SetToolboxDisplay(u"作図", true));
    EXPECT_FALSE(ToolBar(u"作図"));
    EXPECT_FALSE(klib::ReadTableValue(u"作図"));
    // A name the host has no toolbar of, and the read table does not know: False, nothing made.
    EXPECT_FALSE(klib::SetToolboxDisplay(u"no such bar", true));
}

TEST_F(ToolboxDisplayTest, HelpModeTurnsHintsOffAndRestoresTheFirstToolBarsMode) {
    // No toolbars: nothing happens and nothing fails.
    EXPECT_FALSE(klib::SetHintOnHelpMode(false));
    Start();
    for (const char16_t* name : {u"標準", u"書式１"}) PutLong(ToolBar(name), u"HIntMode", name[0] == u'標' ? 3 : 2);
    EXPECT_FALSE(klib::SetHintOnHelpMode(false));
    for (const char16_t* name : {u"標準", u"書式１"}) {
        EXPECT_EQ(LongOf(ToolBar(name), u"HIntMode"), 0);
        EXPECT_EQ(LongOf(ToolBar(name), u"GuidanceMode"), 0);
    }
    EXPECT_FALSE(klib::SetHintOnHelpMode(true));
    for (const char16_t* name : {u"標準", u"書式１"}) {
        EXPECT_EQ(LongOf(ToolBar(name), u"HIntMode"), 3);
        EXPECT_EQ(LongOf(ToolBar(name), u"GuidanceMode"), 1);
    }
}

TEST_F(ToolboxDisplayTest, ChangingTheToolboxBuildsItAgainAsAtStartUp) {
    Start();
    const int32_t started = LongOf(klib::GetGlobalObject(u"ToolBars"), u"Count");
    ASSERT_TRUE(klib::SetToolboxDisplay(u"作図", true));
    PutLong(ToolBar(u"書式１"), u"Visible", 0);
    EXPECT_FALSE(klib::ChangeToolBox());
    EXPECT_EQ(LongOf(klib::GetGlobalObject(u"ToolBars"), u"Count"), started);
    EXPECT_FALSE(ToolBar(u"作図"));
    EXPECT_FALSE(klib::ReadTableValue(u"作図"));
    EXPECT_NE(LongOf(ToolBar(u"書式１"), u"Visible"), 0);
    // The toolbar comes back on its next showing.
    EXPECT_TRUE(klib::SetToolboxDisplay(u"作図", true));
    EXPECT_TRUE(ToolBar(u"作図"));
}

}  // namespace
}  // namespace khost::test
