// Whether a new field may be made over a range: the fields the range would cut, the fields
// around it and the fields inside it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fields/field_handler.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint32_t kComputedResultBit = 1u << 20;

class FieldRangeNestingTest : public FieldTextFixture {
protected:
    int32_t Check(uint16_t kind, int32_t start, int32_t end, uint32_t flags = 0) {
        CFieldHandler handler(&EditRoot());
        return handler.CheckRangeNesting(kind, At(start), end, flags);
    }
    // "ab", a field of the kind with "WXYZ" as its result at 1; the field's end.
    int32_t FieldInAb(uint16_t kind, const std::vector<char16_t>& data = {}) {
        SetBodyText(u"ab");
        const int32_t length = AddField(1, kind, u"WXYZ", kComputedResultBit, data);
        EXPECT_GT(length, 0);
        return 1 + length;
    }
};

TEST_F(FieldRangeNestingTest, ARangeMayNotCutAField) {
    const int32_t end = FieldInAb(49);
    const int32_t result = ResultOf(1);
    struct Case {
        int32_t start, end, code;
    };
    const Case cases[] = {
        {0, end + 1, 0},                                   // the whole field inside
        {result + 1, end + 1, field_rule::kRangeCutsField},  // from its result out
        {0, result + 2, field_rule::kRangeCutsField},      // from outside into its result
        {result, result + 4, field_rule::kNoRule},         // its whole result: enclosed by a typed field
        {1, result + 2, field_rule::kNoRule},              // from its start into its result: enclosed too
        {end, end + 1, 0},                                 // behind it
    };
    for (const Case& c : cases) EXPECT_EQ(Check(51, c.start, c.end), c.code) << c.start << "-" << c.end;
}

TEST_F(FieldRangeNestingTest, TheFieldsAroundAndInsideByTheirKinds) {
    struct Case {
        uint16_t newKind, existing;
        bool inside;  // the existing field lies inside the range, else around it
        uint32_t flags;
        int32_t code;
    };
    const Case cases[] = {
        {51, 7, false, 0, 0},                                       // typed fields lie only in evenly spaced runs
        {5, 49, false, 0, 0x01010FEA},                              // no ruby inside a typed field
        {5, 49, false, CFieldHandler::kSkipEnclosureTest, 0},
        {51, 5, true, 0, 0},                                        // a typed field may hold a ruby
        {51, 65, true, 0, field_rule::kCorrectionNotContained},     // but no correction mark
        {51, 65, true, CFieldHandler::kSkipContainmentTest, 0},
        {72, 72, true, 0, field_rule::kNoRule},                     // a hyperlink holds no hyperlink
        {5, 5, true, 0, 0x01010FE2},
    };
    for (const Case& c : cases) {
        const int32_t end = FieldInAb(c.existing);
        const int32_t code = c.inside ? Check(c.newKind, 0, end + 1, c.flags)
                                      : Check(c.newKind, ResultOf(1) + 1, ResultOf(1) + 3, c.flags);
        EXPECT_EQ(code, c.code) << c.newKind << " and " << c.existing;
    }
}

TEST_F(FieldRangeNestingTest, AFrameAnchorInsideIsRefusedByItsFrameEvenWithoutTheContainmentTest) {
    // An anchor whose frame the document does not have.
    const int32_t end = FieldInAb(48, {7, 0});
    EXPECT_EQ(Check(51, 0, end + 1, CFieldHandler::kSkipContainmentTest), field_rule::kAnchorNoFrame);
}

TEST_F(FieldRangeNestingTest, NestedFieldsInsideAreTestedToo) {
    static_cast<void>(FieldInAb(5));
    ASSERT_GT(AddField(ResultOf(1) + 1, 65, u"Q", 0), 0);
    EXPECT_EQ(Check(51, 0, static_cast<int32_t>(BodyText().size())), field_rule::kCorrectionNotContained);
}

}  // namespace
}  // namespace vlk::testing
