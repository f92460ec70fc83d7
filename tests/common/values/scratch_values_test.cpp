#include <gtest/gtest.h>

#include "common/macro_args.h"
#include "common/macro_string.h"

namespace kelto {
namespace {

// The scratch values are module state: these tests run in order on fresh state only for the
// first request, so each checks what it needs from its own starting point.

TEST(ScratchValuesTest, GrowsOnlyWhenMoreValuesAreNeeded) {
    CMacroValue* first = GetScratchValues(1);
    CMacroValue* same = GetScratchValues(2);
    EXPECT_EQ(first, same);  // the first request made room for two

    CMacroValue* five = GetScratchValues(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(five[i].GetTag(), 0x00400001u);
    EXPECT_EQ(GetScratchValues(3), five);

    const CMacroArgSpec one = CMacroArgSpec().SetLong(1);
    const CMacroArgSpec text = CMacroArgSpec().SetWide(u"abc");
    const CMacroArgSpec* specs[] = {&one, &text};
    SetValuesFromSpecs(five, specs);
    EXPECT_EQ(five[1].GetTag(), 0x8080000Eu);
    ClearScratchValues(2);
    EXPECT_EQ(five[0].GetTag(), 0x00400001u);
    EXPECT_EQ(five[1].GetTag(), 0x00400001u);
}

TEST(ScratchValuesTest, AnInnerCallNeverReplacesTheValuesOfAnOuterCall) {
    CMacroScratchScope outer(1);
    CMacroString holder = CMacroString::ConstructFromWide(u"outer result");
    outer[0].SetString(holder);
    {
        // An inner call that needs more values than any level holds so far.
        CMacroScratchScope inner(50);
        EXPECT_NE(inner.Values(), outer.Values());
        inner[49].SetString(holder);
        CMacroValue* more = GetScratchValues(60);  // a request inside the inner call
        EXPECT_NE(more, outer.Values());
    }
    EXPECT_EQ(outer[0].GetStringBuffer()->View(), u"outer result");
}

TEST(ScratchValuesTest, ScopeClearsItsValues) {
    CMacroValue* values = nullptr;
    {
        CMacroScratchScope scope(2);
        values = scope.Values();
        CMacroString holder = CMacroString::ConstructFromWide(u"x");
        scope[1].SetString(holder);
    }
    EXPECT_EQ(values[1].GetTag(), 0x00400001u);
    EXPECT_EQ(GetScratchValues(2), values);  // the level is reused
}

}  // namespace
}  // namespace kelto
