// The attribute and summary helpers: the element classes of the attribute appliers, the
// conversion of attribute values into property results, the run writer of the summary marks,
// the value-change tracker and the three-value reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "control/editing/attr_kind.h"
#include "control/editing/attr_run_writer.h"
#include "control/editing/attr_value.h"
#include "control/editing/para_cursor.h"
#include "control/editing/value_change.h"
#include "control/editing/value_triple.h"
#include "control/textstore/text_attr_record.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

using kelto::CMacroValue;

// The flags are bits: the control units in the table carry 2, some with a further bit, such as 10
// = 8 + 2 for unit 9 and 2050 = 2048 + 2 for unit 10, while a character is 1. 0xFFFF is classed
// like a control, though 0xFFFE is a character. Units 28 and 30 are left to the next test, because
// they open items that can be longer than one unit.
TEST(ClassifyAttrKindTest, EveryUnitBelowThirtyTwoHasItsClassAndOthersAreCharacters) {
    struct Case {
        char16_t unit;
        uint32_t flags;
    };
    const Case cases[] = {
        {0, 2},      {1, 2},     {2, 6},      {3, 258},    {4, 1026},  {5, 514},   {6, 2},    {7, 2},
        {8, 2},      {9, 10},    {10, 2050},  {11, 2050},  {12, 2050}, {13, 2050}, {14, 2},   {15, 2},
        {16, 2},     {17, 2},    {18, 2050},  {19, 2},     {27, 2},    {29, 2},    {31, 2},   {u' ', 1},
        {u'a', 1},   {u'字', 1}, {0xFFFE, 1}, {0xFFFF, 2},
    };
    for (const Case& c : cases) {
        // No unit can have this length, so the check for 1 proves that it was written. The x
        // behind the unit must not be counted in.
        int32_t length = -7;
        const char16_t units[] = {c.unit, u'x'};
        EXPECT_EQ(ClassifyAttrKind(std::u16string_view(units, 2), length), c.flags) << int{c.unit};
        EXPECT_EQ(length, 1) << int{c.unit};
    }
}

// The third and fourth unit of a 0x1C item are the low and high half of its length: 0 and 1 give 0
// + 1 * 65536 = 0x10000. The end mark takes no length from these units and is 5 long. A cut-off
// header or an unusable field length makes the unit a plain control, flags 2 and length 1, so a
// caller stepping by the length still moves on. 0x7FFFFFFF is cut to the 5 units present and keeps
// its class.
TEST(ClassifyAttrKindTest, ItemsAreClassedByTypeWithTheirStoredLength) {
    struct Case {
        std::u16string units;
        uint32_t flags;
        int32_t length;
    };
    const Case cases[] = {
        {{0x1C, 0, 40, 0, 7}, 34, 40},                // field item
        {{0x1C, 1, 7, 0, 3, 0, 0x1D}, 66, 7},         // parameter item
        {{0x1C, 16, 10, 0}, 18, 10},                  // attribute block
        {{0x1C, 48, 14, 0}, 18, 14},                  // coded item 48
        {{0x1C, 32, 12, 0}, 2066, 12},                // coded item 32
        {{0x1C, 5, 0, 1}, 2, 0x10000},                // another type: its length from both halves
        {{0x1E, 5, 0, 1, 0x1F}, 130, 5},              // end mark
        {{0x1C, 0, 11, 0}, 2, 1},                     // a field shorter than its header
        {{0x1C, 0, 0xFFFF, 0xFFFF}, 2, 1},            // a length past any text
        {{0x1C, 16, 0xFFFF, 0x7FFF, u'a'}, 18, 5},    // a length past the units: up to their end
        {{0x1C, 0, 40}, 2, 1},                        // the header cut off
        {{0x1C}, 2, 1},
    };
    for (const Case& c : cases) {
        // The item's units are there up to its stored length.
        std::u16string units = c.units;
        // Without the padding the stored lengths would run past the units and be cut. The item of
        // length 0x10000 grows to 65536 units, while the one storing 0x7FFFFFFF is expected to
        // give 5 and so stays at its 5 units, which is what makes the cut happen.
        units.resize(std::max(units.size(), static_cast<size_t>(c.length)), u'x');
        int32_t length = 0;
        // The message prints the second unit, which is the type of a 0x1C item. For a text of one
        // unit 1 % 1 = 0 picks the first, which keeps the index in bounds.
        EXPECT_EQ(ClassifyAttrKind(units, length), c.flags) << int{c.units[1 % c.units.size()]};
        EXPECT_EQ(length, c.length) << int{c.units[1 % c.units.size()]};
    }
    int32_t length = 9;
    // An empty text has no class, and its length is written as 0, so the 9 must not survive.
    EXPECT_EQ(ClassifyAttrKind(std::u16string_view(), length), 0u);
    EXPECT_EQ(length, 0);
}

// Fills value with the two named members that the measured kinds read and returns the same object,
// so that the call can stand inside an argument or be followed by a change to one member.
CMacroValue& MeasuredValue(CMacroValue& value, int32_t unit, double amount) {
    value.MakeArray();
    value.GetArray()->Slot(std::u16string(u"unit")).SetLong(unit);
    value.GetArray()->Slot(std::u16string(u"value")).SetDouble(amount);
    return value;
}

TEST(ConvertAttrValueTest, EachKindGivesItsResultType) {
    CMacroValue seven;
    seven.SetLong(7);
    struct Case {
        int32_t kind;
        uint32_t type;
    };
    // Kinds 14 to 17 take a measured value and have their own test; 27 is the largest known kind.
    // The 7 reads the same in each result type, also as a double, whose text shows no decimals.
    const Case cases[] = {{0, kelto::macro_type::kDouble},  {1, kelto::macro_type::kLong},
                          {13, kelto::macro_type::kLong},   {18, kelto::macro_type::kLong},
                          {23, kelto::macro_type::kLong},   {24, kelto::macro_type::kString},
                          {25, kelto::macro_type::kLong},   {27, kelto::macro_type::kLong}};
    for (const Case& c : cases) {
        CMacroValue result;
        ASSERT_EQ(ConvertAttrValue(c.kind, seven, result), AttrValueResult::kGiven) << c.kind;
        EXPECT_EQ(result.GetType(), c.type) << c.kind;
        EXPECT_EQ(kelto::runtime::ConvertToText(result), u"7") << c.kind;
    }
}

// Kinds 14 and 16 want unit 1 and give a double, 15 and 17 want unit 0 and give a long. An amount
// in a different unit is not converted: 12.0 in unit 0 gives kind 14 no value at all.
TEST(ConvertAttrValueTest, MeasuredKindsGiveTheirValueOnlyInTheirUnit) {
    struct Case {
        int32_t kind;
        int32_t unit;
        AttrValueResult answer;
        uint32_t type;
    };
    const Case cases[] = {
        {14, 1, AttrValueResult::kGiven, kelto::macro_type::kDouble},
        {16, 1, AttrValueResult::kGiven, kelto::macro_type::kDouble},
        {15, 0, AttrValueResult::kGiven, kelto::macro_type::kLong},
        {17, 0, AttrValueResult::kGiven, kelto::macro_type::kLong},
        {14, 0, AttrValueResult::kOtherUnit, kelto::macro_type::kEmpty},
        {16, 2, AttrValueResult::kOtherUnit, kelto::macro_type::kEmpty},
        {15, 1, AttrValueResult::kOtherUnit, kelto::macro_type::kEmpty},
        {17, -1, AttrValueResult::kOtherUnit, kelto::macro_type::kEmpty},
    };
    for (const Case& c : cases) {
        CMacroValue value;
        CMacroValue result;
        // The 99 makes sure that an empty type was put there by the call and not left from the
        // construction.
        result.SetLong(99);
        EXPECT_EQ(ConvertAttrValue(c.kind, MeasuredValue(value, c.unit, 12.0), result), c.answer) << c.kind;
        EXPECT_EQ(result.GetType(), c.type) << c.kind;
        if (c.answer == AttrValueResult::kGiven) {
            EXPECT_EQ(kelto::runtime::ConvertToLong(result), 12) << c.kind;
        }
    }
}

// kRefused is not kOtherUnit: there the unit could be read and did not fit, here a member is
// missing or a value cannot be converted. Each of these answers also clears what the result held
// before.
TEST(ConvertAttrValueTest, UnknownKindsAndUnconvertibleValuesGiveAnEmptyResult) {
    CMacroValue number;
    number.SetLong(5);
    CMacroValue huge;
    huge.SetDouble(1e20);
    // Unit 1 is the one kind 14 wants, so the missing value member is the only ground for
    // refusing.
    CMacroValue unitOnly;
    unitOnly.MakeArray();
    unitOnly.GetArray()->Slot(std::u16string(u"unit")).SetLong(1);
    CMacroValue wrongUnit;
    // Unit 0 would fit kind 15. Turning that member into an array leaves a unit that cannot be
    // read as a number, with the value 1.0 still in place.
    MeasuredValue(wrongUnit, 0, 1.0).GetArray()->Slot(std::u16string(u"unit")).MakeArray();
    struct Case {
        const char* what;
        int32_t kind;
        // A reference, so the values above have to live as long as the table.
        const CMacroValue& value;
        AttrValueResult answer;
    };
    const Case cases[] = {
        {"negative kind", -1, number, AttrValueResult::kUnknownKind},
        {"kind 28", 28, number, AttrValueResult::kUnknownKind},
        {"largest kind", std::numeric_limits<int32_t>::max(), number, AttrValueResult::kUnknownKind},
        {"a long out of range", 3, huge, AttrValueResult::kRefused},
        {"a measured kind of a plain number", 14, number, AttrValueResult::kRefused},
        {"no value member", 14, unitOnly, AttrValueResult::kRefused},
        {"a unit that is no number", 15, wrongUnit, AttrValueResult::kRefused},
    };
    for (const Case& c : cases) {
        CMacroValue result;
        result.SetLong(99);
        EXPECT_EQ(ConvertAttrValue(c.kind, c.value, result), c.answer) << c.what;
        EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty) << c.what;
    }
}

// Runs the writer over ten characters, indices 0 to 9. SetUp selects text 0 in the cursor, since a
// writer is given nothing but the cursor and the run length.
class AttrRunWriterTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"abcdefghij");
        cursor_ = std::make_unique<CParaCursor>(State());
        ASSERT_EQ(cursor_->SelectText(0), 1);
    }

    // The indices whose records carry summary mark 1.
    std::vector<int32_t> Marked() {
        std::vector<int32_t> marked;
        for (int32_t i = 0; i < Body()->GetCount(); ++i) {
            CTextAttrRecord record{};
            EXPECT_TRUE(Body()->GetCharAttr(i, record));
            if (record.GetSwitch(CTextAttrRecord::kMarkShift) == 1) marked.push_back(i);
        }
        return marked;
    }

    // Returns the writer's count of handled indices, in which a repeated index counts again. The
    // run length limits how many neighbours go together and must not change the outcome.
    int32_t Mark(const std::vector<int32_t>& indices, int32_t maxRun) {
        CAttrRunWriter writer(*cursor_, maxRun);
        return writer.Apply(indices, [](CTextAttrRecord& record) { record.SetMark(1); });
    }

    std::unique_ptr<CParaCursor> cursor_;
};

TEST_F(AttrRunWriterTest, ChangesTheRecordsAtTheIndicesOnly) {
    for (const int32_t maxRun : {1, 2, 3, 1024}) {
        // Set anew so that marks left by one run length cannot satisfy the check of the next. With
        // a limit of 2 the neighbours 1, 2, 3 cannot go as one run; with 1024 they can.
        SetBodyText(u"abcdefghij");
        EXPECT_EQ(Mark({1, 2, 3, 6, 7}, maxRun), 5) << maxRun;
        EXPECT_EQ(Marked(), (std::vector<int32_t>{1, 2, 3, 6, 7})) << maxRun;
    }
}

TEST_F(AttrRunWriterTest, IndicesOutsideTheTextAreNotHandled) {
    // GetCount goes beyond the ten characters, so this index lies past 9 and the writer must leave
    // it out too.
    const int32_t endOfText = Body()->GetCount() - 1;
    const int32_t most = std::numeric_limits<int32_t>::max();
    const int32_t least = std::numeric_limits<int32_t>::min();
    // Two of the seven indices are in the text, 0 and 9. The two largest integers are neighbours,
    // so working out the end of a run there comes up against the int32 range.
    EXPECT_EQ(Mark({least, -1, 0, 9, endOfText, most - 1, most}, most), 2);
    EXPECT_EQ(Marked(), (std::vector<int32_t>{0, 9}));
    EXPECT_EQ(Mark({}, 5), 0);
}

TEST_F(AttrRunWriterTest, IndicesOutOfOrderStartNewRuns) {
    // Six indices are counted but five places are marked, as 4 is handled twice and setting the
    // same mark again changes nothing.
    EXPECT_EQ(Mark({5, 4, 4, 8, 2, 3}, 0), 6) << "a run of at most one index when 0 is asked";
    EXPECT_EQ(Marked(), (std::vector<int32_t>{2, 3, 4, 5, 8}));
}

TEST(ValueChangeTest, TheFirstValueThenAMarkThenAChange) {
    CValueChange change;
    EXPECT_EQ(change.GetState(), CValueChange::kNone);
    change.Set(4);
    EXPECT_EQ(change.GetState(), CValueChange::kFirstValue);
    EXPECT_EQ(change.Value(), 4);
    // Marking keeps the value: the 4 is still there to become the previous one when 9 is set.
    change.Mark();
    EXPECT_EQ(change.GetState(), CValueChange::kMarked);
    change.Set(9);
    EXPECT_EQ(change.GetState(), CValueChange::kChanged);
    EXPECT_EQ(change.Value(), 9);
    EXPECT_EQ(change.Previous(), 4);
    // No Mark lies between these two, and still the value before moves up, so 9 takes the place of
    // 4.
    change.Set(11);
    EXPECT_EQ(change.Previous(), 9);
}

// The numbers count from 1, so 1 gives 10 and 3 gives 30. A result of 0 means success here and 1
// failure, and a failed read leaves out at its -1. The smallest integer is tried because index - 1
// would overflow on it.
TEST(ValueTripleTest, OnlyNumbersOneToThreeAreRead) {
    const CValueTriple triple{{10, 20, 30}};
    for (const int32_t index : {1, 2, 3}) {
        int32_t out = -1;
        EXPECT_EQ(triple.GetTripleValue(index, out), 0);
        EXPECT_EQ(out, index * 10);
    }
    for (const int32_t index : {0, 4, -1, std::numeric_limits<int32_t>::min()}) {
        int32_t out = -1;
        EXPECT_EQ(triple.GetTripleValue(index, out), 1) << index;
        EXPECT_EQ(out, -1) << index;
    }
}

}  // namespace
}  // namespace vlk::testing
