// The edit cursor's pure rules: the long result of a stored error code, the characters an input
// field takes, the field kinds that count as input fields, the macro steps of breaks and the
// undelete buffer's bound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/editing/edit_para_cursor.h"
#include "control/editing/macro_step.h"
#include "control/editing/undelete_buffer.h"

namespace vlk {
namespace {

TEST(EditResultTest, EveryStoredCodeMapsToItsLongResultAndAFailureNeverAnswersZero) {
    // The pairs around 100, 200, 300 and 400 fix where the result changes: 200 gives 500, 201
    // gives 501. Stored code 0 gives 502 as well, so a caller never sees 0. The low word of
    // 0x010101F6 is again 502; only the high word sets 401 and the largest code apart.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 502},   {1, 502},   {2, 502},   {3, 500},   {4, 501},   {99, 502},  {100, 502},  {101, 500},
        {200, 500}, {201, 501}, {218, 501}, {300, 501}, {301, 502}, {304, 502}, {400, 502},  {401, 0x010101F6},
        {-1, 502},  {0x7FFFFFFF, 0x010101F6},
    };
    for (const auto& [code, result] : cases) EXPECT_EQ(CEditParaCursor::EditResultOf(code), result) << code;
}

TEST(FieldInputTest, TheUnitsEachFieldKindTakes) {
    struct Case {
        char16_t unit;
        bool numeric;        // kind 50, strict 0
        bool numericStrict;  // kind 50, strict 1
        bool date;           // kind 51
        bool text;           // kind 49
    };
    // For kind 50 the strict flag changes one answer in this table, the comma. Kind 54 is checked
    // in the loop and takes all of these units, even when strict.
    const Case cases[] = {
        {u'7', true, true, true, true},     {u'-', true, true, true, true},     {u'.', true, true, true, true},
        {u'+', true, true, false, false},   {u' ', false, false, true, true},   {u'/', false, false, true, true},
        {u':', false, false, true, true},   {u',', true, false, true, true},    {u'a', false, false, false, false},
        {u'字', false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_EQ(CEditParaCursor::AcceptsFieldChar(50, c.unit, 0), c.numeric);
        EXPECT_EQ(CEditParaCursor::AcceptsFieldChar(50, c.unit, 1), c.numericStrict);
        EXPECT_EQ(CEditParaCursor::AcceptsFieldChar(51, c.unit, 1), c.date);
        EXPECT_EQ(CEditParaCursor::AcceptsFieldChar(49, c.unit, 0), c.text);
        EXPECT_TRUE(CEditParaCursor::AcceptsFieldChar(54, c.unit, 1));
    }
    const std::u16string withLetter = u"12a";
    // One refused unit fails the whole string. The comma accepted in the last string shows that
    // strings are held to the rule that is not strict.
    EXPECT_FALSE(CEditParaCursor::FilterFieldString(50, withLetter));
    EXPECT_TRUE(CEditParaCursor::FilterFieldString(54, withLetter));
    EXPECT_TRUE(CEditParaCursor::FilterFieldString(50, std::u16string_view(u"1,234.5")));
}

TEST(FieldInputTest, InputFieldKindsStrictAndNot) {
    for (int32_t kind = 40; kind < 60; ++kind) {
        // Strict narrows the range from both ends: 49, 53 and 54 count as input fields only when
        // strict is 0. The loop runs from 40 to 59 to cover kinds on either side.
        const bool value = kind >= 50 && kind <= 52;
        const bool input = kind >= 49 && kind <= 54;
        EXPECT_EQ(CEditParaCursor::ClassifyFieldKind(kind, 1), value ? 1 : 0) << kind;
        EXPECT_EQ(CEditParaCursor::ClassifyFieldKind(kind, 0), input ? 1 : 0) << kind;
    }
}

TEST(MacroStepTest, BreakKindsAndTheMovesThatStandInForThem) {
    struct Case {
        int32_t kind;
        CMacroStep step;
    };
    const Case cases[] = {
        {0, {1211, 1, 1, 0}}, {1, {1727, 2, 1, 1}}, {2, {1208, 1, 1, 0}}, {5, {1727, 2, 1, 2}}, {3, {0, 7, 0, 9}},
    };
    for (const Case& c : cases) {
        // Starts from nonzero values to show which ones InitForBreak leaves alone: for kind 3 the
        // 7 and the 9 survive and the other two become 0.
        CMacroStep step{5, 7, 8, 9};
        step.InitForBreak(c.kind);
        EXPECT_EQ(step.commandId, c.step.commandId) << c.kind;
        EXPECT_EQ(step.argCount, c.step.argCount) << c.kind;
        EXPECT_EQ(step.arg1, c.step.arg1) << c.kind;
        EXPECT_EQ(step.arg2, c.step.arg2) << c.kind;
    }
    CMacroStep move;
    move.InitForBreak(1);
    // The break step had two arguments. SetMove replaces the command and cuts the count to 1,
    // while the first argument stays.
    move.SetMove(1384);
    EXPECT_EQ(move.commandId, 1384);
    EXPECT_EQ(move.argCount, 1);
    EXPECT_EQ(move.arg1, 1);
}

TEST(UndeleteBufferTest, ARunBeyondTheBoundEmptiesTheBufferAndStillSucceeds) {
    CUndeleteBuffer buffer;
    const std::u16string units(150, u'x');
    // Push wants one record for each unit; the last call passes 150 units with 3 records and is
    // refused.
    const std::vector<CTextAttrRecord> records(units.size());
    ASSERT_TRUE(buffer.Push(units, records, 1));
    EXPECT_EQ(buffer.UnitCount(), 150);
    // 150 and 50 units make 200, which is still held, so the bound itself is allowed.
    ASSERT_TRUE(buffer.Push(std::u16string_view(units).substr(0, 50), std::span(records).first(50), 0));
    EXPECT_EQ(buffer.UnitCount(), 200);
    // The 201st unit throws away all that was held, and Push still answers true, so a true result
    // does not mean that the units are in the buffer.
    EXPECT_TRUE(buffer.Push(std::u16string_view(units).substr(0, 1), std::span(records).first(1), 0));
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_FALSE(buffer.Push(units, std::span(records).first(3), 0));  // units and records differ
    EXPECT_TRUE(buffer.IsEmpty());
}

}  // namespace
}  // namespace vlk
