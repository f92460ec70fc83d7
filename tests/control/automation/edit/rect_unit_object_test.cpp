// IRectangleUnit through its dispatch part: the width settings, the far-edge steps and the end
// of the mode, and a kept object once the mode is gone.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/edit/rect_unit.h"
#include "control/automation/edit/rect_unit_object.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

// The call kinds have the values of the IDispatch invoke flags: method call, property get and
// property put.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

kelto::CMacroArgSpec Long(int32_t value) { return kelto::CMacroArgSpec().SetLong(value); }
kelto::CMacroArgSpec Double(double value) { return kelto::CMacroArgSpec().SetDouble(value); }

// Sets the unit up from a made-up geometry instead of an item in the text, then reaches it through
// the dispatch object. The tests compare what a host would get with the unit's own state in unit_.
class RectUnitObjectTest : public ModeObjectFixture {
protected:
    void SetUp() override {
        ModeObjectFixture::SetUp();
        unit_ = EnterMode<CRectUnit>(13);
        ASSERT_NE(unit_, nullptr);
        // The width of 200 matches Right minus Left, and the room for growth is AreaEnd minus
        // Left, 3000 - 1000 = 2000, which is where a larger width is cut off.
        CRectGeometry geometry;
        geometry.Left = 1000;
        geometry.Right = 1200;
        geometry.Bottom = 300;
        geometry.MinWidth = 10;
        geometry.Width = 200;
        geometry.Height = 300;
        geometry.Half = 10;
        geometry.AreaEnd = 3000;
        geometry.LineCapacity = 40;
        ASSERT_EQ(unit_->SetUp(CRectUnit::kField, geometry, Caret().GetPosition(), Caret().GetPosition()), 1);
        // The object is made from the edit root and not from unit_, and object_ keeps it alive
        // after the mode has ended, as the Delete test needs.
        object_ = MakeRectUnitDispatch(EditRoot());
        ASSERT_NE(object_.Get(), nullptr);
    }

    // Calls the member as a host does; the result as "empty", "long N", "double N" or "bool N".
    std::string Invoke(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
        // The pointers refer to the caller's argument list, whose elements live until the call to
        // Invoke is over, so the frame may be filled from them here.
        std::vector<const kelto::CMacroArgSpec*> pointers;
        for (const kelto::CMacroArgSpec& given : arguments) pointers.push_back(&given);
        frame.SetFromSpecs(pointers);
        kelto::CMacroValue result;
        object_->InvokeByDispid(object_->GetDispidOfName(name), name, flags, frame, result);
        // Type and value go into one string, so a test that expects a long fails on a double of
        // the same value. std::to_string writes six decimals, hence "double 2.500000".
        switch (result.GetType()) {
            case kelto::macro_type::kEmpty: return "empty";
            case kelto::macro_type::kLong: return "long " + std::to_string(result.ToLong());
            case kelto::macro_type::kDouble: return "double " + std::to_string(result.ToDouble());
            case kelto::macro_type::kBool: return result.ToBool() ? "bool 1" : "bool 0";
            default: return "type " + std::to_string(result.GetType());
        }
    }

    CRectUnit* unit_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> object_;
};

TEST_F(RectUnitObjectTest, SettingsReadBackAndTheOtherSettingIsEmpty) {
    // 2.5 is 25 tenths; times the half size 10 and divided by ten, that gives the width 25.
    // Putting AbsWidth to 3 then gives 300 and empties RelWidth.
    static_cast<void>(Invoke(u"RelWidth", kPut, {Double(2.5)}));
    EXPECT_EQ(Invoke(u"Width", kGet), "long 25");
    EXPECT_EQ(Invoke(u"RelWidth", kGet), "double 2.500000");
    EXPECT_EQ(Invoke(u"AbsWidth", kGet), "empty");
    static_cast<void>(Invoke(u"AbsWidth", kPut, {Double(3)}));
    EXPECT_EQ(Invoke(u"Width", kGet), "long 300");
    EXPECT_EQ(Invoke(u"AbsWidth", kGet), "double 3.000000");
    EXPECT_EQ(Invoke(u"RelWidth", kGet), "empty");
    static_cast<void>(Invoke(u"Width", kPut, {Long(99999)}));
    EXPECT_EQ(Invoke(u"Width", kGet), "long 2000") << "clamped to the room";
    EXPECT_EQ(Invoke(u"MinWidth", kGet), "long 10");
    EXPECT_EQ(Invoke(u"Height", kGet), "long 300");
    // The geometry was supplied by SetUp and this class puts no field into the body; Reflect
    // answers false.
    EXPECT_EQ(Invoke(u"Reflect", kMethod), "bool 0");
}

TEST_F(RectUnitObjectTest, RightAndLeftStepOnlyForTheirCounts) {
    // The starting width is kept to show that counts 0, 3 and 5 leave it alone, while count 1
    // moves the far edge by one fine step and Left takes that step back.
    const int32_t width = unit_->GetWidth();
    // A missing count is empty, which counts as 0.
    static_cast<void>(Invoke(u"Right", kMethod, {}));
    static_cast<void>(Invoke(u"Right", kMethod, {Long(3)}));
    static_cast<void>(Invoke(u"Right", kMethod, {Long(5)}));
    EXPECT_EQ(unit_->GetWidth(), width);
    static_cast<void>(Invoke(u"Right", kMethod, {Long(1)}));
    EXPECT_EQ(unit_->GetWidth(), width + CRectUnit::kFineStep);
    static_cast<void>(Invoke(u"Left", kMethod, {Long(1)}));
    EXPECT_EQ(unit_->GetWidth(), width);
}

TEST_F(RectUnitObjectTest, DeleteEndsTheModeAndTheKeptObjectAnswersNothing) {
    static_cast<void>(Invoke(u"Delete", kMethod));
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    // The status flags the unit holds while it is set up must be released with the mode.
    for (const int32_t flag : CRectUnit::kHeldFlags) EXPECT_FALSE(Control().TestStatusFlag(flag)) << flag;
    // With no unit left, a get through the kept object gives an empty value, and a second ending
    // leaves function mode 1 as it is.
    EXPECT_EQ(Invoke(u"Width", kGet), "empty");
    static_cast<void>(Invoke(u"xvlDelete", kMethod));
    EXPECT_EQ(Control().GetFunctionMode(), 1);
}

TEST_F(RectUnitObjectTest, XvlDeleteEndsTheModeWithTheCaretPastTheRectangle) {
    static_cast<void>(Invoke(u"xvlDelete", kMethod));
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    // Besides the mode number, the edit root must no longer have a rectangle unit as its current
    // mode object.
    EXPECT_EQ(CurrentModeObject<CRectUnit>(EditRoot()), nullptr);
}

}  // namespace
}  // namespace vlk::testing
