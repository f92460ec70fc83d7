/*
 * Checks how an expression becomes a token table, an evaluation order and the prompts for
 * pointing. ParseExpression fills the tokens, the result's index and the step count, and
 * MakePrompts builds its texts from those tokens together with the same expression text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/keisen/table_calc.h"
#include "tests/control/keisen/table_calc_fake_text.h"

namespace vlk {
namespace {

struct Parsed {
    int ok = 0;
    int resultIndex = 0;
    int steps = 0;
    std::array<CalcToken, CTableCalc::kTokenCount> tokens{};
};

Parsed Parse(std::u16string_view expression) {
    Parsed p;
    p.ok = CTableCalc::ParseExpression(Cp932Of(expression), p.tokens, p.resultIndex, p.steps);
    return p;
}

// An operand cell takes one step, a range two and the result two, while a constant takes none:
// Ａ＋Ｂ＝Ｚ needs 1 + 1 + 2 = 4 and Ａ＊1.05＝Ｚ needs 1 + 2 = 3. A constant may have twelve digits but
// not thirteen.
TEST(TableCalcExpressionTest, AcceptsAndRejects) {
    struct Case {
        std::u16string expression;
        int ok;
        int steps;
    };
    const Case cases[] = {
        {u"Ａ＋Ｂ＝Ｚ", 1, 4},         {u"＃合計＝Ｚ", 1, 4},          {u"％平均＝Ｚ", 1, 4},
        {u"単価＊個数＝金額", 1, 4},   {u"Ａ＊1.05＝Ｚ", 1, 3},        {u"－Ａ＋Ｂ＝Ｚ", 1, 4},
        {u"Ａ＊（－Ｂ）＝Ｚ", 1, 4},   {u"Ａ　＋ Ｂ＝Ｚ", 1, 4},       {u"Ａ＋Ｂ）＊Ｃ＝Ｚ", 1, 5},
        {u"Ａ＋－Ｂ＝Ｚ", 0, 0},       {u"－（Ａ＋Ｂ）＝Ｚ", 0, 0},   {u"Ａ＋Ｂ", 0, 0},
        {u"Ａ＋Ｂ＝1", 0, 0},          {u"Ａ＝Ｂ＝Ｚ", 0, 0},         {u"（Ａ＋Ｂ＝Ｚ", 0, 0},
        {u"Ａ＊123456789012＝Ｚ", 1, 3}, {u"Ａ＊1234567890123＝Ｚ", 0, 0}, {u"Ａ（Ｂ）＝Ｚ", 0, 0},
        {u"（Ａ）Ｂ＝Ｚ", 0, 0},       {u"＃＋Ａ＝Ｚ", 0, 0},          {u"Ａ＃Ｂ＝Ｚ", 0, 0},
        {u"Ａ＋＝Ｚ", 0, 0},           {u"2Ａ＝Ｚ", 1, 3},             {u"", 0, 0},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.expression);
        EXPECT_EQ(p.ok, c.ok) << Cp932Of(c.expression);
        if (c.ok) EXPECT_EQ(p.steps, c.steps) << Cp932Of(c.expression);
    }
}

TEST(TableCalcExpressionTest, OrdersOperatorsByPrecedence) {
    const std::string text = Cp932Of(u"Ａ＋Ｂ＊（Ｃ－Ｄ）＝Ｚ");
    Parsed p;
    ASSERT_EQ(CTableCalc::ParseExpression(text, p.tokens, p.resultIndex, p.steps), 1);
    std::string order;
    // The tokens are chained by index in evaluation order, with tokens[0] as the head and a next
    // of 0 as the end. Operands come before their operator, so Ｃ－Ｄ is worked out first, then
    // multiplied by Ｂ and added to Ａ.
    for (int i = p.tokens[0].next; i != 0; i = p.tokens[static_cast<size_t>(i)].next) {
        const CalcToken& t = p.tokens[static_cast<size_t>(i)];
        if (t.code & CTableCalc::kOperandFlag)
            order += text.substr(static_cast<size_t>(t.offset), 2) == Cp932Of(u"Ａ") ? "A"
                     : text.substr(static_cast<size_t>(t.offset), 2) == Cp932Of(u"Ｂ") ? "B"
                     : text.substr(static_cast<size_t>(t.offset), 2) == Cp932Of(u"Ｃ") ? "C" : "D";
        else
            order += "?*/+-"[t.code - CTableCalc::kClose];
    }
    EXPECT_EQ(order, "ABCD-*+");
    EXPECT_EQ(p.tokens[static_cast<size_t>(p.resultIndex + 1)].code, CTableCalc::kEnd);
}

TEST(TableCalcExpressionTest, MakesOnePromptPerPointedCell) {
    Parsed p = Parse(u"Ａ＋Ｂ＝Ｚ");
    ASSERT_EQ(p.ok, 1);
    EXPECT_EQ(CTableCalc::MakePrompts(Cp932Of(u"Ａ＋Ｂ＝Ｚ"), p.tokens, p.resultIndex),
              (std::vector<std::u16string>{u"［Ａ］の位置を指定してください", u"［Ｂ］の位置を指定してください",
                                           u"［Ｚ］の始点を指定してください", u"［Ｚ］の終点を指定してください"}));
    p = Parse(u"＃合計＝Ｚ");
    EXPECT_EQ(CTableCalc::MakePrompts(Cp932Of(u"＃合計＝Ｚ"), p.tokens, p.resultIndex).front(),
              u"［合計］の始点を指定してください");
}

TEST(TableCalcExpressionTest, ExpressionsFillingTheTokenTableAreRefused) {
    // The length grows 1, 3, ... 119, 121, which leaves 61 operands and 60 operators before the
    // result is added.
    std::u16string longest = u"Ａ";
    while (longest.size() < 120) longest += u"+B";
    EXPECT_EQ(Parse(longest + u"=Z").ok, 0);
}

}  // namespace
}  // namespace vlk
