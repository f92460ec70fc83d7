// The macro engine's number procedures of the host: ROUND, ROUNDDOWN and VALUE.
#include <gtest/gtest.h>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "host/objects/host_macros.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Calls the procedure directly, not by name through the engine. The number goes in as a double and
// the decimals as a long, and the result is read back as a double whatever type the procedure gave
// it.
double RoundWith(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), double value, int32_t decimals) {
    kelto::CMacroArgs args(2);
    const CMacroArgSpec first = CMacroArgSpec().SetDouble(value);
    const CMacroArgSpec second = CMacroArgSpec().SetLong(decimals);
    const CMacroArgSpec* specs[] = {&first, &second};
    args.SetFromSpecs(specs);
    CMacroValue result;
    procedure(args, result);
    return result.ToDouble();
}

TEST(NumberProceduresTest, RoundAndRoundDown) {
    EXPECT_DOUBLE_EQ(RoundWith(Round, 103, -1), 100);
    EXPECT_DOUBLE_EQ(RoundWith(Round, 105, -1), 110);
    // A half goes away from zero on both sides: -105 in tens is -10.5, which becomes -11 and so
    // -110. Rounding halves upwards would give -100 here and still pass the 105 case.
    EXPECT_DOUBLE_EQ(RoundWith(Round, -105, -1), -110);
    EXPECT_DOUBLE_EQ(RoundWith(Round, 3.52777, 1), 3.5);
    EXPECT_DOUBLE_EQ(RoundWith(Round, 0.9999999999, 3), 1);
    EXPECT_DOUBLE_EQ(RoundWith(RoundDown, 108, -1), 100);
    // Digits are dropped towards zero, so -108 gives -100, where a floor would give -110.
    EXPECT_DOUBLE_EQ(RoundWith(RoundDown, -108, -1), -100);
    EXPECT_DOUBLE_EQ(RoundWith(RoundDown, 2.46, 1), 2.4);
    // Decimals beyond any double leave the value.
    EXPECT_DOUBLE_EQ(RoundWith(Round, 2.5, 100000), 2.5);
}

TEST(NumberProceduresTest, ValueOfTexts) {
    struct Case {
        const char16_t* text;
        uint32_t type;
        double number;
    };
    const Case cases[] = {
        {u"12", kelto::macro_type::kLong, 12},      {u"  -7", kelto::macro_type::kLong, -7},
        {u"10.5", kelto::macro_type::kDouble, 10.5}, {u"1e3", kelto::macro_type::kDouble, 1000},
        {u"12abc", kelto::macro_type::kLong, 12},   {u"abc", kelto::macro_type::kLong, 0},
        {u"", kelto::macro_type::kLong, 0},         {u"0x1A", kelto::macro_type::kLong, 0},
        {u"inf", kelto::macro_type::kLong, 0},      {u"99999999999", kelto::macro_type::kDouble, 99999999999.0},
    };
    for (const Case& c : cases) {
        kelto::CMacroString holder;
        holder.AssignWide(c.text);
        kelto::CMacroArgs args(1);
        const CMacroArgSpec text = CMacroArgSpec().SetString(holder);
        const CMacroArgSpec* specs[] = {&text};
        args.SetFromSpecs(specs);
        CMacroValue result;
        Value(args, result);
        EXPECT_EQ(result.GetType(), c.type);
        EXPECT_DOUBLE_EQ(result.ToDouble(), c.number);
    }
}

}  // namespace
}  // namespace khost::test
