/*
 * Stores values in an in-memory registry and checks what view settings make of them on loading.
 * The fixture installs its own registry in place of the current one, SetInt and SetText write
 * below the user profile key, and Loaded reads a fresh settings object through whichever registry
 * is installed at that moment. Values therefore have to be stored before Loaded is called. The
 * tests cover defaults for absent values, the handling of values out of range, and which of the
 * draft, image, print and grid blocks a key reaches.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/core/runtime/registry_key.h"
#include "control/view/panes/view_settings.h"
#include "platform/registry/registry.h"

namespace vlk {
namespace {

class ViewSettingsRegistry : public testing::Test {
protected:
    // InstallRegistry hands back the registry it replaces. It has to be put back in TearDown,
    // because registry_ dies with the fixture and must not stay installed after that.
    void SetUp() override { previous_ = plat::InstallRegistry(&registry_); }
    void TearDown() override { plat::InstallRegistry(previous_); }

    // The two parts are joined as they are, with no separator added between them.
    static std::u16string KeyPath(std::u16string_view key) { return std::u16string(kUserProfileKey) + std::u16string(key); }

    // Negative numbers keep their bit pattern in the unsigned DWORD, so -3 is stored as 0xFFFFFFFD
    // and the loader has to read it back as signed.
    void SetInt(std::u16string_view key, std::u16string_view name, int32_t value) {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, KeyPath(key), name,
                                     plat::RegistryValue::Dword(static_cast<uint32_t>(value))),
                  plat::RegStatus::Success);
    }
    void SetText(std::u16string_view key, std::u16string_view name, std::u16string text) {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, KeyPath(key), name,
                                     plat::RegistryValue::String(std::move(text))),
                  plat::RegStatus::Success);
    }

    static CViewSettings Loaded() {
        CViewSettings settings;
        settings.LoadFromRegistry();
        return settings;
    }

    static constexpr std::u16string_view kCommon = u"System\\Pane\\Common";
    static constexpr std::u16string_view kOperation = u"System\\General\\Operation";
    static constexpr std::u16string_view kDraft = u"System\\Pane\\Draft";
    static constexpr std::u16string_view kImage = u"System\\Pane\\Image";
    static constexpr std::u16string_view kPrint = u"System\\Pane\\Print";
    static constexpr std::u16string_view kGrid = u"System\\Pane\\Grid";

private:
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
};

TEST_F(ViewSettingsRegistry, WithoutKeysEveryBlockTakesItsDefaults) {
    const CViewSettings settings = Loaded();
    EXPECT_EQ(settings.GetScreenType(), kScreenImage);
    EXPECT_EQ(settings.displayCharInfo, 1);
    EXPECT_EQ(settings.Draft().pickOut2, -1);
    EXPECT_EQ(settings.Draft().zoomSpecial, 104);
    EXPECT_EQ(settings.Draft().rulerUnit, 3);
    // The mask 0x65 covers 0x1, 0x4, 0x20 and 0x40; of these only 0x40 is set by default.
    EXPECT_EQ(settings.Draft().draftFlags & 0x65u, 0x40u);  // figure marks only
    EXPECT_EQ(settings.Image().zoomSpecial, 103);
    EXPECT_EQ(settings.Print().zoomSpecial, 5);
    EXPECT_EQ(settings.Image().pageDeco & 0x53u, 0u);  // page lines off
    EXPECT_EQ(settings.Image().imageBackColorType, 1);
    for (const CPaneSettingsBlock* block : {static_cast<const CPaneSettingsBlock*>(&settings.Draft()),
                                            static_cast<const CPaneSettingsBlock*>(&settings.Image())}) {
        EXPECT_EQ(block->markFlags & 0x4000u, 0u);  // ruled-line display type
        EXPECT_EQ(block->markFlags & 0x280u, 0u);   // tab and space marks
        EXPECT_EQ(block->markFlags & 0x40u, 0x40u);  // character-attribute marks
        EXPECT_EQ(block->keisenWidthRate, 100);
    }
    const CGridSettings& grid = settings.Grid();
    EXPECT_EQ(grid.pattern, 0);
    EXPECT_EQ(grid.hInterval, 2000);
    EXPECT_EQ(grid.lcHInterval, 2);
    EXPECT_EQ(grid.lcHSnapDivide, 1);
    EXPECT_EQ(grid.isAdjustMargin, 1);
    EXPECT_EQ(grid.display, 0);
}

TEST_F(ViewSettingsRegistry, ScreenTypeOutsideTheThreeIsIgnored) {
    // The rows share one registry, each overwriting the value of the row before. Anything but 1, 2
    // or 3 leaves the default image screen.
    const struct {
        int32_t value, screenType;
    } cases[] = {{1, kScreenDraft}, {2, kScreenImage}, {3, kScreenPrint}, {4, kScreenImage}, {0, kScreenImage},
                 {-2147483647 - 1, kScreenImage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SetInt(kCommon, u"ScreenType", c.value);
        const CViewSettings settings = Loaded();
        EXPECT_EQ(settings.GetScreenType(), c.screenType);
        // Compares addresses: Current has to refer to a block inside this very object, even though
        // Loaded returned it by value. The print screen is mapped to its target explicitly, while
        // the draft and image screen values serve as targets directly.
        EXPECT_EQ(&settings.Current(), &settings.GetTargetBlock(c.screenType == kScreenPrint ? kTargetPrint : c.screenType));
    }
}

TEST_F(ViewSettingsRegistry, ZoomCodesUseTheirOwnTables) {
    // Code 102 means 66 per cent for draft but 75 for image and print. Code 3 for draft and 9 for
    // image take the zoom from "Zoom" and are stored as 0; code 3 for image is kept and "Zoom"
    // ignored. A zoom of -5 falls back to 100, while 5000 is held to 800. The unknown draft code
    // 55 is kept, with zoom 100.
    const struct {
        std::u16string_view key;
        int32_t code, zoom;  // zoom 0: no "Zoom" value
        int32_t storedCode, resultZoom;
    } cases[] = {
        {kDraft, 102, 0, 102, 66},   {kImage, 102, 0, 102, 75},  {kPrint, 102, 0, 102, 75},
        {kDraft, 109, 0, 109, 800},  {kImage, 108, 0, 108, 800}, {kDraft, 3, 130, 0, 130},
        {kImage, 9, 130, 0, 130},    {kImage, 3, 130, 3, 100},   {kDraft, 3, -5, 0, 100},
        {kImage, 9, 5000, 0, 800},   {kDraft, 0, 250, 0, 250},   {kDraft, 55, 250, 55, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " zoom " << c.zoom);
        // Each row gets an empty registry, so that a "Zoom" value from an earlier row can't leak
        // into one that stores none.
        plat::Registry fresh;
        plat::Registry* outer = plat::InstallRegistry(&fresh);
        const std::u16string path = KeyPath(c.key);
        ASSERT_EQ(fresh.SetValue(plat::RegistryRoot::CurrentUser, path, u"ZoomSpecial",
                                 plat::RegistryValue::Dword(static_cast<uint32_t>(c.code))),
                  plat::RegStatus::Success);
        if (c.zoom != 0) {
            ASSERT_EQ(fresh.SetValue(plat::RegistryRoot::CurrentUser, path, u"Zoom",
                                     plat::RegistryValue::Dword(static_cast<uint32_t>(c.zoom))),
                      plat::RegStatus::Success);
        }
        const CViewSettings settings = Loaded();
        // The outer registry goes back in before fresh leaves scope; the settings are already
        // loaded and no longer need it.
        plat::InstallRegistry(outer);
        const int32_t target = c.key == kDraft ? kTargetDraft : c.key == kImage ? kTargetImage : kTargetPrint;
        const int32_t code = target == kTargetDraft ? settings.Draft().zoomSpecial : settings.GetZoomSpecial(target);
        EXPECT_EQ(code, c.storedCode);
        EXPECT_EQ(settings.GetTargetBlock(target).zoom, c.resultZoom);
    }
}

TEST_F(ViewSettingsRegistry, MissingDraftCodeIgnoresTheZoomValue) {
    SetInt(kDraft, u"Zoom", 130);
    const CViewSettings settings = Loaded();
    // Without "ZoomSpecial" the default code 104 stands, and it means 100 per cent, so the stored
    // 130 has no effect.
    EXPECT_EQ(settings.Draft().zoomSpecial, 104);
    EXPECT_EQ(settings.Draft().zoom, 100);
}

TEST_F(ViewSettingsRegistry, RuledLineWidthRateNeedsItsSwitch) {
    SetInt(kOperation, u"KeisenWidthRate", 150);
    SetInt(kOperation, u"SetKeisenWidthRate", 0);
    // The rate of 150 is stored already, but with the switch at 0 the blocks stay at 100.
    EXPECT_EQ(Loaded().Print().keisenWidthRate, 100);
    SetInt(kOperation, u"SetKeisenWidthRate", 1);
    const CViewSettings settings = Loaded();
    EXPECT_EQ(settings.Draft().keisenWidthRate, 150);
    EXPECT_EQ(settings.Print().keisenWidthRate, 150);
}

TEST_F(ViewSettingsRegistry, GridIntervalsAreRealsInHundredths) {
    SetText(kGrid, u"HInterval", u"12.5");
    SetText(kGrid, u"VInterval", u"1e300");  // does not fit: the default
    SetInt(kGrid, u"Pattern", 3);
    SetInt(kGrid, u"SnapMode", 2);
    const CGridSettings grid = Loaded().Grid();
    // The text "12.5" times 100 gives 1250. The other interval, 1e300, can't be held in the
    // integer field and falls back to 2000.
    EXPECT_EQ(grid.hInterval, 1250);
    EXPECT_EQ(grid.vInterval, 2000);
    // Pattern and snap mode are not copied straight: a stored 3 becomes 2 here, and a stored snap
    // mode of 2 becomes 0.
    EXPECT_EQ(grid.pattern, 2);
    EXPECT_EQ(grid.snapMode, 0);
    EXPECT_EQ(grid.display, 0);
}

TEST_F(ViewSettingsRegistry, CommonKeyMarksGoToDraftAndImage) {
    SetInt(kCommon, u"TabSpace", 1);
    SetInt(kCommon, u"KeisenType", 1);
    SetInt(kCommon, u"ReturnMark", 0);
    SetInt(kCommon, u"PickOutContents", 5);
    const CViewSettings settings = Loaded();
    // 0x4280 joins the ruled-line display type 0x4000 with the tab and space marks 0x280. The
    // print block keeps 0x4000 clear, as the common key doesn't reach it for this setting.
    EXPECT_EQ(settings.Draft().markFlags & 0x4280u, 0x4280u);
    EXPECT_EQ(settings.Image().markFlags & 0x4280u, 0x4280u);
    EXPECT_EQ(settings.Print().markFlags & 0x4000u, 0u);
    EXPECT_EQ(settings.Image().markFlags & 0x7800010u, 0u);
    // The stored contents value 5 is translated on loading and arrives as 1; the default without
    // the value is -1.
    EXPECT_EQ(settings.Draft().pickOut2, 1);
}

TEST_F(ViewSettingsRegistry, ImageKeyPageLinesAndFrames) {
    SetInt(kImage, u"MarginLine", 1);
    SetInt(kImage, u"MarginLinePattern", 3);
    SetInt(kImage, u"OLEFrame", 0);
    SetInt(kImage, u"MultiPageNumber", 2);
    SetInt(kImage, u"BackColorType", 0);
    SetInt(kImage, u"BackColor", 0x112233);
    const CViewSettings settings = Loaded();
    const CImageSettings& image = settings.Image();
    // The mask holds one bit more than the expected value: "MarginLine" sets all of 0x53 but must
    // leave 0x100 clear.
    EXPECT_EQ(image.pageDeco & 0x153u, 0x53u);
    EXPECT_EQ(image.tombo2.pattern, 2);
    EXPECT_EQ(image.oleFrame.flags & 0x1u, 0u);
    // Turning off the OLE frame must not touch the atlas frame, which has a flag word of its own.
    EXPECT_EQ(image.atlasFrame.flags & 0x1u, 0x1u);
    EXPECT_EQ(image.multiPageNumber, 2);
    EXPECT_EQ(image.imageBackColorType, 0);
    EXPECT_EQ(image.paperColor, 0x112233u);
    EXPECT_EQ(settings.Print().pageDeco & 0x53u, 0u);
}

TEST_F(ViewSettingsRegistry, PageCountsBelowOneShowOnePage) {
    SetInt(kImage, u"MultiPageNumber", 0);
    SetInt(kPrint, u"MultiPageNumber", -3);
    const CViewSettings settings = Loaded();
    EXPECT_EQ(settings.Image().multiPageNumber, 1);
    EXPECT_EQ(settings.Print().multiPageNumber, 1);
}

}  // namespace
}  // namespace vlk
