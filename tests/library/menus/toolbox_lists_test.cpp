// The toolbox's fixed lists: the standard character sizes (the same 62 sizes in millimetres,
// inches and points), the size boxes filled from them, and the simple drawing's cascade buttons
// and drawing combos following the dialog's saved values.
#include <gtest/gtest.h>

#include <string>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "host/objects/registry_object.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_combos.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_fill.h"
#include "library/startup/dialog_data.h"
#include "library/startup/start_flags.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/library/menus/toolbox_fixture.h"

namespace klib::test {
namespace {

using kelto::MacroArray;

// std::stod takes a narrow string, hence the step through UTF-8. Text that does not start with a
// number makes it throw, so an empty or damaged list entry fails the test instead of counting as
// 0.
double Number(const char16_t* text) { return std::stod(plat::Utf16ToUtf8(text)); }

// Points are the yardstick: each must be greater than the one before, which also rules out
// duplicates, and the other two lists must hold the same size converted at 72 points to the inch.
TEST(CharSizeListTest, EachUnitListsTheSameSixtyTwoSizes) {
    const auto millimetres = CharSizeTexts(0);
    const auto inches = CharSizeTexts(1);
    const auto points = CharSizeTexts(2);
    // ASSERT rather than EXPECT, because the loop below runs to points.size() and uses the same
    // index in the other two lists.
    ASSERT_EQ(millimetres.size(), 62u);
    ASSERT_EQ(inches.size(), 62u);
    ASSERT_EQ(points.size(), 62u);
    for (size_t i = 0; i < points.size(); ++i) {
        const double point = Number(points[i]);
        if (i > 0) { EXPECT_GT(point, Number(points[i - 1])) << i; }
        // Millimetre texts carry one decimal and inch texts three, so the tolerances are half of
        // the last digit plus a little slack. 10.5 points is 3.704 mm, listed as "3.7"; 500 points
        // is 6.9444 inches, listed as "6.944".
        EXPECT_NEAR(Number(millimetres[i]), point * 25.4 / 72, 0.051) << plat::Utf16ToUtf8(points[i]);
        EXPECT_NEAR(Number(inches[i]), point / 72, 0.00051) << plat::Utf16ToUtf8(points[i]);
    }
    EXPECT_EQ(std::u16string(points[6]), u"10.5");
    EXPECT_EQ(std::u16string(millimetres[6]), u"3.7");
    EXPECT_EQ(std::u16string(inches[61]), u"6.944");
    // Only units 0 to 2 have a list; a number on either side gives an empty one rather than
    // falling back to some default unit.
    EXPECT_TRUE(CharSizeTexts(3).empty());
    EXPECT_TRUE(CharSizeTexts(-1).empty());
}

// The macro array counts from 1 while CharSizeTexts counts from 0, so key 62 is the last size and
// key 0 must be absent.
TEST(CharSizeListTest, TheListArrayStartsAtOneAndOtherUnitsGiveAnEmptyValue) {
    kelto::CMacroValue list;
    GetCharSizeList(2, list);
    ASSERT_EQ(list.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(list.GetArray()->Count(), 62u);
    EXPECT_EQ(TextOf(*list.GetArray()->Find(MacroArray::Key{1})), u"3.0");
    EXPECT_EQ(TextOf(*list.GetArray()->Find(MacroArray::Key{62})), u"500.0");
    EXPECT_EQ(list.GetArray()->Find(MacroArray::Key{0}), nullptr);
    // The same value still holds the points array at this point, so this also checks that an
    // unknown unit overwrites the old result instead of leaving it in place.
    GetCharSizeList(4, list);
    EXPECT_TRUE(kelto::IsEmptyValue(list));
}

class ToolboxListsTest : public ::testing::Test {
protected:
    // The tests add bars through toolBars_ after this has run, so the pointer is kept beside the
    // registered object. It must not be used once the global objects are cleared.
    void SetUp() override {
        previous_ = plat::InstallRegistry(&registry_);
        toolBars_ = new CFakeToolBars;
        kelto::RegisterGlobalObject(u"ToolBars", kelto::AdoptDispatch(toolBars_));
        kelto::RegisterGlobalObject(u"KeltoStatus", kelto::AdoptDispatch(new CFakeToolStatus));
        kelto::RegisterGlobalObject(u"Registry", kelto::AdoptDispatch(new khost::CRegistryObject));
        TheStartFlags().toolboxReady = true;
    }
    // The control table is set up again after the ToolBars object has gone, so it is not left as
    // the test built it. The previous registry goes back last: registry_ is a member of the
    // fixture and dies with it, so it must not stay installed.
    void TearDown() override {
        kelto::ClearGlobalObjects();
        InitTBXCtrlTable();
        ClearDialogDataStore();
        ResetStartFlags();
        plat::InstallRegistry(previous_);
    }

    CFakeToolControl& Bind(CFakeToolControls& bar, int32_t id) { return bar.Add(id); }

    // The simple-drawing dialog's kept values saved in place of the earlier ones; the registry
    // keeps numbers as longs and texts, so the sizes go as texts.
    void SaveDrawingValues(std::initializer_list<std::pair<int32_t, const char16_t*>> values) {
        // Without this, positions saved by an earlier call could survive. The second part of the
        // cascade test relies on it, as it saves positions 10 and 28 only.
        ClearDialogDataStore();
        kelto::CMacroValue data;
        data.MakeArray();
        // The saved shape is an array with the dialog's name under key 1 and, under key 2, an
        // inner array whose keys are the positions. {{10, u"0.4"}} thus becomes {1: name, 2: {10:
        // "0.4"}}.
        SetTextValue(data.GetArray()->Slot(MacroArray::Key{1}), u"簡易作図");
        kelto::CMacroValue& kept = data.GetArray()->Slot(MacroArray::Key{2});
        kept.MakeArray();
        for (const auto& [position, value] : values) SetTextValue(kept.GetArray()->Slot(MacroArray::Key{position}), value);
        SaveDialogData(data, DialogKeys::kProfile);
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    CFakeToolBars* toolBars_ = nullptr;
};

// Two boxes with the same id sit on different bars, and one call must fill both. 63 entries are
// the standard entry plus 62 sizes, so entry 7 is the "10.5" found at index 6 of CharSizeTexts;
// the count also shows that "old" was dropped.
TEST_F(ToolboxListsTest, SizeBoxesListStandardThenEachPointSize) {
    CFakeToolControls& bar = toolBars_->AddBar();
    CFakeToolControl& first = Bind(bar, kCharSizeBoxControlId);
    CFakeToolControl& second = Bind(toolBars_->AddBar(), kCharSizeBoxControlId);
    first.entries = {u"old"};
    // The table is built once the controls exist; the fill by id that follows has to find both of
    // them.
    InitTBXCtrlTable();
    FillControlsById(kCharSizeBoxControlId);
    for (const CFakeToolControl* box : {&first, &second}) {
        ASSERT_EQ(box->entries.size(), 63u);
        EXPECT_EQ(box->entries[0], u"標準");
        EXPECT_EQ(box->entries[7], u"10.5");
        EXPECT_EQ(box->entries[62], u"500.0");
    }
}

TEST_F(ToolboxListsTest, CascadeButtonsAndDrawingCombosFollowTheSavedDrawingValues) {
    CFakeToolControls& bar = toolBars_->AddBar();
    CFakeToolControl& box = Bind(bar, 433);
    CFakeToolControl& rectangle = Bind(bar, 404);
    CFakeToolControl& circle = Bind(bar, 409);
    CFakeToolControl& ellipse = Bind(bar, 416);
    CFakeToolControl& lineStyle = Bind(bar, kLineStyleControlId);
    CFakeToolControl& lineSize = Bind(bar, kLineSizeControlId);
    CFakeToolControl& arrow = Bind(bar, kArrowControlId);
    InitTBXCtrlTable();

    // A line size of 0.3 is none of the listed sizes: "任意".
    SaveDrawingValues({{7, u"2"}, {9, u"3"}, {10, u"0.3"}, {27, u"2"}, {28, u"0"}, {29, u"3"}, {30, u"9"}});
    GetCascadeData();
    EXPECT_EQ(box.icon, u"icon:図形指定(ﾎﾞｯｸｽ掛)");
    EXPECT_EQ(rectangle.icon, u"icon:長方形");
    EXPECT_EQ(circle.icon, u"icon:円(1/4円)");
    EXPECT_EQ(ellipse.icon, u"icon:簡易作図");
    EXPECT_EQ(ellipse.hint, u"hint:簡易作図");
    EXPECT_EQ(lineSize.focusIndex, 5);
    EXPECT_EQ(arrow.focusIndex, 3);
    EXPECT_EQ(lineStyle.lineStyle, 3);

    // 0, 0.2, 0.4 and 0.8 have the indexes 1 to 4 to themselves, while 1.6 lands on 5, the same
    // index that the unlisted 0.3 gets above.
    const std::pair<const char16_t*, int32_t> sizes[] = {{u"0", 1}, {u"0.2", 2}, {u"0.4", 3}, {u"0.8", 4}, {u"1.6", 5}};
    for (const auto& [size, index] : sizes) {
        // Saving and reading again on each pass shows that GetCascadeData takes the present values
        // and does not hold on to those of the pass before.
        SaveDrawingValues({{10, size}, {28, u"1"}});
        GetCascadeData();
        EXPECT_EQ(lineSize.focusIndex, index) << plat::Utf16ToUtf8(size);
        EXPECT_EQ(rectangle.icon, u"icon:長方形(角丸め)");
    }
}

TEST_F(ToolboxListsTest, AllBitmapButtonsTakeTheStateAndOthersAreLeftAlone) {
    CFakeToolControls& bar = toolBars_->AddBar();
    CFakeToolControl& bold = Bind(bar, 219);
    CFakeToolControl& zoom = Bind(bar, 685);
    CFakeToolControl& lineSize = Bind(bar, kLineSizeControlId);
    InitTBXCtrlTable();
    ChangeAllBmpButtons(true);
    EXPECT_EQ(bold.value, 1);
    EXPECT_EQ(zoom.value, 1);
    // -1 is neither of the two states a button can be given, so it shows that the combo was never
    // written to.
    EXPECT_EQ(lineSize.value, -1);
    ChangeAllBmpButtons(false);
    EXPECT_EQ(bold.value, 0);
}

}  // namespace
}  // namespace klib::test
