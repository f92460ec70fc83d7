/*
 * Checks the helpers that carry strings, arguments and objects between automation calls and macro
 * values. The string results show the ownership rules: a copied result survives freeing its
 * source, while a moved one leaves the source empty and no longer an owner. The value stack and
 * the macro error outlast a single test, so a test that disturbs them puts them back.
 */
#include "control/core/shell/automation_helpers.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

TEST(AutomationHelpersTest, StringResults) {
    CMacroString owned = CMacroString::ConstructFromWide(u"abc");
    CMacroValue result;
    SetStringResult(&result, owned);
    EXPECT_EQ(result.GetTag(), 0x8080000Eu);
    // Counts one more than the three characters that View gives.
    EXPECT_EQ(result.GetStringBuffer()->count, 4u);
    owned.Free();
    EXPECT_EQ(result.GetStringBuffer()->View(), u"abc");

    CMacroString moved = CMacroString::ConstructFromWide(u"xyz");
    CMacroValue movedResult;
    SetStringResultMove(&movedResult, moved);
    EXPECT_FALSE(moved.IsOwner());
    EXPECT_EQ(moved.GetLength(), 0u);
    EXPECT_EQ(movedResult.GetStringBuffer()->View(), u"xyz");

    CMacroString holder = CMacroString::ConstructFromWide(u"old");
    AssignAlt(holder, nullptr);
    EXPECT_EQ(holder.GetBuffer(), kelto::SharedEmptyBuffer());
    AssignAlt(holder, u"");
    EXPECT_EQ(holder.GetBuffer(), kelto::SharedEmptyBuffer());
}

TEST(AutomationHelpersTest, ArgumentsAndResults) {
    CMacroArgs args(3);
    // Index 3 is past the three arguments; index 0 exists but has not been set yet.
    EXPECT_TRUE(IsMissing(args, 3));
    EXPECT_TRUE(IsMissing(args, 0));
    args.GetItemAt(0)->SetLong(32768);
    EXPECT_FALSE(IsMissing(args, 0));
    // 32768 is one above the largest signed 16-bit value, 32767.
    EXPECT_THROW(VariantToShort(*args.GetItem(0)), kelto::CMacroException);
    kelto::ResetMacroError();

    CMacroValue result;
    SetDispatchResult(&result, nullptr, 1);
    EXPECT_EQ(result.GetTag(), 0x40880010u);

    CMacroString abc = CMacroString::ConstructFromWide(u"abc");
    CMacroString out;
    // A length of 10 over three characters gives the whole string.
    EXPECT_EQ(Right(abc, out, 10).View(), u"abc");
    EXPECT_EQ(Right(abc, out, 0).View(), u"");
}

TEST(AutomationHelpersTest, StackMarkPopsBackToItsDepth) {
    const CValueStackMark mark;
    const uint32_t top = kelto::runtime::TheValueStack().Top();
    kelto::ReserveValueStack(4);
    mark.Restore();
    EXPECT_EQ(kelto::runtime::TheValueStack().Top(), top);
}

}  // namespace
}  // namespace vlk
